/*
 * Shows a web page in a popup window that draws its own frame, title and close button. Open stores
 * the texts and creates the window; OnInitDialog then sizes it from the page size, loads the
 * pictures and starts the page. OnPaint composes everything in surface_, whose size must match the
 * window, and presents it. Mouse messages either drag the window or press the button, never both
 * at once. Closing by button, link or owner ends in DestroyWindow, and OnDestroy clears the state
 * so that the object can be opened again.
 */
#include "qoFrameNT/WebDialog.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "comm/FileUtil.h"
#include "platform/Display.h"
#include "platform/Font.h"
#include "platform/PictureDecoder.h"
#include "platform/WindowMessages.h"
#include "qoFrameNT/AHref.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

constexpr int32_t kTitleHeight = 13;
constexpr int32_t kTitleX = 10;
constexpr int32_t kTitleY = 6;
// Fills the window when the frame picture could not be loaded.
constexpr uint32_t kFaceColour = 0x00F0F0F0;
// Joined directly to the game folder, which therefore has to end with a separator.
constexpr char kSkinFolder[] = "skins\\reswebcharge\\";

// Copies the part of `picture` at (sx, 0, width, its height) into a new one.
bool CutPicture(const DialogPicture& picture, int32_t sx, int32_t width, DialogPicture& out) {
    // A strip narrower than four pixels arrives here with width 0 and is refused. On failure the
    // output is left untouched.
    if (width <= 0 || sx < 0 || sx + width > picture.width) {
        return false;
    }
    out.width = width;
    out.height = picture.height;
    out.pixels.resize(size_t(width) * size_t(picture.height) * 4);
    for (int32_t y = 0; y < picture.height; ++y) {
        // The two pictures have different row lengths, so each row is copied separately from its
        // own offset.
        std::memcpy(&out.pixels[size_t(y) * width * 4],
                    &picture.pixels[(size_t(y) * picture.width + sx) * 4], size_t(width) * 4);
    }
    return true;
}

// Parts outside the frame are skipped: with top at -1, copying starts at the picture's row 1. The
// picture's alpha is ignored and the result is opaque.
void Blit(const DialogPicture& picture, std::vector<uint8_t>& frame, int32_t frameWidth,
          int32_t frameHeight, int32_t left, int32_t top) {
    for (int32_t y = std::max(0, -top); y < picture.height && top + y < frameHeight; ++y) {
        for (int32_t x = std::max(0, -left); x < picture.width && left + x < frameWidth; ++x) {
            const uint8_t* from = &picture.pixels[(size_t(y) * picture.width + x) * 4];
            uint8_t* to = &frame[(size_t(top + y) * frameWidth + left + x) * 4];
            std::memcpy(to, from, 3);
            to[3] = 0xFF;
        }
    }
}

}  // namespace

// Uses the top left corner already set, so the position must be assigned before this call.
void CBitmapButton::SizeToContent() {
    rect.right = rect.left + pictures[0].width;
    rect.bottom = rect.top + pictures[0].height;
}

bool LoadDialogPicture(const std::string& file, DialogPicture& out) {
    // Clearing first means that a failed load leaves an empty picture, not the previous one.
    out = DialogPicture();
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = ReadWholeFile(file.c_str(), size);
    plat::DecodedPicture picture;
    std::string error;
    if (!bytes ||
        !plat::DecodePicture(bytes.get(), size, plat::PictureFormat::kBmp, picture, error)) {
        return false;
    }
    const size_t count = size_t(picture.width) * size_t(picture.height);
    out.width = picture.width;
    out.height = picture.height;
    out.pixels.resize(count * 4);
    if (!picture.indexed) {
        std::memcpy(out.pixels.data(), picture.pixels.data(), count * 4);
        return true;
    }
    // Palette pictures: each index (and its alpha byte, when present) to a colour.
    const size_t step = picture.alpha ? 2 : 1;
    for (size_t i = 0; i < count; ++i) {
        const size_t index = picture.pixels[i * step];
        uint8_t* to = &out.pixels[i * 4];
        // An index past the palette keeps the zeros from the resize and shows as black. A palette
        // of 48 bytes holds 16 colours: index 15 needs byte 47 and passes, index 16 needs byte 50
        // and does not.
        if (index * 3 + 2 < picture.palette.size()) {
            // The palette is stored red first and the dialog's pixels blue first, hence the
            // swapped order.
            to[0] = picture.palette[index * 3 + 2];
            to[1] = picture.palette[index * 3 + 1];
            to[2] = picture.palette[index * 3];
        }
        to[3] = 0xFF;
    }
    return true;
}

bool SplitBitmapStrip(CBitmapButton& button, const std::string& file) {
    DialogPicture strip;
    if (!LoadDialogPicture(file, strip)) {
        return false;
    }
    // Left-over columns are dropped: a strip 106 wide gives four pictures of 26 and ignores the
    // last two columns.
    const int32_t width = strip.width / 4;
    bool all = true;
    for (int32_t i = 0; i < 4; ++i) {
        DialogPicture part;
        // The cut stands before the "&&" so that it still runs for the later parts after one has
        // failed.
        all = CutPicture(strip, width * i, width, part) && all;
        button.pictures[i] = std::move(part);
    }
    return all;
}

// This size is provisional; OnInitDialog resizes the window to fit the page.
CWebDialog::CWebDialog() {
    template_.style = kDialogStylePopup;
    template_.width = 187;
    template_.height = 97;
}

CWebDialog::~CWebDialog() {
    // Must happen in this destructor: once the base class's destructor runs, this class's
    // OnDestroy is no longer reached and its members are gone.
    DestroyWindow();
}

void CWebDialog::OnDestroy() {
    // The page goes before the window it lies over.
    web_.Destroy();
    // Without this, a window closed during a drag or a press would reopen in that state.
    dragging_ = false;
    closeButton_.pressed = false;
}

// Values of 0 or below keep the stored size. A new size is used by the next OnInitDialog; a window
// already open is not resized here. Forwarding is handed to the page control at once.
void CWebDialog::SetPageSize(int32_t width, int32_t height, bool forward) {
    if (width > 0) {
        pageWidth_ = width;
    }
    if (height > 0) {
        pageHeight_ = height;
    }
    web_.SetForwarding(forward);
}

bool CWebDialog::Open(const std::string& title, const std::string& address,
                      const std::string& parameters) {
    if (address.empty()) {
        return false;
    }
    // All texts are stored before the window is created, because OnInitDialog reads the address
    // and the parameters.
    caption_ = title;
    title_ = title;
    address_ = address;
    parameters_ = parameters;
    return CreateFromTemplate();
}

bool CWebDialog::OnInitDialog() {
    CMemoryDialog::OnInitDialog();
    const CGameWinApp* app = GetGameWinApp();
    const std::string gameDir = app != nullptr ? app->GetGameDir() : std::string();

    // A fresh button drops the pictures of an earlier opening, so a failed load cannot show old
    // ones.
    closeButton_ = CBitmapButton();
    // The rectangle starts with no extent and grows only if the pictures load.
    closeButton_.rect = {pageWidth_ - 26, -1, pageWidth_ - 26, -1};
    if (SplitBitmapStrip(closeButton_,
                         FormatString("%s%sbtnChargeClose.bmp", gameDir.c_str(), kSkinFolder))) {
        closeButton_.SizeToContent();
    }
    // The result is not needed: a failed load leaves frame_ empty, and OnPaint then uses the plain
    // colour.
    LoadDialogPicture(FormatString("%s%scharge_frame.bmp", gameDir.c_str(), kSkinFolder), frame_);

    // The whole dialog: the page with a 4-pixel frame and the title band.
    const int32_t width = pageWidth_ + 8;
    // The default page size of 454 by 400 gives a window of 462 by 416.
    const int32_t height = pageHeight_ + 16;
    plat::DisplayRect rect{0, 0, width, height};
    MoveWindow(rect);
    CenterWindow();
    // Sized like the window, since OnPaint draws nothing when the buffer is too small for it.
    surface_.assign(size_t(width) * size_t(height) * 4, 0);

    // For the default size this is 4, 22 to 458, 412: four pixels stay free at the left, right and
    // bottom, and 22 at the top for the title. The visible page is thus 10 pixels lower in height
    // than pageHeight_.
    web_.Create(GetSafeHwnd(), {4, 22, pageWidth_ + 4, pageHeight_ + 12});
    const std::string page = parameters_.empty()
                                 ? address_
                                 : FormatString("%s?%s", address_.c_str(), parameters_.c_str());
    web_.Navigate(page);
    // The control may have no view, so this is tested before the scroll bars are hidden.
    if (web_.View() != nullptr) {
        web_.View()->HideScrollBars();
    }
    return true;
}

void CWebDialog::OnPaint() {
    const plat::DisplayRect& rect = WindowRect();
    const int32_t width = rect.Width();
    const int32_t height = rect.Height();
    // Covers a paint request while the window is closed or before the buffer has its size.
    if (!IsOpen() || surface_.size() < size_t(width) * size_t(height) * 4) {
        return;
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* to = &surface_[(size_t(y) * width + x) * 4];
            if (frame_.Empty()) {
                to[0] = uint8_t(kFaceColour >> 16);
                to[1] = uint8_t(kFaceColour >> 8);
                to[2] = uint8_t(kFaceColour);
            } else {
                // The frame picture stretched over the whole client area.
                const size_t sx = size_t(x) * size_t(frame_.width) / size_t(width);
                // Scaling takes the nearest source pixel towards zero: a frame 208 high in a
                // window of 416 uses source row 50 for row 100. As y stays below the height, the
                // result stays inside the picture.
                const size_t sy = size_t(y) * size_t(frame_.height) / size_t(height);
                std::memcpy(to, &frame_.pixels[(sy * frame_.width + sx) * 4], 3);
            }
            to[3] = 0xFF;
        }
    }
    plat::PixelSurface surface{surface_.data(), width, height, width};
    // Without the font only the title is missing; the rest is still painted.
    if (auto font = plat::Font::Open({"宋体", kTitleHeight, 400, false, false})) {
        font->DrawText(surface, kTitleX, kTitleY, caption_, 0);
    }
    // Drawn after the frame and the title, so it lies on top of both.
    if (!closeButton_.Current().Empty()) {
        Blit(closeButton_.Current(), surface_, width, height, closeButton_.rect.left,
             closeButton_.rect.top);
    }
    PresentFrame(surface_);
}

int64_t CWebDialog::WindowProc(uint32_t id, uint64_t wparam, int64_t lparam) {
    switch (id) {
        case WM_HREF_ACTION:
            return OnHrefAction(reinterpret_cast<CAHREF*>(wparam));
        case plat::kMsgLButtonDown:
            OnLButtonDown(plat::LParamX(lparam), plat::LParamY(lparam));
            return 0;
        case plat::kMsgMouseMove:
            OnMouseMove(plat::LParamX(lparam), plat::LParamY(lparam));
            return 0;
        case plat::kMsgLButtonUp:
            OnLButtonUp(plat::LParamX(lparam), plat::LParamY(lparam));
            return 0;
        default:
            return CMemoryDialog::WindowProc(id, wparam, lparam);
    }
}

// Takes ownership of the link passed in the message and frees it on return, whether or not it is a
// close link. An override takes over that duty. A null link is ignored.
int64_t CWebDialog::OnHrefAction(CAHREF* link) {
    std::unique_ptr<CAHREF> owned(link);
    if (owned && owned->IsClose()) {
        DestroyWindow();
    }
    return 0;
}

void CWebDialog::OnCommand(int32_t command) {
    if (command == kWebCloseCommand) {
        DestroyWindow();
    }
}

void CWebDialog::OnLButtonDown(int32_t x, int32_t y) {
    // Tested before the drag band because the two overlap: the button starts at row -1, inside the
    // top 18 rows.
    if (closeButton_.rect.Contains(x, y)) {
        closeButton_.pressed = true;
        // With the capture, the release reaches this window even when the pointer has left it.
        plat::Display().SetCapture(GetSafeHwnd());
        OnPaint();
        return;
    }
    if (y >= 0 && y < kWebDialogDragBand) {
        dragging_ = true;
        // Kept in screen coordinates, because client coordinates shift as the window itself moves.
        dragFrom_ = {WindowRect().left + x, WindowRect().top + y};
        plat::Display().SetCapture(GetSafeHwnd());
    }
}

void CWebDialog::OnMouseMove(int32_t x, int32_t y) {
    if (!dragging_) {
        return;
    }
    // With the window at 100 and the drag begun at client x 50, the start is 150. Moving to client
    // x 60 gives 160, so the window goes to 110, and the pointer is then at client x 50 again,
    // which still means 160.
    const plat::DisplayPoint now{WindowRect().left + x, WindowRect().top + y};
    plat::DisplayRect moved = WindowRect();
    const int32_t dx = now.x - dragFrom_.x;
    const int32_t dy = now.y - dragFrom_.y;
    if (dx == 0 && dy == 0) {
        return;
    }
    moved.left += dx;
    moved.right += dx;
    moved.top += dy;
    moved.bottom += dy;
    // Each move is measured from the previous one, so the start point must advance together with
    // the window.
    dragFrom_ = now;
    MoveWindow(moved);
}

void CWebDialog::OnLButtonUp(int32_t x, int32_t y) {
    // A drag ends here without looking at the button, even if the pointer is released over it.
    if (dragging_) {
        dragging_ = false;
        plat::Display().ReleaseCapture();
        return;
    }
    if (closeButton_.pressed) {
        // The press and the capture are given up before the command runs, as the command destroys
        // the window.
        closeButton_.pressed = false;
        plat::Display().ReleaseCapture();
        // A release elsewhere cancels the press, and the repaint brings back the normal picture.
        if (closeButton_.rect.Contains(x, y)) {
            OnCommand(kWebCloseCommand);
        } else {
            OnPaint();
        }
    }
}
