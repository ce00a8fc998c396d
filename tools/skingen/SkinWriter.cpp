/*
 * Draws the picture table, synthesizes the sound table and puts the results on disk as skin packs,
 * loose bitmaps and an ini. WriteSkins drives it: a picture goes through RenderPicture and
 * EncodePicture into the writer of its pack, a sound through SynthesizeSound and WaveFile. The
 * packs are built and stored only after all rows are collected, so a row that fails its check
 * leaves the existing packs untouched. The bitmaps bypass the packs and are encoded by BmpFile,
 * and every file reaches the disk through WriteNativeFile.
 */
#include "tools/skingen/SkinWriter.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "engine/ImageRecord.h"
#include "engine/PpsCodec.h"
#include "engine/QoPackWriter.h"
#include "platform/NativePath.h"
#include "tools/skingen/Palette.h"
#include "tools/skingen/Shapes.h"
#include "tools/skingen/SoundSynth.h"
#include "tools/skingen/TextArt.h"

namespace skingen {

namespace {

// Animated pictures play at this pace unless their painter says otherwise.
constexpr uint32_t kFrameDelayMs = 120;

// Decides by painter and not by frame count, because a button also has several frames but they are
// states, not motion. An animated painter has to be listed here to get kFrameDelayMs; WriteSkins
// gives the others 100.
bool IsAnimation(const PictureSpec& spec) {
    return spec.paint == PaintPrompt || spec.paint == PaintBomb || spec.paint == PaintRocket ||
           spec.paint == PaintFace || spec.paint == PaintBanner || spec.paint == PaintShovel ||
           spec.paint == PaintIcon;
}

// Accepts both separators, as pack paths use the backslash: "skins\common.qor" gives "common.qor".
// A path without a separator comes back whole.
std::string FileTitle(const std::string& packPath) {
    const size_t slash = packPath.find_last_of("\\/");
    return slash == std::string::npos ? packPath : packPath.substr(slash + 1);
}

// Appends the low `bytes` bytes of v, lowest first, so 54 in 4 bytes becomes 36 00 00 00 in hex.
// Higher bytes are dropped.
void PutLittle(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

bool WriteNativeFile(const std::string& gbkPath, const std::vector<uint8_t>& bytes,
                     std::string& error) {
    // Pack names are GBK; on the disk they are UTF-8, as the readers resolve them.
    const std::string path = plat::ResolveNativePath(gbkPath);
    // Written beside and renamed over the old file: a program or test that
    // reads the skin while a build draws it again (every build that links
    // skingen anew does) reads the old file or the new one, never a
    // truncated one.
    const std::string part = path + ".part" + std::to_string(::getpid());
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a write that fails late, on a full disk for instance, shows
    // in the stream state tested next. Without it a short file could be renamed into place.
    out.close();
    std::error_code renamed;
    if (out) {
        std::filesystem::rename(part, path, renamed);
    }
    // Either failure removes the part file, so none is left beside the skin. Its own error is
    // ignored because the write has already failed.
    if (!out || renamed) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        error = "cannot write " + gbkPath;
        return false;
    }
    return true;
}

namespace {

// The wait dialog's background: a small felt board.
Canvas WaitDialogBackground() {
    Canvas c(310, 72);
    c.Fill(shape::RoundRect(0, 0, 310, 72, 0),
           [](float, float y) { return Mix(Hex(0x2A6B43), Hex(0x123820), y / 72.0f); });
    // The half-pixel insets put the centre of the line on pixel centres, so the edge isn't spread
    // evenly over two rows.
    c.Stroke(shape::RoundRect(0.5f, 0.5f, 309.5f, 71.5f, 0), 1.5f, palette::kPanelEdge);
    c.Stroke(shape::RoundRect(3.5f, 3.5f, 306.5f, 68.5f, 0), 1.0f, Hex(0xE9C46A, 0.35f));
    return c;
}

// The close button of the web dialog: normal, selected, focused and
// disabled side by side.
Canvas ChargeCloseStrip() {
    const PictureSpec close{Pack::Common, "btnChargeClose", PaintButton, 24, 22, 4, "×", 0xC8343A};
    const Frames frames = PaintButton(close);
    Canvas strip(4 * close.width, close.height);
    strip.Clear(Hex(0x14361F));
    // The same colour is the BmpFile background in WriteSkins, so soft button edges blend into one
    // felt tone.
    const int order[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i)
        strip.Draw(frames[size_t(order[i])], i * close.width, 0);
    return strip;
}

// The web dialog's frame: a title band of 22 pixels over the page
// (454 x 400) and thin borders.
Canvas ChargeFrame() {
    Canvas c(462, 416);
    c.Clear(Hex(0x14361F));
    c.Fill(shape::RoundRect(0, 0, 462, 22, 0),
           [](float, float y) { return Mix(Hex(0x3C7E52), Hex(0x1C4A2C), y / 22.0f); });
    c.Stroke(shape::RoundRect(0.5f, 0.5f, 461.5f, 415.5f, 0), 1.5f, palette::kPanelEdge);
    return c;
}

}  // namespace

// Holds a painter to its table row. A mismatch throws, and WriteSkins doesn't catch it, so a wrong
// count or size ends the run instead of returning false.
Frames RenderPicture(const PictureSpec& spec) {
    Frames frames = spec.paint(spec);
    if (int(frames.size()) != spec.frames) {
        throw std::runtime_error(std::string("wrong frame count for ") + spec.name);
    }
    for (const Canvas& f : frames) {
        if (f.Width() != spec.width || f.Height() != spec.height) {
            throw std::runtime_error(std::string("wrong frame size for ") + spec.name);
        }
    }
    return frames;
}

// Needs at least one frame, all of equal size, which RenderPicture checks for table rows. The
// record's height is that of one frame while its pixel block holds them all: four frames of 24 x
// 22 at 4 bytes a pixel make 8448 bytes.
std::vector<uint8_t> EncodePicture(const Frames& frames, uint32_t delayMs) {
    const Canvas& first = frames.front();
    std::vector<uint8_t> pixels;
    for (const Canvas& f : frames) {
        pixels.insert(pixels.end(), f.Bytes().begin(), f.Bytes().end());
    }
    std::vector<uint32_t> delays(frames.size(), delayMs);
    Lumarex::ImageRecord record;
    record.width = uint16_t(first.Width());
    record.height = uint16_t(first.Height());
    record.pixels = pixels.data();
    record.pixelBytes = uint32_t(pixels.size());
    record.transparent = int32_t(kColourKey);
    record.frameCount = uint16_t(frames.size());
    record.flags = Lumarex::IMAGE_FLAG_TRANSPARENT | Lumarex::IMAGE_FLAG_ALPHA;
    // A single picture carries no delay block, so delayMs has no effect on it.
    if (frames.size() > 1) {
        record.flags |= Lumarex::IMAGE_FLAG_DELAYS;
        record.frameDelays = delays.data();
    }
    // The record only lends its blocks to the encoder.
    return Lumarex::EncodePpsImage(record, nullptr, Lumarex::PPS_TYPE_BEST_OF);
}

std::vector<uint8_t> BmpFile(const Canvas& canvas, const Rgba& background) {
    const uint32_t w = uint32_t(canvas.Width()), h = uint32_t(canvas.Height());
    // BMP rows are padded to a multiple of 4 bytes. A width of 310 needs 930 bytes and gets 932; a
    // width of 96 needs 288 and gets no padding.
    const uint32_t rowBytes = (w * 3 + 3) & ~3u;
    std::vector<uint8_t> b = {'B', 'M'};
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header. The
    // order and width of these fields are fixed by the format.
    PutLittle(b, 54 + rowBytes * h, 4);
    PutLittle(b, 0, 4);
    PutLittle(b, 54, 4);
    PutLittle(b, 40, 4);
    PutLittle(b, w, 4);
    PutLittle(b, h, 4);
    PutLittle(b, 1, 2);
    PutLittle(b, 24, 2);
    PutLittle(b, 0, 4);
    PutLittle(b, rowBytes * h, 4);
    PutLittle(b, 2835, 4);
    PutLittle(b, 2835, 4);
    PutLittle(b, 0, 4);
    PutLittle(b, 0, 4);
    // A positive height means the bottom row comes first. The test runs before the decrement, so
    // the unsigned counter visits h - 1 down to 0 and stops without wrapping.
    for (uint32_t row = h; row-- > 0;) {
        for (uint32_t x = 0; x < w; ++x) {
            const Rgba c = canvas.Get(int(x), int(row));
            // 24-bit pixels have no alpha, so it is used up here: a fully transparent pixel
            // becomes the background. The bytes then follow in blue, green, red order.
            const Rgba m = Mix(background, Rgba{c.r, c.g, c.b, 1}, c.a);
            b.push_back(uint8_t(std::lround(m.b * 255)));
            b.push_back(uint8_t(std::lround(m.g * 255)));
            b.push_back(uint8_t(std::lround(m.r * 255)));
        }
        for (uint32_t pad = w * 3; pad < rowBytes; ++pad)
            b.push_back(0);
    }
    return b;
}

// CommDlgBK must name the bitmap that WriteSkins stores under skins/. The colours repeat drawn
// ones in decimal: 20 54 31 is the felt 0x14361F and 233 196 106 is the 0xE9C46A of the inner
// border.
std::string SkinIniText() {
    // Colours as "red green blue"; they match the drawn skin.
    return "[BitmapResource]\r\n"
           "CommDlgBK=CommDlgBK.bmp\r\n"
           "\r\n"
           "[CommColors]\r\n"
           "WaitBarfg=233 196 106\r\n"
           "WaitBarbg=20 54 31\r\n"
           "AdvHeader=255 246 216\r\n"
           "AdvText=0 0 0\r\n"
           "AdvBk=225 241 229\r\n"
           "AdvGrid=216 230 217\r\n"
           "PlayerViewHeader=255 246 216\r\n"
           "PlayerViewText=0 0 0\r\n"
           "TitleText=255 246 216\r\n";
}

// Stops at the first file that fails. Files renamed into place before that stay, so a false return
// can leave new packs next to old ones.
bool WriteSkins(const std::string& programDir, std::string& error) {
    const std::string root = programDir + "/";
    std::error_code failed;
    std::filesystem::create_directories(plat::ResolveNativePath(root + "skins"), failed);
    if (failed) {
        error = "cannot create " + root + "skins: " + failed.message();
        return false;
    }
    std::map<Pack, Lumarex::QoPackWriter> packs;
    // Indexing creates the writer, so each pack is built below even if no row names it.
    for (int p = 0; p < kPackCount; ++p)
        packs[Pack(p)];
    for (const PictureSpec& spec : PictureTable()) {
        const Frames frames = RenderPicture(spec);
        packs[spec.pack].AddFile(std::string(spec.name) + ".pps",
                                 EncodePicture(frames, IsAnimation(spec) ? kFrameDelayMs : 100));
    }
    // The seed follows the row's place in the sound table. A row inserted in the middle shifts the
    // seeds after it, which changes the noise of those sounds and the glide of the voices.
    uint32_t seed = 1;
    for (const SoundSpec& spec : SoundTable()) {
        packs[spec.pack].AddFile(spec.name + ".wav", WaveFile(SynthesizeSound(spec, seed++)));
    }
    packs[kMusicPack].AddFile(std::string(kMusicName) + ".mid", BackgroundMusic());
    const std::string faces = FaceIndexText();
    packs[kFaceIndexPack].AddFile(std::string(kFaceIndexName) + ".txt",
                                  std::vector<uint8_t>(faces.begin(), faces.end()));
    // The map is ordered by enum value, so packs are written in the order of Pack.
    for (auto& [pack, writer] : packs) {
        const std::vector<uint8_t> bytes = writer.Build();
        const std::string path = root + "skins/" + FileTitle(PackPath(pack));
        if (bytes.empty() || !WriteNativeFile(path, bytes, error)) {
            error = "cannot write " + path;
            return false;
        }
    }
    const std::string ini = SkinIniText();
    std::error_code made;
    std::filesystem::create_directories(plat::ResolveNativePath(root + "skins/reswebcharge"), made);
    return !made &&
           WriteNativeFile(root + "skins/reswebcharge/btnChargeClose.bmp",
                           BmpFile(ChargeCloseStrip(), Hex(0x14361F)), error) &&
           WriteNativeFile(root + "skins/reswebcharge/charge_frame.bmp",
                           BmpFile(ChargeFrame(), Hex(0x14361F)), error) &&
           WriteNativeFile(root + "skins/skin.ini", std::vector<uint8_t>(ini.begin(), ini.end()),
                           error) &&
           WriteNativeFile(root + "skins/CommDlgBK.bmp",
                           BmpFile(WaitDialogBackground(), Hex(0x14361F)), error);
}

}  // namespace skingen
