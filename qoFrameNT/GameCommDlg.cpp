/*
 * Draws a status box in memory and presents it whole: background, animated bar, then up to two
 * lines of text. Create makes the hidden window and sends itself the skin message, which loads the
 * picture and the bar colours. ShowText and Hide switch the window, and with it the timer that
 * turns the bar; a second timer can hide the box after a given time. Paint does nothing while the
 * box is hidden, so state may change at any time and appears at the next showing.
 */
#include "qoFrameNT/GameCommDlg.h"

#include <cstring>
#include <memory>

#include "comm/FileUtil.h"
#include "comm/Log.h"
#include "comm/TextHelpers.h"
#include "platform/Font.h"
#include "platform/Ini.h"
#include "platform/PictureDecoder.h"
#include "qoFrameNT/LobbyChannel.h"

namespace {

// Colours are packed with red in the lowest byte: 46 + 70 * 256 + 26 * 65536 = 1721902.
constexpr uint32_t kWaitBarForeground = 1721902;  // red 46, green 70, blue 26
constexpr uint32_t kWaitBarBackground = 4363379;  // red 115, green 148, blue 66
constexpr int32_t kTextHeight = 12;               // "宋体" at 9 points

// The match is exact, so the extension must come in lower case with its dot. On false the format
// is left unset and must not be read.
bool FormatOfExtension(const std::string& extension, plat::PictureFormat& format) {
    static const std::pair<const char*, plat::PictureFormat> kFormats[] = {
        {".bmp", plat::PictureFormat::kBmp},  {".png", plat::PictureFormat::kPng},
        {".jpg", plat::PictureFormat::kJpeg}, {".jpeg", plat::PictureFormat::kJpeg},
        {".gif", plat::PictureFormat::kGif},  {".tga", plat::PictureFormat::kTga},
    };
    for (const auto& entry : kFormats) {
        if (extension == entry.first) {
            format = entry.second;
            return true;
        }
    }
    return false;
}

// Turns a colour with red lowest into the frame's blue, green, red, alpha order: 1721902 becomes
// the bytes 26, 70, 46, 255.
void PutColour(uint8_t* pixel, uint32_t colour) {
    pixel[0] = uint8_t(colour >> 16);
    pixel[1] = uint8_t(colour >> 8);
    pixel[2] = uint8_t(colour);
    pixel[3] = 0xFF;
}

}  // namespace

CGameCommDlg::CGameCommDlg(std::string skinIni, LobbyChannel* lobby)
    : skinIni_(std::move(skinIni)), lobby_(lobby) {
    // These colours hold until a skin is set; Create does that even for an empty path, and both
    // are then replaced.
    bar_.SetColors(kWaitBarForeground, 0x00FFFFFF);
}

CGameCommDlg::~CGameCommDlg() {
    Destroy();
}

bool CGameCommDlg::Create() {
    window_ = plat::CreateMessageWindow(
        [this](plat::WindowHandle, uint32_t id, uint64_t wparam, int64_t lparam) {
            return HandleMessage(id, wparam, lparam);
        });
    // Centred on the work area, as the dialog's template asks.
    plat::DisplayRect work = plat::Display().WorkArea();
    plat::NativeWindowSpec spec;
    spec.caption = false;
    spec.visible = false;
    // On a work area of 1920 x 1040 at the origin this gives left 805 and top 486, so the box
    // spans 805 to 1115 and 486 to 553.
    spec.client.left = work.left + (work.Width() - kCommDlgWidth) / 2;
    spec.client.top = work.top + (work.Height() - kCommDlgHeight) / 2;
    spec.client.right = spec.client.left + kCommDlgWidth;
    spec.client.bottom = spec.client.top + kCommDlgHeight;
    if (window_ == 0 || !plat::Display().CreateNativeWindow(window_, spec)) {
        plat::DestroyWindow(window_);
        window_ = 0;
        return false;
    }
    // The frame has a fixed size of 310 * 67 * 4 = 83080 bytes, and Paint relies on it being there
    // before the box is first shown.
    frame_.assign(size_t(kCommDlgWidth) * kCommDlgHeight * 4, 0);
    // The skin goes through the dialog's own message, as every later change does.
    char* copy = new char[skinIni_.size() + 2]();
    // The buffer was zeroed and is two bytes longer than the path, so the copy ends in a zero.
    // HandleMessage takes it over and frees it.
    std::memcpy(copy, skinIni_.data(), skinIni_.size());
    plat::SendMessage(window_, WM_COMMDLG_SETSKIN, reinterpret_cast<uint64_t>(copy), 0);
    return true;
}

void CGameCommDlg::Destroy() {
    if (window_ == 0) {
        return;
    }
    plat::Display().DestroyNativeWindow(window_);
    plat::DestroyWindow(window_);  // its timers go with it
    // The zero handle makes a second Destroy, such as the one from the destructor, return at once,
    // and it stops Paint, ShowText and Hide as well.
    window_ = 0;
    shown_ = false;
    autoHide_ = false;
    background_.clear();
}

void CGameCommDlg::ShowText(const std::string& text, uint32_t seconds) {
    if (window_ == 0) {
        return;
    }
    text_ = text;
    // A box already on screen only gets its new text; the bar's timer is not set again and its
    // movement goes on.
    if (!shown_) {
        plat::Display().ShowNativeWindow(window_, true);
        OnShowWindow(true);
    }
    // Zero seconds sets no timer; 3 asks for one of 3000 ms.
    if (seconds != 0) {
        plat::SetTimer(window_, kAutoHideTimer, seconds * 1000);
        autoHide_ = true;
    }
    Paint();
}

void CGameCommDlg::Hide() {
    if (window_ == 0 || !shown_) {
        return;
    }
    plat::Display().ShowNativeWindow(window_, false);
    OnShowWindow(false);
}

// The bar's timer runs only while the box is shown, so a hidden box is not woken five times a
// second.
void CGameCommDlg::OnShowWindow(bool shown) {
    shown_ = shown;
    if (shown) {
        plat::SetTimer(window_, kWaitBarTimer, kWaitBarPeriodMs);
    } else {
        plat::KillTimer(window_, kWaitBarTimer);
    }
}

int64_t CGameCommDlg::HandleMessage(uint32_t id, uint64_t wparam, int64_t) {
    switch (id) {
        case plat::kMsgTimer:
            if (wparam == kWaitBarTimer) {
                bar_.Rotate();
                Paint();
            } else if (wparam == kAutoHideTimer) {
                // The timer would repeat, so it is ended at its first tick.
                plat::KillTimer(window_, kAutoHideTimer);
                autoHide_ = false;
                Hide();
            }
            return 0;
        case plat::kMsgPaint:
            Paint();
            return 0;
        case WM_COMMDLG_SETSKIN: {
            std::unique_ptr<char[]> path(reinterpret_cast<char*>(wparam));
            // A null path counts as an empty one, which means no picture and the built-in colours.
            OnSetSkinFile(path ? std::string(path.get()) : std::string());
            return 0;
        }
        default:
            return 0;
    }
}

void CGameCommDlg::OnSetSkinFile(const std::string& path) {
    skinIni_ = path;
    // The old skin is dropped first, so when the new picture fails to load the box falls back to
    // its plain face colour.
    background_.clear();
    backgroundWidth_ = backgroundHeight_ = 0;
    uint32_t mainColour = kWaitBarForeground;
    uint32_t secondColour = kWaitBarBackground;
    if (!path.empty()) {
        std::string name = plat::IniReadText("BitmapResource", "CommDlgBK", "", path);
        if (!name.empty()) {
            // The picture's name is taken relative to the drive and directory of the ini, not to
            // the working directory.
            std::string file = SplitPathParts(path.c_str(), kPathDrive | kPathDirectory) + name;
            plat::PictureFormat format;
            uint32_t size = 0;
            std::unique_ptr<uint8_t[]> bytes = ReadWholeFile(file.c_str(), size);
            plat::DecodedPicture picture;
            std::string error;
            // The order matters: the format is set by the extension test before the decoder reads
            // it. Indexed pictures are refused because Paint needs four bytes for each pixel.
            if (bytes && FormatOfExtension(GetFileExtLower(file.c_str()), format) &&
                plat::DecodePicture(bytes.get(), size, format, picture, error) &&
                !picture.indexed) {
                backgroundWidth_ = picture.width;
                backgroundHeight_ = picture.height;
                background_.assign(
                    picture.pixels.begin(),
                    picture.pixels.begin() + size_t(picture.width) * size_t(picture.height) * 4);
            } else {
                // The error text is empty when the file could not be read or its extension is not
                // in the table, since the decoder was never asked.
                WriteLogEntry(JORLOG_SITE(kLogInfo), "wait dialog skin %s not loaded %s",
                              file.c_str(), error.c_str());
            }
        }
        mainColour = ParseRgbText(plat::IniReadText("CommColors", "WaitBarfg", "", path).c_str(),
                                  kWaitBarForeground);
        secondColour = ParseRgbText(plat::IniReadText("CommColors", "WaitBarbg", "", path).c_str(),
                                    kWaitBarBackground);
    }
    bar_.SetColors(mainColour, secondColour);
    Paint();
}

void CGameCommDlg::Paint() {
    if (window_ == 0 || !shown_) {
        return;
    }
    plat::PixelSurface surface{frame_.data(), kCommDlgWidth, kCommDlgHeight, kCommDlgWidth};
    for (int32_t y = 0; y < kCommDlgHeight; ++y) {
        uint8_t* row = surface.Row(y);
        for (int32_t x = 0; x < kCommDlgWidth; ++x) {
            if (background_.empty()) {
                PutColour(row + size_t(x) * 4, kDialogFaceColour);
            } else {
                // The picture stretched over the whole client area.
                const size_t sx = size_t(x) * size_t(backgroundWidth_) / kCommDlgWidth;
                // Integer division picks one source pixel and stays in range: with a picture 134
                // high, the last row 66 reads source row 132.
                const size_t sy = size_t(y) * size_t(backgroundHeight_) / kCommDlgHeight;
                const uint8_t* source = &background_[(sy * size_t(backgroundWidth_) + sx) * 4];
                std::memcpy(row + size_t(x) * 4, source, 3);
                // The picture's own alpha is ignored, which keeps the box opaque.
                row[size_t(x) * 4 + 3] = 0xFF;
            }
        }
    }
    // Bar and text go over the finished background in the same buffer, so half-drawn states never
    // reach the display.
    bar_.Draw(surface, kCommDlgBarRect.left, kCommDlgBarRect.top, kCommDlgBarRect.Width(),
              kCommDlgBarRect.Height());
    std::shared_ptr<plat::Font> font = plat::Font::Open({"宋体", kTextHeight, 400, false, false});
    // Lines start at 18 and 32. The second ends at 44, within the limit of 47; a third would end
    // at 58 and is not drawn. Without the font the loop is skipped and the box appears without
    // text.
    int32_t y = kCommDlgTextRect.top;
    size_t start = 0;
    // Lines end at CR LF; what passes the control's two lines is cut.
    while (font && start <= text_.size() && y + kTextHeight <= kCommDlgTextRect.bottom + 2) {
        size_t end = text_.find("\r\n", start);
        std::string line = text_.substr(start, end == std::string::npos ? end : end - start);
        // The surface is narrowed to 287 pixels, which cuts long lines at the text's right edge,
        // while the row distance stays 310 so that rows still line up.
        plat::PixelSurface clip{surface.Row(0), kCommDlgTextRect.right, kCommDlgHeight,
                                kCommDlgWidth};
        font->DrawText(clip, kCommDlgTextRect.left, y, line, 0);
        if (end == std::string::npos) {
            break;
        }
        // Skips both bytes of the line end. After a trailing CR LF start equals the text's size,
        // which substr still accepts, and an empty last line ends the loop.
        start = end + 2;
        y += kTextHeight + 2;
    }
    plat::DisplayRect whole{0, 0, kCommDlgWidth, kCommDlgHeight};
    plat::Display().Present(window_, surface, &whole, 1);
}

void CGameCommDlg::OnCopyData(uint32_t kind, const std::vector<uint8_t>& record) {
    if (kind != kHallWebSignReply || lobby_ == nullptr) {
        return;
    }
    std::vector<uint8_t> plain;
    // The record arrives encrypted; one that does not decrypt is dropped without an answer to the
    // lobby.
    if (!LobbyDecrypt(uint32_t(record.size()), record.data(), plain)) {
        return;
    }
    lobby_->CompleteWebSign(plain.data(), plain.size());
}
