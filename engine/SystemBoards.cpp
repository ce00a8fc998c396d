// The facade's own boards: the notice board, the diagnostic note and the
// drop shadow.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ClassSenior.h"
#include "engine/CoreMessage.h"
#include "engine/GameCore.h"
#include "engine/MavPic.h"
#include "engine/ObjectModule.h"
#include "engine/PaintModule.h"
#include "engine/PlaneObject.h"

namespace Lumarex {
namespace {

constexpr const char* kSystemBoard = "object-systemboard";
constexpr const char* kSystemNote = "object_systemnote";

// Cuts the result at 127 bytes. The values pass through C varargs, so their types must match the
// format exactly; callers cast counts to long for that reason.
std::string Format(const char* format, auto... values) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Centred on the screen, from clear to opaque by 0.1 a step; answers the
// fade's event id.
uint64_t CentreAndFadeIn(CClassSenior& self, PObject* object) {
    object->MoveTo(self.GetScreenWidth() / 2, self.GetScreenHeight() / 2);
    // Alpha goes to 0 before Show, so the object does not appear at its former opacity before the
    // fade begins.
    object->SetAlpha(0);
    object->Show();
    object->Update();
    return self.AnimFadeTo(object, 0.1, 1.0, 0, nullptr);
}

}  // namespace

void CClassSenior::PrintSystemBoard(const char* text, int32_t seconds) {
    // The board is created once and afterwards found by name. The cast holds as long as planes
    // alone carry this name.
    auto* board = static_cast<PlaneObject*>(FindObjectByName(kSystemBoard));
    if (board == nullptr) {
        board = CreatePlane(10, 10, kColourKey);
        if (board == nullptr) {
            return;
        }
        board->MakeTopLayer();
        board->SetName(kSystemBoard);
        board->SetTextColour(0, 1.0);
        board->SetFont(15, 400, "宋体");
        board->EnableDrag(true);
    }
    // Null text keeps the board's present contents and size and just shows it again.
    if (text != nullptr) {
        TextStyle style;
        board->GetTextStyle(style);
        const int32_t bytes = int32_t(std::string_view(text).size());
        // Half the font size is reckoned per byte, which gives a two-byte character its full
        // width. At size 15, ten bytes make 15 * 10 / 2 = 75, and half the screen is the ceiling.
        int32_t w = std::min(style.size * bytes / 2, GetScreenWidth() / 2);
        // The height is measured for the width without margins. The 20 added to both sizes is ten
        // on each side, matching the text margins set below.
        const int32_t h = board->MeasureText(text, w) + 20;
        w += 20;
        board->ResizeCanvas(w, h);
        board->ScaleTo(w, h);
        board->SetBackground(0x8000);
        board->SetTextMargins(10, 10);
        board->Clear();
        board->DrawText(0, 10, text);
        board->DrawBorder(0, 2);
        board->DrawBorder(0xffffff, 1);
    }
    board->BringToTop();
    CentreAndFadeIn(*this, board);
    // With 0 or less the board stays until it is hidden by other means; 5 seconds become a wait of
    // 5000.
    if (seconds > 0) {
        const GameEvent hide = MakeGameEvent(board->GetId(), LUMAREX_EVENT_HIDE);
        AnimWait(uint32_t(seconds) * 1000, &hide);
    }
}

void CClassSenior::HideSystemBoard() {
    if (PObject* board = FindObjectByName(kSystemBoard)) {
        // Events are stopped before hiding, so a fade still under way does not keep working on the
        // board.
        StopObjectEvents(board->GetId());
        board->Hide();
        board->Update();
    }
}

PObject* CClassSenior::GetSystemBoard() {
    return FindObjectByName(kSystemBoard);
}

// The step of the note's repeating event: it redraws the three counters and answers 0, or answers
// 1 without drawing when there is no object module. A missing paint module just shows 0.0 frames.
int CClassSenior::StepSystemNote(PObject* target, void*, GameCore* core, uint32_t) {
    auto* note = static_cast<PlaneObject*>(target);
    auto* objects = static_cast<ObjectModule*>(core->FindModule(LUMAREX_MODULE_OBJECT));
    auto* paint = static_cast<PaintModule*>(core->FindModule(LUMAREX_MODULE_PAINT));
    if (objects == nullptr) {
        return 1;
    }
    note->Clear();
    note->BringToTop();
    note->DrawText(0, 0, Format("实体:%ld", long(objects->GetObjectCount())));
    note->DrawText(0, 20, Format("事件:%ld", long(objects->CountActiveEvents())));
    note->DrawText(0, 40, Format("FPS :%0.1f", paint ? paint->GetFps() : 0.0));
    note->Update();
    return 0;
}

void CClassSenior::ShowSystemNote(bool on) {
    auto* note = static_cast<PlaneObject*>(FindObjectByName(kSystemNote));
    if (note == nullptr) {
        note = CreatePlane(100, 100, kColourKey);
        if (note == nullptr) {
            return;
        }
        note->MakeTopLayer();
        note->MoveTo(50.0, 50.0);
        note->SetName(kSystemNote);
        note->SetTextColour(0x0000ff, 1.0);
        note->SetFont(15, 400, "宋体");
        note->Update();
    }
    // Done for both directions, so calling this twice with true does not leave two repeating steps
    // on the note.
    StopObjectEvents(note->GetId());
    if (!on) {
        note->Hide();
        note->Update();
        return;
    }
    note->BringToTop();
    note->Show();
    note->Update();
    ObjectModule* objects = GetObjectModule();
    // The event comes from the object module instead of the stack because the message below is
    // posted: its pointer is used after this call has returned. Without an event the note is shown
    // but not refreshed.
    AnimationEvent* e = objects ? objects->NewAnimationEvent() : nullptr;
    if (e == nullptr) {
        return;
    }
    e->target = note;
    e->targetId = note->GetId();
    e->interval = 1000;
    e->step = StepSystemNote;
    GetCore()->PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_ADD_ANIMATION,
                           reinterpret_cast<uintptr_t>(e), 0);
}

// Answers null when there is no object, no picture, an empty picture or no plane. Otherwise the
// shadow is a child of the object and follows it.
PlaneObject* CClassSenior::CreateOutline(PObject* object) {
    CMavPic* picture = object ? object->GetPicture() : nullptr;
    if (picture == nullptr) {
        return nullptr;
    }
    const int32_t w = picture->GetWidth();
    const int32_t h = picture->GetHeight();
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    PlaneObject* shadow = CreatePlane(w + 2, h + 2, kColourKey);
    if (shadow == nullptr) {
        return nullptr;
    }
    // MoveTo takes the centre. For a picture 40 wide at left 100 the centre is 122, so the 42 wide
    // plane starts at 101 and the blurred picture inside its margin at 102, two to the right.
    shadow->MoveTo(object->GetLeft() + w / 2 + 2, object->GetTop() + h / 2 + 2);
    // A tiny step below the object's z keeps the shadow directly beneath it, with next to no room
    // for another object between them.
    shadow->SetZ(object->GetZ() - 1e-7);
    if (object->IsShown()) {
        shadow->Show();
    }
    object->AddChild(shadow, LUMAREX_LINK_FULL_FOLLOW);

    // Black, with the picture's alpha blurred by a 3 x 3 box, one cell of
    // margin all round; each byte through a summed-area table.
    const int32_t gw = w + 2;
    const int32_t gh = h + 2;
    std::vector<uint8_t> grid(size_t(gw) * gh * 4, 0);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // The shift by one row and one column leaves the margin the blur spreads into. The
            // colour bytes stay 0, which makes the shadow black.
            grid[(size_t(y + 1) * gw + x + 1) * 4 + 3] = picture->GetAlphaAt(x, y);
        }
    }
    // One extra row and column of zeros lets the formulas below reach up and left of the first
    // cell without a special case.
    std::vector<uint32_t> sums(size_t(gw + 1) * (gh + 1), 0);
    for (int channel = 0; channel < 4; ++channel) {
        for (int32_t r = 0; r < gh; ++r) {
            for (int32_t c = 0; c < gw; ++c) {
                // Each sum covers everything above and to the left: the cell plus both
                // neighbouring sums, minus the corner they both contain.
                sums[size_t(r + 1) * (gw + 1) + c + 1] =
                    grid[(size_t(r) * gw + c) * 4 + channel] + sums[size_t(r) * (gw + 1) + c + 1] +
                    sums[size_t(r + 1) * (gw + 1) + c] - sums[size_t(r) * (gw + 1) + c];
            }
        }
        // Writing back into grid is possible because this channel is now read from sums alone.
        for (int32_t r = 0; r < gh; ++r) {
            for (int32_t c = 0; c < gw; ++c) {
                const int32_t c0 = std::max(c - 1, 0), c1 = std::min(c + 1, gw - 1);
                const int32_t r0 = std::max(r - 1, 0), r1 = std::min(r + 1, gh - 1);
                const uint32_t sum = sums[size_t(r1 + 1) * (gw + 1) + c1 + 1] -
                                     sums[size_t(r0) * (gw + 1) + c1 + 1] -
                                     sums[size_t(r1 + 1) * (gw + 1) + c0] +
                                     sums[size_t(r0) * (gw + 1) + c0];
                // The box is clipped at the border, so a corner averages 4 cells, an edge 6 and
                // the inside 9. A single opaque pixel gives 255 / 4 = 63 in the corners, 42 at the
                // edges and 28 in the middle.
                const uint32_t count = uint32_t((c1 - c0 + 1) * (r1 - r0 + 1));
                grid[(size_t(r) * gw + c) * 4 + channel] = uint8_t(sum / count);
            }
        }
    }
    if (uint8_t* bits = shadow->GetBits()) {
        // The copy treats the plane's pixels as gw * gh * 4 bytes in a row, with no padding
        // between rows.
        std::copy(grid.begin(), grid.end(), bits);
    }
    if (CMavPic* shown = shadow->GetPicture()) {
        shown->MarkDirty();
    }
    shadow->Update();
    return shadow;
}

}  // namespace Lumarex
