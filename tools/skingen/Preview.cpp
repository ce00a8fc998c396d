/*
 * Composes a sample game table from the painted pictures and encodes a canvas as a PNG file in
 * memory. RenderPreview works back to front on one sheet, so later draws cover earlier ones and
 * the order of its blocks matters. It fetches pictures by name through a cache that paints each on
 * first request, and small helpers place them by corner, centre or stretched rectangle. A name or
 * frame that does not exist throws and ends the rendering. PngFile knows nothing of the scene and
 * takes any canvas.
 */
#include "tools/skingen/Preview.h"

#include <zlib.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "tools/skingen/Painters.h"
#include "tools/skingen/SkinTable.h"
#include "tools/skingen/SkinWriter.h"
#include "tools/skingen/TextArt.h"

namespace skingen {

namespace {

// Pictures by name, rendered once.
class Pictures {
public:
    // Paints all frames of a picture on its first request. The returned reference stays valid
    // while further pictures are added, because a std::map does not move its entries; callers hold
    // several at once.
    const Frames& Get(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end())
            return it->second;
        for (const PictureSpec& spec : PictureTable()) {
            if (name == spec.name)
                return cache_[name] = RenderPicture(spec);
        }
        throw std::runtime_error("no picture " + name);
    }
    // at() throws for a frame the picture lacks, and a negative index becomes a huge size_t and
    // throws too.
    const Canvas& Frame(const std::string& name, int frame = 0) {
        return Get(name).at(size_t(frame));
    }

private:
    std::map<std::string, Frames> cache_;
};

// Draws a picture stretched into a rectangle (the engine's screen drawing).
void DrawRect(Canvas& target, const Canvas& picture, int x, int y, int w, int h) {
    // Blit is given the centre of the target, so half the size is added to the corner.
    target.Blit(picture, x + w / 2, y + h / 2, w, h);
}

// The stretched nine-region drawing of a dialog skin around a client area.
void DrawDialog(Canvas& target, Pictures& pics, int left, int top, int cw, int ch) {
    const Canvas& skin = pics.Frame("系统信息框模板", 0);
    const Canvas& content = pics.Frame("系统信息框模板", 1);
    const int lb = kDialogEdge, rb = kDialogEdge, tb = kDialogTitleBand, bb = kDialogEdge;
    const int sw = skin.Width(), sh = skin.Height();
    // Cut lines of the source skin, then of the target. For a 280x110 client area the target
    // columns are 0, 6, 286, 292 and the rows 0, 30, 140, 146.
    const int xs[4] = {0, lb, sw - rb, sw}, ys[4] = {0, tb, sh - bb, sh};
    const int xd[4] = {0, lb, lb + cw, lb + cw + rb}, yd[4] = {0, tb, tb + ch, tb + ch + bb};
    DrawRect(target, content, left + lb, top + tb, cw, ch);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // The middle piece is the clear hole, and the parchment drawn above already fills it.
            if (i == 1 && j == 1)
                continue;
            // Each region is copied out unscaled and then stretched. Corners have equal source and
            // target sizes and keep their shape; edges stretch in one direction only.
            Canvas piece(xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            for (int y = 0; y < piece.Height(); ++y)
                for (int x = 0; x < piece.Width(); ++x)
                    piece.Set(x, y, skin.Get(xs[i] + x, ys[j] + y));
            DrawRect(target, piece, left + xd[i], top + yd[j], xd[i + 1] - xd[i],
                     yd[j + 1] - yd[j]);
        }
    }
}

// Expects a sheet with the digits in frames 0 to 9, plus in 10 and minus in 11, so "-45" draws
// frames 11, 4 and 5. The text must hold no other characters. The end position is not returned, so
// callers place what follows by hand.
void DrawNumber(Canvas& target, Pictures& pics, const std::string& sheet, const std::string& text,
                int x, int y) {
    for (char ch : text) {
        const int frame = ch == '+' ? 10 : (ch == '-' ? 11 : ch - '0');
        const Canvas& glyph = pics.Frame(sheet, frame);
        target.Draw(glyph, x, y);
        x += glyph.Width();
    }
}

void DrawCentred(Canvas& target, const Canvas& picture, int cx, int cy) {
    target.Draw(picture, cx - picture.Width() / 2, cy - picture.Height() / 2);
}

}  // namespace

Canvas RenderPreview(int width, int height) {
    Pictures pics;
    Canvas sheet(width, height);
    const Canvas& felt = pics.Frame("TablePatten");
    for (int y = 0; y < height; y += felt.Height())
        for (int x = 0; x < width; x += felt.Width())
            sheet.Draw(felt, x, y);
    // The table starts below the 30 pixel title bar. At 1280x720 the halo is a square of 690 with
    // its corner at (295, 30).
    const int top = 30, s = std::min(width, height - top);
    DrawRect(sheet, pics.Frame("TableHalo"), width / 2 - s / 2, top + (height - top) / 2 - s / 2, s,
             s);
    sheet.Draw(pics.Frame("TableCornerLT"), 0, top);
    // The right and bottom corners are placed by a fixed 220, which has to agree with the size of
    // the corner pictures.
    sheet.Draw(pics.Frame("TableCornerRT"), width - 220, top);
    sheet.Draw(pics.Frame("TableCornerLB"), 0, height - 220);
    sheet.Draw(pics.Frame("TableCornerRB"), width - 220, height - 220);
    DrawCentred(sheet, pics.Frame("bit_BkgPattern"), width / 2, top + (height - top) / 2);
    // Title bar.
    for (int x = 0; x < width; x += 64)
        sheet.Draw(pics.Frame("Frame_Top"), x, 0);
    sheet.Draw(pics.Frame("FramePatternLeft"), 0, 0);
    sheet.Draw(pics.Frame("FramePatternRight"), width - 240, 0);
    DrawCentred(sheet, pics.Frame("FramePatternMiddle"), width / 2, 15);
    sheet.Draw(pics.Frame("GameIcon"), 10, 5);
    TextLook title;
    title.face = "宋体";
    title.size = 12;
    title.weight = 400;
    title.top = title.bottom = Hex(0xFFF6D8);
    DrawCaption(sheet, "挖坑", 52, 15, title);
    // Works leftwards from the right edge: the width is taken off before drawing, so the first
    // name ends up rightmost.
    int bx = width - 4;
    for (const char* b :
         {"btnFrameClose", "btnFrameFit", "btnFrameMin", "btnHelp2", "btnSet2", "btnShop2"}) {
        const Canvas& pic = pics.Frame(b);
        bx -= pic.Width();
        sheet.Draw(pic, bx, 4);
    }
    // The bottom cards, face down, and the two side seats.
    const Canvas& bottomFrame = pics.Frame("底牌背景框_bg");
    DrawCentred(sheet, bottomFrame, width / 2, top + 95);
    // The first two cards show their backs, the other two the faces 38 and 51.
    for (int i = 0; i < 4; ++i) {
        DrawCentred(sheet,
                    i < 2 ? pics.Frame("牌背面50x68") : pics.Frame("牌正面50x68", 12 + 13 * i),
                    width / 2 - 84 + i * 56, top + 95);
    }
    // Side 0 is the left seat; the right one mirrors its offsets.
    for (int side = 0; side < 2; ++side) {
        const int cx = side == 0 ? 120 : width - 120, cy = height / 2 - 60;
        DrawCentred(sheet, pics.Frame("PlayerBoardSmall"), cx, cy);
        TextLook name = title;
        name.size = 14;
        DrawCaption(sheet, side == 0 ? "西门吹雪" : "Player 2", float(cx), float(cy - 12), name);
        DrawNumber(sheet, pics, "ScoreDigit", side == 0 ? "1280" : "-45", cx - 20, cy + 4);
        DrawCentred(sheet, pics.Frame("bit_Duan", side == 0 ? 7 : 2), cx - 62, cy);
        // The seat's hand, face down, fanned slightly.
        for (int i = 0; i < 6; ++i) {
            const Canvas& back = pics.Frame("牌背面50x68");
            sheet.Blit(back, (side == 0 ? cx + 100 : cx - 100), cy + 40 + i * 9, back.Width(),
                       back.Height(), side == 0 ? 80.0 : -80.0);
        }
        DrawCentred(sheet, pics.Frame(side == 0 ? "文字_3分" : "文字_不出"),
                    side == 0 ? cx + 170 : cx - 170, cy - 40);
    }
    DrawCentred(sheet, pics.Frame("铲子"), 120 + 70, height / 2 - 90);
    // Thrown cards in the middle.
    for (int i = 0; i < 5; ++i) {
        // Gives the ids 4, 18, 32, 46 and 8, all within the 54 faces.
        const int id = 13 * (i % 4) + 4 + i;
        DrawCentred(sheet, pics.Frame("牌正面71x96", id), width / 2 - 80 + i * 22, height / 2 - 10);
    }
    // The own hand: 17 cards fanned on an arc.
    const int ids[17] = {0, 14, 27, 40, 3, 16, 29, 42, 6, 19, 31, 9, 22, 35, 48, 12, 51};
    const int n = 17;
    const int cardCx = width / 2, baseY = height - 86;
    for (int i = 0; i < n; ++i) {
        // Degrees from the vertical: 2.6 per card, from -20.8 to +20.8, with card 8 upright.
        const double a = (double(i) - (n - 1) / 2.0) * 2.6;
        const double r = 900.0;
        const int x = cardCx + int(std::lround(std::sin(a * 3.14159265 / 180) * r));
        // The inner difference is zero or negative, so subtracting it pushes the outer cards down,
        // by 59 pixels at the ends. Card 8 is lifted by 18 to look selected.
        const int y =
            baseY - int(std::lround(std::cos(a * 3.14159265 / 180) * r - r)) - (i == 8 ? 18 : 0);
        const Canvas& face = pics.Frame("牌正面98x132", ids[i]);
        sheet.Blit(face, x, y, face.Width(), face.Height(), a);
    }
    // The turn buttons in their four states and the clock.
    const char* turn[4] = {"btnPass", "btnRemaind", "btnThrow", "btnThrow"};
    for (int i = 0; i < 4; ++i) {
        DrawCentred(sheet, pics.Frame(turn[i], i == 2 ? 1 : (i == 3 ? 3 : 0)),
                    width / 2 - 120 + i * 80, height - 230);
    }
    DrawNumber(sheet, pics, "digiti_Clock", "15", width / 2 + 190, height - 244);
    for (int i = 0; i < 4; ++i) {
        DrawCentred(sheet, pics.Frame("叫庄1分", i), width - 330 + i * 80, height - 120);
    }
    DrawCentred(sheet, pics.Frame("btn_AutoPlay"), width - 29, height - 17);
    DrawCentred(sheet, pics.Frame("排序24_49", 1), width - 85, height - 17);
    DrawCentred(sheet, pics.Frame("提示24_49"), width - 141, height - 17);
    // The info box with its digits.
    const Canvas& info = pics.Frame("游戏信息框");
    sheet.Draw(info, 10, top + 10);
    sheet.Draw(pics.Frame("str_基础分"), 20, top + 20);
    DrawNumber(sheet, pics, "digit_basescore", "100", 95, top + 21);
    // Three digits of 11 pixels each put the unit at 95 + 33; the single digit further down needs
    // only 11.
    sheet.Draw(pics.Frame("str_分"), 95 + 33, top + 21);
    sheet.Draw(pics.Frame("倍数"), 20, top + 55);
    DrawNumber(sheet, pics, "digit_basescore", "8", 95, top + 56);
    sheet.Draw(pics.Frame("倍数_倍"), 95 + 11, top + 56);
    // A notice box with its buttons.
    const int dl = width - 330, dt = top + 20;
    // With its 6 pixel edges the box is 292 wide, hence the captions centred at dl + 146. The
    // first one sits in the 30 pixel title band, the second on the parchment, where it needs dark
    // text.
    DrawDialog(sheet, pics, dl, dt, 280, 110);
    TextLook note = title;
    note.size = 14;
    DrawCaption(sheet, "欢迎来到挖坑！", float(dl + 146), float(dt + 16), note);
    note.top = note.bottom = Hex(0x203020);
    DrawCaption(sheet, "本局底分 100，祝您好运。", float(dl + 146), float(dt + 70), note);
    DrawCentred(sheet, pics.Frame("系统信息框_确定"), dl + 100, dt + 120);
    DrawCentred(sheet, pics.Frame("系统信息框_取消", 1), dl + 190, dt + 120);
    DrawCentred(sheet, pics.Frame("qof打牌", 0), dl - 30, dt + 60);
    return sheet;
}

std::vector<uint8_t> PngFile(const Canvas& canvas) {
    // PNG stores its integers with the highest byte first.
    auto big32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(uint8_t(v >> s));
    };
    // The length counts the data alone, while the checksum covers type and data. That is why start
    // is taken after the length has been written.
    auto chunk = [&](std::vector<uint8_t>& out, const char* type,
                     const std::vector<uint8_t>& data) {
        big32(out, uint32_t(data.size()));
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        big32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
    };
    std::vector<uint8_t> raw;
    for (int y = 0; y < canvas.Height(); ++y) {
        // Each row begins with its filter type; 0 means the bytes follow unfiltered.
        raw.push_back(0);
        for (int x = 0; x < canvas.Width(); ++x) {
            const uint8_t* p = canvas.Pixels() + (size_t(y) * canvas.Width() + x) * 4;
            // PNG wants red, green, blue, alpha, while the canvas keeps blue first, so the outer
            // two colour bytes change places.
            raw.insert(raw.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    // compressBound gives the worst-case size for the buffer. compress2 then overwrites packedSize
    // with the length used, and the buffer is cut to it.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6);
    packed.resize(packedSize);
    std::vector<uint8_t> header;
    big32(header, uint32_t(canvas.Width()));
    big32(header, uint32_t(canvas.Height()));
    // Eight bits per channel and colour type 6 for RGBA, then deflate, the standard filter method
    // and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", {});
    return file;
}

}  // namespace skingen
