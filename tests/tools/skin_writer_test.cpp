// The skin the build draws into the program folder: every pack loads
// through the resource module, every named picture decodes with the frame
// count and size its row gives, the sounds are 16-bit PCM waves and the
// music a MIDI file the player reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "comm/FileUtil.h"
#include "comm/LittleEndian.h"
#include "engine/ImageRecord.h"
#include "engine/MidiFile.h"
#include "engine/PictureDecode.h"
#include "engine/ResourceKey.h"
#include "engine/ResourceModule.h"
#include "platform/AudioLibrary.h"
#include "platform/Ini.h"
#include "support/TempDir.h"
#include "tools/skingen/Preview.h"
#include "tools/skingen/SkinTable.h"
#include "tools/skingen/SkinWriter.h"

namespace {

using namespace Lumarex;
using namespace skingen;

// Everything up to the first backslash is replaced by the skins folder. Without a backslash, find
// gives npos, npos + 1 wraps to 0, and the folder is only put in front.
std::string PackFile(Pack pack) {
    std::string path = PackPath(pack);
    path.replace(0, path.find('\\') + 1, std::string(DIGPIT_TEST_PROGRAM_DIR) + "/skins/");
    return path;
}

// The packs are loaded once for the whole suite into one module that the tests share. They look
// entries up in it and release none of them; the module goes in TearDownTestSuite.
class SkinPacksTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        module_ = new ResourceModule;
        for (int p = 0; p < kPackCount; ++p) {
            // The returned entry count is kept because it is compared only later, in the first
            // test.
            counts_[Pack(p)] = module_->LoadPack(PackFile(Pack(p)).c_str());
        }
    }
    static void TearDownTestSuite() {
        delete module_;
        module_ = nullptr;
    }
    // A name is hashed together with its extension, such as .imge, .sound or .text. Callers assert
    // that the pointer is not null before they read through it.
    static ResourceEntry* Entry(const std::string& name) {
        return module_->LoadData(HashNameTriple(name.c_str()));
    }

    // These are static because SetUpTestSuite runs before a test object exists.
    static ResourceModule* module_;
    static std::map<Pack, uint32_t> counts_;
};
ResourceModule* SkinPacksTest::module_ = nullptr;
std::map<Pack, uint32_t> SkinPacksTest::counts_;

TEST_F(SkinPacksTest, EveryPackLoadsWithOneEntryPerName) {
    // A pack absent from the tables reads as 0 here through operator[], and the check for more
    // than 0 entries then fails it.
    std::map<Pack, uint32_t> expected;
    for (const PictureSpec& spec : PictureTable())
        ++expected[spec.pack];
    for (const SoundSpec& spec : SoundTable())
        ++expected[spec.pack];
    // The music and the face index are not rows of either table, so each is added by hand.
    ++expected[kMusicPack];
    ++expected[kFaceIndexPack];
    for (int p = 0; p < kPackCount; ++p) {
        EXPECT_EQ(counts_[Pack(p)], expected[Pack(p)]) << PackPath(Pack(p));
        EXPECT_GT(counts_[Pack(p)], 0u) << PackPath(Pack(p));
    }
}

// insert reports false for a name already in the set. The extension is part of the name, so a
// picture and a sound may share the rest of it.
TEST_F(SkinPacksTest, NamesAreUnique) {
    std::set<std::string> names;
    for (const PictureSpec& spec : PictureTable()) {
        EXPECT_TRUE(names.insert(std::string(spec.name) + ".imge").second) << spec.name;
    }
    for (const SoundSpec& spec : SoundTable()) {
        EXPECT_TRUE(names.insert(spec.name + ".sound").second) << spec.name;
    }
}

TEST_F(SkinPacksTest, EveryPictureDecodesWithItsFramesAndSize) {
    for (const PictureSpec& spec : PictureTable()) {
        SCOPED_TRACE(spec.name);
        ResourceEntry* entry = Entry(std::string(spec.name) + ".imge");
        ASSERT_NE(entry, nullptr);
        ImageRecord record;
        ASSERT_EQ(DecodeImage(entry->data.get(), entry->length, entry->extKey, record), 1);
        EXPECT_EQ(record.frameCount, spec.frames);
        EXPECT_EQ(record.width, spec.width);
        EXPECT_EQ(record.height, spec.height);
        EXPECT_TRUE(record.flags & IMAGE_FLAG_ALPHA);
        // Delays belong to animations only: a picture of one frame must not carry the flag, and
        // one of several frames must.
        EXPECT_EQ(bool(record.flags & IMAGE_FLAG_DELAYS), spec.frames > 1);
        // Nothing is drawn empty: some pixel shows.
        bool shown = false;
        // Alpha is the last of a pixel's four bytes, so the scan starts at byte 3 and stops at the
        // first value that is not zero.
        for (uint32_t i = 3; i < record.pixelBytes && !shown; i += 4) {
            shown = record.pixels[i] != 0;
        }
        EXPECT_TRUE(shown);
        // A decoded record holds buffers that the caller releases, so each round frees its own
        // before the next begins.
        FreeImageRecordData(record);
    }
}

TEST_F(SkinPacksTest, CardFacesAreOpaqueWithClearCorners) {
    for (const char* name : {"牌正面50x68", "牌正面71x96", "牌正面82x110", "牌正面98x132"}) {
        SCOPED_TRACE(name);
        ResourceEntry* entry = Entry(std::string(name) + ".imge");
        ASSERT_NE(entry, nullptr);
        ImageRecord record;
        ASSERT_EQ(DecodeImage(entry->data.get(), entry->length, entry->extKey, record), 1);
        const uint32_t frameBytes = uint32_t(FrameBytes(record));
        for (int frame = 0; frame < 54; ++frame) {
            // Frames lie one after another in the pixel buffer, so frame 2 starts two frame sizes
            // in.
            const uint8_t* p = record.pixels + size_t(frame) * frameBytes;
            // Rows follow each other without padding. In a picture of 50x68 the centre (25, 34) is
            // pixel 34 * 50 + 25 = 1725, and its alpha is byte 6903.
            auto alpha = [&](int x, int y) { return p[(size_t(y) * record.width + x) * 4 + 3]; };
            EXPECT_EQ(alpha(0, 0), 0) << "rounded corner, frame " << frame;
            EXPECT_EQ(alpha(record.width / 2, record.height / 2), 255) << "frame " << frame;
        }
        FreeImageRecordData(record);
    }
}

TEST_F(SkinPacksTest, DialogSkinsHaveAClearHoleInsideTheirBorder) {
    for (const char* name : {"系统信息框模板", "系统通知框模板"}) {
        SCOPED_TRACE(name);
        ResourceEntry* entry = Entry(std::string(name) + ".imge");
        ASSERT_NE(entry, nullptr);
        ImageRecord record;
        ASSERT_EQ(DecodeImage(entry->data.get(), entry->length, entry->extKey, record), 1);
        // The first frame is the border and the second the content. The test must stop here on
        // another count, since the second frame is read below.
        ASSERT_EQ(record.frameCount, 2);
        auto alpha = [&](int x, int y) {
            return record.pixels[(size_t(y) * record.width + x) * 4 + 3];
        };
        const int cx = record.width / 2;
        // Down the centre column: border (title band), then the hole, then border.
        EXPECT_NE(alpha(cx, 10), 0);
        EXPECT_EQ(alpha(cx, record.height / 2), 0);
        EXPECT_NE(alpha(cx, record.height - 3), 0);
        // The same border is looked for at the left and right edges, halfway down, two pixels in
        // from each side.
        EXPECT_NE(alpha(2, record.height / 2), 0);
        EXPECT_NE(alpha(record.width - 3, record.height / 2), 0);
        // The content frame is opaque.
        const uint8_t* content = record.pixels + FrameBytes(record);
        // This is the same centre pixel that had to be clear in the first frame.
        EXPECT_EQ(content[(size_t(record.height / 2) * record.width + cx) * 4 + 3], 255);
        FreeImageRecordData(record);
    }
}

TEST_F(SkinPacksTest, SoundsAreSixteenBitPcmWaves) {
    for (const SoundSpec& spec : SoundTable()) {
        SCOPED_TRACE(spec.name);
        ResourceEntry* entry = Entry(spec.name + ".sound");
        ASSERT_NE(entry, nullptr);
        // The header takes 44 bytes, and this keeps the reads at fixed offsets below inside the
        // entry.
        ASSERT_GT(entry->length, 44u);
        const uint8_t* w = entry->data.get();
        EXPECT_EQ(std::memcmp(w, "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(w + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(ReadU16Le(w + 20), 1u);   // PCM
        EXPECT_EQ(ReadU16Le(w + 22), 1u);   // mono
        EXPECT_EQ(ReadU16Le(w + 34), 16u);  // bits per sample
        EXPECT_EQ(std::memcmp(w + 36, "data", 4), 0);
        const uint32_t dataBytes = ReadU32Le(w + 40);
        // The samples must fill the rest of the entry exactly, with no further chunk behind them.
        EXPECT_EQ(dataBytes + 44, entry->length);
        int loud = 0;
        // The bound on i + 1 keeps both bytes of a sample inside the entry.
        for (uint32_t i = 44; i + 1 < entry->length; i += 2) {
            // The cast to int16_t restores the sign: 0xFFFF counts as -1, which is quiet, and not
            // as 65535.
            loud += std::abs(int16_t(ReadU16Le(w + i))) > 3000;
        }
        EXPECT_GT(loud, 50) << "audible";
    }
}

TEST_F(SkinPacksTest, SoundsDecodeThroughTheAudioModule) {
    // The program's own audio module, on SDL's dummy output.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    const auto library = plat::AudioLibrary::Open(
        std::string(DIGPIT_TEST_PROGRAM_DIR) + "/" + plat::kAudioModuleFile, why);
    ASSERT_TRUE(library) << why;
    const plat::AudioFunctions& f = library->Functions();
    // init has to succeed before a stream is created, and free follows the last stream. The driver
    // variable is set beforehand, so no sound hardware is needed.
    ASSERT_EQ(f.init(-1, 44100, 0, 0), 1) << library->ErrorText();
    for (const SoundSpec& spec : SoundTable()) {
        ResourceEntry* entry = Entry(spec.name + ".sound");
        ASSERT_NE(entry, nullptr) << spec.name;
        const uint32_t stream = f.streamCreate(entry->data.get(), 0, entry->length, 0);
        // A stream handle of 0 means the sound was not accepted.
        EXPECT_NE(stream, 0u) << spec.name << ": " << library->ErrorText();
        f.streamFree(stream);
    }
    f.free();
    // Later tests in the same process must not inherit the dummy driver.
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(SkinPacksTest, MusicIsAMidiFileThePlayerReads) {
    ResourceEntry* entry = Entry(std::string(kMusicName) + ".sound");
    ASSERT_NE(entry, nullptr);
    MidiFile midi;
    EXPECT_EQ(midi.Open(entry->data.get(), entry->length), MidiFileError::None);
}

TEST_F(SkinPacksTest, FaceIndexNamesFacesWithBothPictures) {
    ResourceEntry* entry = Entry(std::string(kFaceIndexName) + ".text");
    ASSERT_NE(entry, nullptr);
    const std::string index(reinterpret_cast<const char*>(entry->data.get()), entry->length);
    EXPECT_EQ(index, FaceIndexText());
    // The index may only name faces that can be shown, so each code needs its qof and its qofs
    // picture.
    for (const std::string& code : FaceCodes()) {
        EXPECT_NE(index.find(code + "="), std::string::npos) << code;
        EXPECT_NE(Entry("qof" + code + ".imge"), nullptr) << code;
        EXPECT_NE(Entry("qofs" + code + ".imge"), nullptr) << code;
    }
}

TEST(SkinFilesTest, WebDialogBitmapsDecode) {
    const std::string folder = std::string(DIGPIT_TEST_PROGRAM_DIR) + "/skins/reswebcharge/";
    for (const char* name : {"btnChargeClose.bmp", "charge_frame.bmp"}) {
        SCOPED_TRACE(name);
        uint32_t size = 0;
        const auto bytes = ReadWholeFile((folder + name).c_str(), size);
        ASSERT_NE(bytes, nullptr);
        ImageRecord record;
        // These bitmaps are loose files and have no pack entry to supply an extension key, so the
        // hash of ".bmp" is passed in its place.
        ASSERT_EQ(DecodeImage(bytes.get(), size, HashNameRS(".bmp"), record), 1);
        EXPECT_GT(record.width, 0);
        FreeImageRecordData(record);
    }
}

TEST(SkinFilesTest, SkinIniNamesTheBitmapAndTheWaitBarColours) {
    const std::string ini = std::string(DIGPIT_TEST_PROGRAM_DIR) + "/skins/skin.ini";
    EXPECT_EQ(plat::IniReadText("BitmapResource", "CommDlgBK", "", ini), "CommDlgBK.bmp");
    // The fallback is empty, so a missing key cannot pass for a colour.
    EXPECT_NE(plat::IniReadText("CommColors", "WaitBarfg", "", ini), "");
}

// A file drawn again replaces the old one whole: a reader that opened the
// old file (a test or the program while a build draws the skin anew) still
// reads all of it, and nothing but the new file is left in the folder.
TEST(SkinFilesTest, AFileWrittenAgainReplacesTheOldOneWhole) {
    testing_support::TempDir dir;
    const std::string path = dir.File("common.qor");
    std::string error;
    ASSERT_TRUE(WriteNativeFile(path, std::vector<uint8_t>(4096, 'a'), error)) << error;
    // The stream is opened before the second write and read only after it. Had the file been
    // overwritten in place, the stream would meet the new bytes or a shortened file.
    std::ifstream old(path, std::ios::binary);
    ASSERT_TRUE(old.is_open());
    // The second content is shorter, so any remainder of the first would show in the comparison.
    ASSERT_TRUE(WriteNativeFile(path, std::vector<uint8_t>(10, 'b'), error)) << error;
    const std::string oldBytes(std::istreambuf_iterator<char>(old), {});
    EXPECT_EQ(oldBytes, std::string(4096, 'a'));
    EXPECT_EQ(dir.Read("common.qor"), std::string(10, 'b'));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    // A temporary file left behind by either write would raise this count.
    EXPECT_EQ(files, 1u);
}

TEST(SkinFilesTest, AFileThatCannotBeWrittenIsAnError) {
    testing_support::TempDir dir;
    std::string error;
    // The folder is never created, so the write must fail, and the message has to name the path.
    EXPECT_FALSE(WriteNativeFile(dir.File("no-folder/common.qor"), {1, 2, 3}, error));
    EXPECT_NE(error.find("no-folder/common.qor"), std::string::npos) << error;
}

TEST(SkinPreviewTest, PreviewSheetIsAPng) {
    const std::vector<uint8_t> png = PngFile(RenderPreview(800, 600));
    ASSERT_GT(png.size(), 8u);
    // PNG files open with these eight fixed bytes; the size check above keeps the comparison
    // inside the buffer.
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
}

}  // namespace
