// A scene object with a canvas of its own: a 32-bit pixel buffer drawn on at
// run time (pixels, lines, rectangles, pictures, stretched skin pieces and
// text through the object module's text renderer) and shown as its picture.
// Colours are 0x00BBGGRR; coordinates are canvas pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/MavPic.h"
#include "engine/PObject.h"
#include "engine/TextStyle.h"

namespace Lumarex {

class TextPainter;

class PlaneObject : public PObject {
public:
    PlaneObject() = default;
    // Hands the canvas record to the paint module, which frees it (freed
    // here when there is none).
    ~PlaneObject() override;

    int GetType() override { return kTypePlaneObject; }
    CMavPic* GetPicture() override { return &picture_; }

    // A zeroed canvas of that size, the default text style (size half the
    // height, weight 400, colour 0, wrap, opaque), cleared; the object takes
    // the canvas size.
    virtual void Create(int32_t width, int32_t height, uint32_t background, TextPainter* painter);
    // The pixel of a colour: alpha 0 when it is the key colour, else 255.
    virtual uint32_t MakePixel(uint32_t colour, uint32_t key);
    // Columns left..right-1 of rows top..bottom-1 in the background colour
    // (cut to the canvas).
    virtual void ClearRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The whole canvas; fully transparent when the background is the key colour.
    virtual void Clear();
    // Outside the canvas nothing happens.
    virtual void SetPixel(int32_t x, int32_t y, uint32_t colour);
    virtual void SetPixelAlpha(int32_t x, int32_t y, double alpha);
    virtual void DrawBorder(uint32_t colour, int32_t thickness);
    virtual void DrawDottedBorder(uint32_t colour);
    // In the text colour; then Update.
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Corners inclusive, cut to the canvas; nothing when they meet on an axis.
    virtual void DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool filled);
    virtual void DrawDottedRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The source rectangle of the picture into the w x h box at (x, y); a
    // size of 0 means the canvas's, a negative one the picture's.
    virtual void DrawPicture(const PictureInfo& info, int32_t x, int32_t y, int32_t w, int32_t h,
                             double angle, double opacity);
    // Three pictures stacked to the object's height.
    virtual void DrawThreePiecesVertical(const PictureInfo& top, const PictureInfo& middle,
                                         const PictureInfo& bottom);
    // One picture with fixed ends and a stretched middle, along y or x.
    virtual void DrawStretchedVertical(const PictureInfo& info);
    virtual void DrawStretchedHorizontal(const PictureInfo& info);
    // Complements the colour of every visible pixel of the (inclusive) area.
    virtual void InvertRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The object and its canvas exactly as tall as the text at that width.
    virtual void FitToText(std::string_view text, int32_t width);
    // Rescales the canvas; nothing unless both sides are 1 or more.
    virtual void ResizeCanvas(int32_t width, int32_t height);
    // Pixels of the key colour become transparent; then Update.
    virtual void KeyToTransparent();
    virtual void Tint(uint32_t colour, double amount);
    // Keeps alpha only where the picture (of the canvas size) is opaque.
    virtual void ApplyAlphaMask(const PictureInfo& info);
    virtual void DarkenHalf();
    virtual void SetBackground(uint32_t colour) { background_ = colour; }
    virtual void SetPictureParam(uint32_t value) { picture_.SetDrawKey(value); }
    // The canvas's key colour; pixels of it become transparent.
    virtual void SetKeyColour(uint32_t colour);
    virtual void SetTextColour(uint32_t colour, double alpha);
    virtual void SetFont(int32_t size, int32_t weight, const char* face);
    // Each is kept only when 0 or more.
    virtual void SetTextSpacing(int32_t pitch, int32_t rowspace);
    virtual void SetItalic(int32_t value) { style_.italic = value; }
    virtual void SetUnderline(int32_t value) { style_.underline = value; }
    virtual void SetTextMargins(int32_t left, int32_t right);
    virtual void SetTextStyle(const TextStyle& style) { style_ = style; }
    // The marked-up text with its top-left at (x, y).
    virtual void DrawText(int32_t x, int32_t y, std::string_view text);
    // At (x - width / 2, y - size / 2), the width by the fixed-cell rule
    // (TextWidth).
    virtual void DrawTextCentred(int32_t x, int32_t y, std::string_view text);
    // Lines that fit the canvas width between the margins, each centred,
    // from `top`; the last line that fits ends in an ellipsis when text remains.
    virtual void DrawWrappedText(std::string_view text, int32_t top);
    // A caption fitted into the canvas (size 0: the largest that fits),
    // shortened with ".." when it does not fit; at most 259 bytes are taken.
    virtual void DrawFittedText(std::string_view text, int32_t size, int32_t marginX,
                                int32_t marginY);
    virtual uint32_t GetTextColour() { return style_.colour; }
    // The height the marked-up text needs at that width.
    virtual int32_t MeasureText(std::string_view text, int32_t width);
    virtual uint32_t GetPictureKeyColour() { return picture_.GetKeyColour(); }
    virtual uint32_t GetBackground() { return background_; }
    virtual uint32_t GetDrawKey() { return picture_.GetDrawKey(); }
    // 0x00BBGGRR; 0 outside the canvas.
    virtual uint32_t GetPixel(int32_t x, int32_t y);
    virtual uint8_t GetPixelAlpha(int32_t x, int32_t y);
    virtual int32_t GetCanvasWidth() { return picture_.GetWidth(); }
    virtual int32_t GetCanvasHeight() { return picture_.GetHeight(); }
    virtual void GetPictureInfo(PictureInfo& out) { picture_.GetInfo(out); }
    virtual uint8_t* GetBits() { return canvas_ ? canvas_->pixels : nullptr; }
    virtual void GetTextStyle(TextStyle& out) { out = style_; }

    // The names the widgets, the frame and the game know these by.
    void SetFillColour(uint32_t colour) { SetBackground(colour); }
    uint32_t GetFillColour() { return GetBackground(); }
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        ClearRect(left, top, right, bottom);
    }
    void DrawResource(const PictureInfo& info, int32_t x, int32_t y, int32_t w, int32_t h,
                      double angle, double alpha) {
        DrawPicture(info, x, y, w, h, angle, alpha);
    }
    void DrawResourceStretchVertical(const PictureInfo& info) { DrawStretchedVertical(info); }
    void DrawResourceStretchHorizontal(const PictureInfo& info) { DrawStretchedHorizontal(info); }
    void SetTextOption(int32_t on) { SetItalic(on); }
    void SetTextOption2(int32_t on) { SetUnderline(on); }
    void DrawFittedCaption(std::string_view text, int32_t size, int32_t marginX, int32_t marginY) {
        DrawFittedText(text, size, marginX, marginY);
    }
    int32_t MeasureMarkupText(std::string_view text, int32_t width) {
        return MeasureText(text, width);
    }

    // Width of a text by the fixed-cell rule of the style's size s and pitch
    // p: (s + 1) / 2 + p for a byte below 0x81, s + 2p for a two-byte character.
    static int32_t TextWidth(std::string_view text, int32_t size, int32_t pitch);
    const ImageRecord* Canvas() const { return canvas_; }

private:
    int32_t Width() const { return canvas_ ? canvas_->width : 0; }
    int32_t Height() const { return canvas_ ? canvas_->height : 0; }
    uint8_t* PixelAt(int32_t x, int32_t y);
    void StorePixel(int32_t x, int32_t y, uint32_t pixel);
    void FreeCanvas();
    // A canvas record of that size over `pixels` (new[]; null for a zeroed one).
    void MakeCanvas(int32_t width, int32_t height, uint8_t* pixels);
    // A piece of the picture: the source rectangle narrowed, drawn untinted
    // into the box.
    void DrawPiece(const PictureInfo& info, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                   int32_t x, int32_t y, int32_t w, int32_t h);
    void DrawCentredLine(std::string_view line, int32_t y);

    CMavPic picture_;
    ImageRecord* canvas_ = nullptr;  // made with new, pixels with new[]
    TextStyle style_;
    TextPainter* painter_ = nullptr;
    uint32_t background_ = kColourKey;
};

}  // namespace Lumarex
