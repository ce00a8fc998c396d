/*
 * Wraps one chat box widget and one face picker: the chat box is made as soon as the bar is added,
 * the picker on the first toggle, after which it is only hidden and shown. LayoutBar draws the
 * skin and sizes the text, and the append methods pass text on. The lock of the face button
 * records whether the picker is open, so toggling and losing the focus both have to keep it in
 * step. Either widget pointer stays null if the widget could not be attached, and the methods then
 * leave that widget alone.
 */
#include "gameframe/ChatBoxBar.h"

#include <cstdlib>

#include "gameframe/GameArea.h"
#include "widgets/QoChatBox.h"
#include "widgets/QoChatFace.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

// The box: scroll bar, the end kept in view, selectable text, the creation
// hook and links.
constexpr uint32_t kChatBoxFlags = CHATBOX_FLAG_SCROLLBAR | CHATBOX_FLAG_AUTOSCROLL |
                                   CHATBOX_FLAG_SELECTABLE | CHATBOX_FLAG_CREATED_HOOK |
                                   CHATBOX_FLAG_LINKS;
constexpr int32_t kLineMaxTextSize = 30;
constexpr int32_t kNoticeMaxTextSize = 3000;
constexpr double kFacePickerDepth = 10000;

}  // namespace

// The first "=" splits a piece and atoi reads the rest, so "a=1|b|c=" gives a with 1 and c with 0,
// while b is skipped.
std::vector<FaceIndexEntry> ParseFaceIndex(const std::string& text) {
    std::vector<FaceIndexEntry> faces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) {
            // The last piece may lack its bar; start then becomes size + 1 and the loop ends.
            end = text.size();
        }
        const std::string piece = text.substr(start, end - start);
        const size_t equals = piece.find('=');
        if (equals != std::string::npos) {
            faces.push_back({piece.substr(0, equals), std::atoi(piece.c_str() + equals + 1)});
        }
        start = end + 1;
    }
    return faces;
}

int CChatBoxBar::OnAdded() {
    SetName(kChatBoxBarName);
    auto* box = new CQoChatBox();
    AddObject(box);
    if (!box->IsAttached()) {
        // An unattached box has no parent to own it, so it is deleted here and chatBox_ stays
        // null.
        delete box;
        return 1;
    }
    chatBox_ = box;
    box->Create(100, 50, kChatBoxFlags, 512);
    box->SetBackColor(kTransparent);
    box->Show();
    box->SetMaxTextSize(kLineMaxTextSize);
    box->SetTextSize(12);
    box->SetTextColor(0);
    box->SetLineSpacing(5);
    LayoutBar();
    return 1;
}

void CChatBoxBar::LayoutBar() {
    // The picker is placed from the game area, not from this bar, so it is laid out even when
    // there is no chat box or the bar is too small.
    LayoutFacePicker();
    if (chatBox_ == nullptr) {
        return;
    }
    const int32_t w = int32_t(GetWidth());
    const int32_t h = int32_t(GetHeight());
    // The text area below is w - 12 by h - 7, so 13 by 8 is the smallest bar that leaves it at
    // least one pixel each way.
    if (w < 13 || h < 8) {
        return;
    }
    chatBox_->MoveTo(GetX(), GetY());
    chatBox_->ResizeBackground(w, h);
    if (PlaneObject* back = chatBox_->GetBackPlane()) {
        back->Clear();
    }
    const PictureInfo top = GetPicture("SystemChatBox1");
    const PictureInfo repeat = GetPicture("SystemChatBox2");
    chatBox_->DrawBackSliced(top, 0, 0, w, top.srcHeight);
    // The repeat picture is tiled below the top one: with heights 20 and 30 and h = 100 it is
    // drawn at 20, 50 and 80. The height test keeps an empty picture from looping forever.
    for (int32_t y = top.srcHeight; repeat.srcHeight > 0 && y < h; y += repeat.srcHeight) {
        chatBox_->DrawBackSliced(repeat, 0, y, w, repeat.srcHeight);
    }
    if (PlaneObject* back = chatBox_->GetBackPlane()) {
        back->Update();
    }
    chatBox_->SetTextOffset(0, 3);
    chatBox_->SetSize(w - 12, h - 7);
    chatBox_->Update();
}

// Starts from the reset style and scrolls to the end, whereas AppendText continues in the current
// style and leaves the scroll position to the box.
void CChatBoxBar::AppendLine(const std::string& text) {
    if (chatBox_ == nullptr) {
        return;
    }
    chatBox_->ResetStyle();
    chatBox_->AppendText(text.c_str());
    chatBox_->ScrollToEnd();
}

void CChatBoxBar::AppendNotice(const std::string& text) {
    if (chatBox_ == nullptr) {
        return;
    }
    chatBox_->ResetStyle();
    // Links and the size limit are widened for this text only, so both are saved first and put
    // back after the append.
    const bool links = (chatBox_->GetBoxFlags() & CHATBOX_FLAG_LINKS) != 0;
    const int32_t maxSize = chatBox_->GetMaxTextSize();
    chatBox_->EnableLinks(true);
    chatBox_->SetMaxTextSize(kNoticeMaxTextSize);
    chatBox_->AppendText(text.c_str());
    chatBox_->ScrollToEnd();
    chatBox_->EnableLinks(links);
    // Back to the chat lines' own maximum, so no later player line takes
    // the size a notice needed.
    chatBox_->SetMaxTextSize(maxSize);
}

void CChatBoxBar::AppendText(const std::string& text) {
    if (chatBox_ != nullptr) {
        chatBox_->AppendText(text.c_str());
    }
}

void CChatBoxBar::ClearChatBox() {
    if (chatBox_ != nullptr) {
        chatBox_->Clear();
    }
}

// Looked up by name on each use, so no pointer is kept; the result is null if the button is absent
// or of another type.
CQoStandButton* CChatBoxBar::FaceButton() {
    return dynamic_cast<CQoStandButton*>(FindObjectByName(kFaceButtonName));
}

void CChatBoxBar::ToggleFacePicker() {
    CQoStandButton* button = FaceButton();
    if (faces_ == nullptr) {
        auto* faces = new CQoChatFace();
        AddObject(faces);
        if (!faces->IsAttached()) {
            delete faces;
            return;
        }
        // faces_ must be set before the calls below, because LayoutFacePicker and LoadFaceIndex
        // both return at once while it is null.
        faces_ = faces;
        faces->Create(10, 8, 32, 2);
        faces->Show();
        faces->SetSelectable(true);
        faces->RegisterEvent(LUMAREX_EVENT_FOCUS_LOST, GetId(), kChatBarFacesFocusLost);
        LayoutFacePicker();
        LoadFaceIndex();
        SetFocusObject(faces->GetId());
        if (button != nullptr) {
            button->SetLocked(true);
        }
        return;
    }
    // The lock decides between closing and opening. Without a button the picker can only be shown
    // again here, and losing the focus is what hides it.
    if (button != nullptr && button->IsLocked()) {
        faces_->Hide();
        faces_->Update();
        SetFocusObject(0);
        button->SetLocked(false);
        return;
    }
    faces_->Show();
    LayoutFacePicker();
    faces_->Redraw();
    SetFocusObject(faces_->GetId());
    if (button != nullptr) {
        button->SetLocked(true);
    }
}

void CChatBoxBar::LayoutFacePicker() {
    if (faces_ == nullptr) {
        return;
    }
    const CardArea game = GetGameAreaRect();
    const int32_t inputHeight = GetPicture("SystemInputBar").srcHeight;
    const double right = game.l + game.w;
    const double bottom = game.t + game.h;
    // MoveTo takes the centre, so half the size is subtracted: with the right edge at 1000 and a
    // picker 300 wide, x is 800 and a 50 px margin remains. Vertically the picker rests on top of
    // the input bar.
    faces_->MoveTo(right - faces_->GetWidth() / 2 - 50,
                   bottom - inputHeight - faces_->GetHeight() / 2);
    PlaceZ(*faces_, kFacePickerDepth);
    faces_->Update();
}

void CChatBoxBar::LoadFaceIndex() {
    if (faces_ == nullptr) {
        return;
    }
    const char* text = reinterpret_cast<const char*>(GetResourceData("表情索引.text"));
    // A missing resource counts as empty text and adds no faces.
    for (const FaceIndexEntry& face : ParseFaceIndex(text != nullptr ? text : "")) {
        faces_->AddFace(face.code, "#" + face.code, face.value);
    }
    faces_->Redraw();
}

int CChatBoxBar::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    if (event->code != kChatBarFacesFocusLost) {
        return CLumarexGui::OnEvent(event);
    }
    CQoStandButton* button = FaceButton();
    if (faces_ != nullptr && faces_->IsShown()) {
        double x = 0, y = 0;
        const bool onButton =
            button != nullptr && EventPointer(*this, *event, x, y) && button->HitTest(x, y);
        // A press on the face button also takes the focus away. Hiding and unlocking here would
        // make the click that follows open the picker again, so both are left to ToggleFacePicker.
        if (onButton) {
            return 1;  // the button's own click closes it
        }
        faces_->Hide();
        faces_->Update();
    }
    if (button != nullptr) {
        button->SetLocked(false);
    }
    return 1;
}

}  // namespace Lumarex
