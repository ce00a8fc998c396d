/*
 * Turns a QR notification into an entry button, a popup with the code's picture and an optional
 * site button. OnQRCode builds the widgets on first use and keeps them for later notifications,
 * replacing only the picture and the site button's link to the popup. The buttons send their
 * command codes back to OnEvent, which toggles or closes the popup or opens the stored link.
 * Layout places the entry button from the client rectangle and the popup from the entry button.
 */
#include "game/ModuleErWeiMa.h"

#include <cstring>
#include <memory>

#include "comm/Log.h"
#include "engine/GameBase.h"
#include "engine/ResourceModule.h"
#include "game/QRImage.h"
#include "platform/WebBrowser.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/NotifyData.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr uint32_t kNotifyQRCode = 211920;
constexpr int32_t kPopupWidth = 190;
constexpr int32_t kPopupHeight = 284;
constexpr double kEntryDepth = 60000;
constexpr double kPopupDepth = 60200;
constexpr int32_t kPictureSide = 112;

// The zero-terminated text of a 256-byte field; nothing when the field is
// full without its terminator (a cut link or code would be another one).
bool FieldText(const NotifyData& data, size_t offset, std::string& out) {
    const auto* field = reinterpret_cast<const char*>(data.Bytes() + offset);
    // The scan stops at the field's 256 bytes, so the longest text accepted has 255 characters and
    // its terminator.
    const size_t length = strnlen(field, kQRTextField);
    if (length == kQRTextField) {
        return false;
    }
    out.assign(field, length);
    return true;
}

}  // namespace

int CModuleErWeiMa::OnAdded() {
    entry_ = nullptr;
    popup_ = nullptr;
    picture_ = nullptr;
    link_.clear();
    SetName("module_erweima");
    return 0;
}

// The sources are tried in order: the one set from outside, then the main game object, then the
// full screen, which also stays in force when the found object is not a CGameBase.
RasterRect CModuleErWeiMa::ClientRect() {
    if (rectSource_) {
        return rectSource_();
    }
    RasterRect rect{0, 0, GetScreenWidth(), GetScreenHeight()};
    if (auto* game = dynamic_cast<CGameBase*>(FindObjectByName("MainGame"))) {
        game->GetClientRect(&rect);
    }
    return rect;
}

CQoStandButton* CModuleErWeiMa::CreateButton(const char* picture, uint32_t code, double depth) {
    auto* button = new CQoStandButton();
    AddObject(button);
    // A button that did not attach has no owner to free it, so it is deleted here and callers must
    // expect null.
    if (!button->IsAttached()) {
        delete button;
        return nullptr;
    }
    // The click event carries this module's id and the given code, which is how a press arrives in
    // OnEvent.
    const GameEvent click = MakeGameEvent(GetId(), code);
    button->Create(GetPicture(picture), &click, 0, 4);
    button->SetSound(kSoundEnter, "SndTouchButton");
    button->SetSound(kSoundPress, "SndHitButton");
    PlaceZ(*button, depth);
    button->SetUseHandCursor(true);
    return button;
}

void CModuleErWeiMa::BuildPopup() {
    popup_ = CreatePlane(kPopupWidth, kPopupHeight, kTransparent);
    if (popup_ == nullptr) {
        return;
    }
    popup_->MakeTopLayer();
    popup_->SetZ(kPopupDepth);
    const PictureInfo background = GetPicture("手机二维码_右上角");
    popup_->DrawPicture(background, 0, 0, -1, -1, 0, 1.0);
    popup_->Hide();
    const double px = popup_->GetX();
    const double py = popup_->GetY();
    // Nothing in this module shows the close button directly; its link to the popup ties the two
    // together.
    close_ = CreateButton("手机二维码_关闭", ERWEIMA_CMD_CLOSE, kPopupDepth + 1);
    if (close_ != nullptr) {
        close_->MoveTo(px + 80, py - 122);
        close_->Hide();
        popup_->AddChild(close_, LUMAREX_LINK_FULL_FOLLOW);
    }
    // The site button is created hidden and left unlinked, because OnQRCode decides with each
    // notice whether it belongs to the popup.
    site_ = CreateButton("手机二维码_前去官网", ERWEIMA_CMD_SITE, kPopupDepth + 0.1);
    if (site_ != nullptr) {
        site_->MoveTo(px + 50, py + 103);
        site_->Hide();
    }
    popup_->Update();
}

void CModuleErWeiMa::OnQRCode(const uint8_t* bytes, size_t length) {
    const NotifyData data(kNotifyQRCode, bytes, length);
    // This one check covers every offset read below: the last field starts at 268 and takes 256
    // bytes, ending exactly at 524.
    if (!data.Has(kQRNoticeSize)) {
        return;
    }
    if (data.I32(kQRShowOffset) > 0) {
        if (entry_ == nullptr) {
            entry_ = CreateButton("手机二维码_按钮", ERWEIMA_CMD_TOGGLE, kEntryDepth);
        }
        if (popup_ == nullptr) {
            BuildPopup();
        }
        if (popup_ != nullptr) {
            // The site button goes with the popup only when this code asks for it.
            if (site_ != nullptr) {
                // The current link is compared with the request, so repeated notices with the same
                // wish neither add the child twice nor remove it twice.
                const bool linked = popup_->HasChild(site_->GetId());
                if (data.I32(kQRSiteButtonOffset) != 0 && !linked) {
                    // While unlinked, the button did not follow the popup's moves, so it is put
                    // back at its offset before it is linked.
                    site_->MoveTo(popup_->GetX() + 50, popup_->GetY() + 103);
                    if (popup_->IsShown()) {
                        site_->Show();
                    }
                    popup_->AddChild(site_, LUMAREX_LINK_FULL_FOLLOW);
                } else if (data.I32(kQRSiteButtonOffset) == 0 && linked) {
                    popup_->RemoveChild(site_->GetId());
                    site_->Hide();
                    site_->Update();
                }
            }
            // The earlier code's picture goes; the new one takes its place.
            if (picture_ != nullptr) {
                // The old sprite is unlinked and deleted before MakeQRImage releases the picture
                // of the same name it was created from. If the new text is refused, the popup is
                // left without a code.
                popup_->RemoveChild(picture_->GetId());
                DeleteObject(picture_, false);
                picture_ = nullptr;
            }
            std::string text;
            if (!FieldText(data, kQRTextOffset, text)) {
                WriteLogEntry(JORLOG_SITE(kLogWarn), "QR code refused: text without its end");
            } else if (MakeQRImage(text)) {
                picture_ = CreateBITObject(GetPicture(kQRImagePicture));
            }
            if (picture_ != nullptr) {
                picture_->ScaleTo(kPictureSide, kPictureSide);
                // One step above the popup's own depth, so the popup's background does not cover
                // the code.
                picture_->SetZ(popup_->GetZ() + 1);
                picture_->MoveTo(popup_->GetX(), popup_->GetY() - 44);
                // Shown with the popup: at once when it is open.
                if (popup_->IsShown()) {
                    picture_->Show();
                } else {
                    picture_->Hide();
                }
                picture_->Update();
                popup_->AddChild(picture_, LUMAREX_LINK_FULL_FOLLOW);
            }
        }
        Layout();
    }
    // The link has its own flag and is taken even when the show value is 0 or less. A notice
    // without the flag, or with a refused link, leaves the earlier link in force.
    if (data.I32(kQRLinkFlagOffset) > 0) {
        std::string link;
        if (FieldText(data, kQRLinkOffset, link)) {
            link_ = link;
        } else {
            WriteLogEntry(JORLOG_SITE(kLogWarn), "QR site link refused: link without its end");
        }
    }
}

// Encodes the text, builds a bitmap from the matrix and registers it as a memory resource, from
// which the caller then creates the picture by name. False means that encoding failed or there is
// no resource module; in both cases the previous resource is untouched.
bool CModuleErWeiMa::MakeQRImage(const std::string& text) {
    const std::optional<QRMatrix> matrix = EncodeQRText(text);
    if (!matrix) {
        return false;
    }
    const std::vector<uint8_t> bitmap = MakeQRBitmap(*matrix);
    ResourceModule* resources = GetResourceModule();
    if (resources == nullptr) {
        return false;
    }
    // A decoded earlier code must not stand in for this one.
    ReleasePicture(kQRImagePicture, false);
    // The resource module takes ownership of the block, so the bitmap is copied out of the local
    // vector into memory of its own.
    auto block = std::make_unique<uint8_t[]>(bitmap.size());
    std::memcpy(block.get(), bitmap.data(), bitmap.size());
    resources->AddMemory(kQRImageResource, std::move(block), uint32_t(bitmap.size()));
    return true;
}

void CModuleErWeiMa::Layout() {
    // Before the first shown code there is no entry button, so a layout call from the scene does
    // nothing.
    if (entry_ == nullptr) {
        return;
    }
    const RasterRect rect = ClientRect();
    const int32_t width = rect.right - rect.left;
    entry_->MoveTo(width - 35, rect.top + 130);
    entry_->Show();
    entry_->Update();
    if (popup_ != nullptr) {
        // The popup hangs off the entry button, which must be moved first: an entry at (965, 130)
        // puts the popup at (850, 270).
        popup_->MoveTo(entry_->GetX() - 115, entry_->GetY() + 140);
        popup_->Update();
    }
}

void CModuleErWeiMa::TogglePopup() {
    if (popup_ == nullptr) {
        return;
    }
    if (popup_->IsShown()) {
        popup_->Hide();
    } else {
        popup_->Show();
    }
    popup_->Update();
}

void CModuleErWeiMa::OpenSite() {
    // The link comes from the server: only a web page may be opened by it.
    if (!plat::IsBrowsableUrl(link_)) {
        // An empty link only means that none has arrived yet, so it is ignored without a log line.
        if (!link_.empty()) {
            WriteLogEntry(JORLOG_SITE(kLogWarn), "QR site link refused: not an http or https url");
        }
        return;
    }
    // An opener set from outside takes the place of the application's browser call; with neither
    // present the click has no effect.
    if (opener_) {
        opener_(link_);
    } else if (CGameWinApp* app = GetGameWinApp()) {
        app->OpenWebPage(link_, true);
    }
}

int CModuleErWeiMa::OnEvent(GameEvent* event) {
    switch (event->code) {
        case ERWEIMA_CMD_TOGGLE:
            TogglePopup();
            break;
        case ERWEIMA_CMD_CLOSE:
            if (popup_ != nullptr) {
                popup_->Hide();
                popup_->Update();
            }
            break;
        case ERWEIMA_CMD_SITE:
            OpenSite();
            break;
        default:
            break;
    }
    // Unknown codes are answered with 1 as well.
    return 1;
}

}  // namespace Lumarex
