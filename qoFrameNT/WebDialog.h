// The web page dialog of the activity bar: a borderless window centred on
// the main window, its frame picture stretched over it, a title line, a
// bitmap close button at its top right and the page below. It is dragged by
// its top band. Closing (the button, the page's close command link, or the
// owner) destroys the window; the object stays and opens the next page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qoFrameNT/AdvertCtrl.h"
#include "qoFrameNT/MemoryDialog.h"

inline constexpr int32_t kWebCtrlId = 100000;
inline constexpr int32_t kWebCloseButtonId = 100001;
// The command id the dialog receives for the close button (its low 16 bits).
inline constexpr int32_t kWebCloseCommand = kWebCloseButtonId & 0xFFFF;
// The band at the top of the dialog that drags it.
inline constexpr int32_t kWebDialogDragBand = 18;

// A picture of the dialog: blue, green, red, alpha, rows top to bottom.
struct DialogPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// A button drawn from four pictures: normal, selected (pressed), focused,
// disabled.
class CBitmapButton {
public:
    DialogPicture pictures[4];
    plat::DisplayRect rect;  // in the dialog's client area
    bool pressed = false;

    // The button takes the size of its normal picture.
    void SizeToContent();
    const DialogPicture& Current() const { return pictures[pressed ? 1 : 0]; }
};

// Loads a picture file (BMP) into a dialog picture; false when it cannot.
bool LoadDialogPicture(const std::string& file, DialogPicture& out);
// The button's four pictures cut from a strip of four side by side; false
// when the file cannot be loaded (the button keeps no pictures then).
bool SplitBitmapStrip(CBitmapButton& button, const std::string& file);

class CWebDialog : public CMemoryDialog {
public:
    CWebDialog();
    ~CWebDialog() override;

    // A width or height above 0 replaces the stored one; `forward` passes the
    // page's command links to the dialog.
    void SetPageSize(int32_t width, int32_t height, bool forward);
    // False for an empty address; otherwise the window is built and shows
    // the page (the address, then "?" and the parameters when there are any).
    bool Open(const std::string& title, const std::string& address, const std::string& parameters);
    void Close() { DestroyWindow(); }

    int32_t PageWidth() const { return pageWidth_; }
    int32_t PageHeight() const { return pageHeight_; }
    CWebCtrl& WebCtrl() { return web_; }
    const CBitmapButton& CloseButton() const { return closeButton_; }
    const std::string& PageAddress() const { return address_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnPaint() override;
    int64_t WindowProc(uint32_t id, uint64_t wparam, int64_t lparam) override;
    virtual int64_t OnHrefAction(CAHREF* link);
    virtual void OnCommand(int32_t command);

private:
    void OnLButtonDown(int32_t x, int32_t y);
    void OnMouseMove(int32_t x, int32_t y);
    void OnLButtonUp(int32_t x, int32_t y);

    int32_t pageWidth_ = 454;
    int32_t pageHeight_ = 400;
    CWebCtrl web_;
    DialogPicture frame_;
    std::string caption_;
    std::string address_;
    std::string parameters_;
    CBitmapButton closeButton_;
    std::vector<uint8_t> surface_;
    // Dragging by the top band: where the pointer was, in screen coordinates.
    bool dragging_ = false;
    plat::DisplayPoint dragFrom_;
};
