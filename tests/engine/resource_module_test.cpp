/*
 * Exercises the resource store from pack writing to lookup. QoPackWriter builds packs in a
 * temporary folder or in memory, ResourceModule registers their entries beside loose files and
 * memory blocks, and bytes are then fetched by the hash of the class name, so bg.png is asked for
 * as bg.imge. The tests fix which source wins when names collide, when file handles close, and
 * that a damaged pack registers nothing. The last ones use the pack readers and the writer
 * directly, down to byte offsets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "comm/LittleEndian.h"
#include "engine/QoFile.h"
#include "engine/QoPackWriter.h"
#include "engine/ResourceModule.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

using namespace Lumarex;
using Bytes = std::vector<uint8_t>;
using testing_support::TempDir;

// Copies the characters without a terminator, so entry lengths equal the string lengths.
Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

ResourceKey Key(const char* name) {
    return HashNameTriple(name);
}

std::string DataOf(ResourceModule& m, const char* name) {
    const ResourceEntry* e = m.LoadData(Key(name));
    if (e == nullptr) {
        return "<none>";
    }
    EXPECT_EQ(e->data[e->length], 0) << "blocks end in a 0 byte";
    return std::string(reinterpret_cast<const char*>(e->data.get()), e->length);
}

class ResourceModuleTest : public testing::Test {
protected:
    void SetUp() override { plat::SetProgramFolder(dir.path()); }
    void TearDown() override { plat::SetProgramFolder(""); }

    // Writes the (file name, bytes) pairs as a pack in the temporary folder and returns its full
    // path, ready for LoadPack.
    std::string Pack(const std::string& file,
                     const std::vector<std::pair<std::string, std::string>>& items) {
        QoPackWriter w;
        for (const auto& [name, bytes] : items) {
            w.AddFile(name, B(bytes));
        }
        EXPECT_TRUE(w.Save(dir.File(file)));
        return dir.File(file);
    }

    TempDir dir;
    ResourceModule module;
};

TEST_F(ResourceModuleTest, PackEntriesLoadTheirBytesOnDemand) {
    const std::string path =
        Pack("skin.qor", {{"bg.png", "BG-BYTES"}, {"hit.wav", "RIFF"}, {"empty.txt", ""}});
    EXPECT_EQ(module.LoadPack(path.c_str()), 3u);
    EXPECT_EQ(module.OpenFileCount(), 1u) << "all entries share one handle";

    ResourceEntry* e = module.LoadData(Key("bg.imge"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flags, kResourceEntry | kResourceInPack);
    // The entry remembers both extensions: extKey is the one the file had, classKey the one its
    // resource name ends in.
    EXPECT_EQ(e->extKey, HashNameRS(".png"));
    EXPECT_EQ(e->classKey, HashNameRS(".imge"));
    EXPECT_EQ(DataOf(module, "bg.imge"), "BG-BYTES");
    EXPECT_EQ(DataOf(module, "hit.sound"), "RIFF");
    EXPECT_EQ(DataOf(module, "empty.text"), "");
    EXPECT_EQ(module.GetData(Key("none.imge")), nullptr);
    // Entries are registered under the class name alone, so the original file name finds nothing.
    EXPECT_FALSE(module.Exists(Key("bg.png")));
}

// LoadPack skips a key that is already registered, while AddFile overwrites it. The loose file
// therefore wins in either order, and the flags of the replaced entry change from in-pack to
// owning its file.
TEST_F(ResourceModuleTest, LooseFileBeforeAPackKeepsItsPlaceAndAfterItReplaces) {
    dir.Write("bg.png", "LOOSE");
    const std::string pack = Pack("skin.qor", {{"bg.png", "PACKED"}});

    ResourceModule first;
    EXPECT_FALSE(first.AddFile(dir.File("bg.png").c_str()).IsZero());
    first.LoadPack(pack.c_str());
    EXPECT_EQ(DataOf(first, "bg.imge"), "LOOSE");

    ResourceModule second;
    second.LoadPack(pack.c_str());
    second.AddFile(dir.File("bg.png").c_str());
    EXPECT_EQ(DataOf(second, "bg.imge"), "LOOSE");
    EXPECT_EQ(second.LoadData(Key("bg.imge"))->flags, kResourceEntry | kResourceOwnsFile);
}

// Titles keep their case, so bg.PNG and BG.png become two resources. This needs a case-sensitive
// file system; elsewhere the second write would land in the first file.
TEST_F(ResourceModuleTest, LooseFilesAreNamedByTitleAndLowerCasedExtension) {
    dir.Write("bg.PNG", "a");
    dir.Write("BG.png", "b");
    dir.Write("data.xyz", "c");
    dir.Write("zero.png", "");
    EXPECT_EQ(module.AddFile(dir.File("bg.PNG").c_str()), Key("bg.imge"));
    EXPECT_EQ(module.AddFile(dir.File("BG.png").c_str()), Key("BG.imge"));
    EXPECT_EQ(module.AddFile(dir.File("data.xyz").c_str()), Key("data.xyz"));
    module.AddFile(dir.File("zero.png").c_str());
    EXPECT_EQ(DataOf(module, "bg.imge"), "a");
    EXPECT_EQ(DataOf(module, "BG.imge"), "b");
    EXPECT_EQ(module.LoadData(Key("data.xyz"))->classKey, HashNameRS(".xyz"));
    // An empty file still gets a block, one holding just the closing 0 byte, so its data can be
    // read without a null check.
    const ResourceEntry* zero = module.LoadData(Key("zero.imge"));
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->length, 0u);
    EXPECT_EQ(zero->data[0], 0);
    // A file that cannot be found answers an all-zero key and registers nothing.
    EXPECT_TRUE(module.AddFile(dir.File("missing.png").c_str()).IsZero());
    EXPECT_FALSE(module.Exists(Key("missing.imge")));
}

TEST_F(ResourceModuleTest, AliasNamesTheResource) {
    dir.Write("card_01.png", "x");
    EXPECT_EQ(module.AddFile(dir.File("card_01.png").c_str(), "ace"), Key("ace.imge"));
    EXPECT_FALSE(module.Exists(Key("card_01.imge")));
}

// Paths come in as GBK with either slash while the disk holds UTF-8 names, so the path is
// converted for opening but the key is hashed from the GBK bytes.
TEST_F(ResourceModuleTest, GbkNamesFindUtf8FilesAndCaseIsAFallback) {
    std::filesystem::create_directory(dir.File("Skins"));
    dir.Write("Skins/\xE7\x89\x8C\xE8\x83\x8C.png", "GBK");  // "牌背" in UTF-8 on disk
    dir.Write("Skins/Table.PNG", "TABLE");
    const std::string gbk = dir.path() + "\\Skins\\\xC5\xC6\xB1\xB3.png";
    EXPECT_EQ(module.AddFile(gbk.c_str()), Key("\xC5\xC6\xB1\xB3.imge"));
    EXPECT_EQ(DataOf(module, "\xC5\xC6\xB1\xB3.imge"), "GBK");
    const std::string folded = dir.path() + "/skins/table.png";
    // Folder and file both differ in case from the disk. The key follows the path as asked for,
    // table.imge, not the Table.PNG that was found.
    EXPECT_EQ(module.AddFile(folded.c_str()), Key("table.imge"));
    EXPECT_EQ(DataOf(module, "table.imge"), "TABLE");
}

// Names read from disk are turned into GBK before hashing, so they match keys made from GBK paths.
// Subfolders are not entered: res/sub/c.png is neither counted nor registered. A missing folder
// counts 0.
TEST_F(ResourceModuleTest, DirectoryRegistersItsFilesUnderTheirGbkNames) {
    std::filesystem::create_directory(dir.File("res"));
    std::filesystem::create_directory(dir.File("res/sub"));
    dir.Write("res/\xE7\x89\x8C\xE8\x83\x8C.png", "1");
    dir.Write("res/b.wav", "2");
    dir.Write("res/sub/c.png", "3");
    EXPECT_EQ(module.LoadDirectory(dir.File("res").c_str()), 2u);
    EXPECT_EQ(DataOf(module, "\xC5\xC6\xB1\xB3.imge"), "1");
    EXPECT_EQ(DataOf(module, "b.sound"), "2");
    EXPECT_FALSE(module.Exists(Key("c.imge")));
    EXPECT_EQ(module.LoadDirectory(dir.File("nowhere").c_str()), 0u);
}

// A loose file holds one handle per entry and a pack one handle for all its entries. Freeing
// b.imge drops the pack's last entry, yet the count stays at 1 because the handle belongs to the
// pack.
TEST_F(ResourceModuleTest, FreeingALooseFileClosesItsHandleButAPackKeepsItsOwn) {
    dir.Write("a.png", "A");
    module.AddFile(dir.File("a.png").c_str());
    module.LoadPack(Pack("p.qor", {{"b.png", "B"}}).c_str());
    EXPECT_EQ(module.OpenFileCount(), 2u);
    module.FreeByPath(dir.File("a.png").c_str());
    EXPECT_FALSE(module.Exists(Key("a.imge")));
    EXPECT_EQ(module.OpenFileCount(), 1u);
    module.FreeData(Key("b.imge"));
    EXPECT_EQ(module.OpenFileCount(), 1u);
    module.FreeData(Key("never.imge"));  // nothing to do
    EXPECT_EQ(module.EntryCount(), 0u);
}

// Adding the same path twice must not leave two handles open for one entry.
TEST_F(ResourceModuleTest, AReplacedLooseFileClosesTheOldHandle) {
    dir.Write("a.png", "A");
    module.AddFile(dir.File("a.png").c_str());
    module.AddFile(dir.File("a.png").c_str());
    EXPECT_EQ(module.OpenFileCount(), 1u);
    EXPECT_EQ(module.EntryCount(), 1u);
}

// Unload gives up the files, not the loaded blocks. b.imge was read beforehand and survives;
// a.imge was registered but never read, so its bytes are out of reach.
TEST_F(ResourceModuleTest, UnloadClosesEveryHandle) {
    dir.Write("a.png", "A");
    module.AddFile(dir.File("a.png").c_str());
    module.LoadPack(Pack("p.qor", {{"b.png", "B"}}).c_str());
    EXPECT_EQ(DataOf(module, "b.imge"), "B");
    EXPECT_EQ(module.Unload(), 1);
    EXPECT_EQ(module.OpenFileCount(), 0u);
    EXPECT_EQ(DataOf(module, "b.imge"), "B") << "bytes loaded before stay";
    EXPECT_EQ(module.GetData(Key("a.imge")), nullptr) << "nothing left to read from";
}

TEST_F(ResourceModuleTest, MemoryBlocksAndMemoryPacksAreCopied) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[3]{'m', 'e', 'm'});
    // The block is handed over with its unique_ptr, so the caller must not use it afterwards.
    EXPECT_EQ(module.AddMemory("face.png", std::move(block), 3), Key("face.imge"));
    EXPECT_EQ(DataOf(module, "face.imge"), "mem");
    EXPECT_EQ(module.LoadData(Key("face.imge"))->extKey, HashNameRS(".png"));

    QoPackWriter w;
    w.AddFile("x.png", B("XX"));
    w.AddFile("face.png", B("other"));
    Bytes pack = w.Build();
    // The answer counts the pack's entries, not the newly registered ones: face.png counts here
    // although the existing face.imge is kept.
    EXPECT_EQ(module.LoadMemPack(pack.data(), pack.size()), 2u);
    // Wiping the caller's buffer before the first read shows that the module does not depend on it
    // after loading.
    std::fill(pack.begin(), pack.end(), 0);
    EXPECT_EQ(DataOf(module, "x.imge"), "XX");
    EXPECT_EQ(DataOf(module, "face.imge"), "mem") << "the earlier resource stays";
    EXPECT_EQ(module.LoadData(Key("x.imge"))->flags, kResourceEntry | kResourceInPack);
}

// Pointers travel through MessageData, and the third argument carries the size for a memory pack.
// Loading a file answers 0 even on success, so that result cannot be used as a count.
TEST_F(ResourceModuleTest, MessagesAnswerTheirCounts) {
    dir.Write("a.png", "A");
    const std::string pack = Pack("p.qor", {{"b.png", "B"}, {"c.png", "C"}});
    EXPECT_EQ(module.OnMessage(LUMAREX_MSG_LOAD_FILE, MessageData(dir.File("a.png").c_str()), 0),
              0);
    EXPECT_TRUE(module.Exists(Key("a.imge")));
    EXPECT_EQ(module.OnMessage(LUMAREX_MSG_LOAD_PACK, MessageData(pack.c_str()), 0), 2);
    // The folder holds a.png and p.qor, hence 2: the pack is counted as an ordinary file, and
    // a.png counts again although it is already registered.
    EXPECT_EQ(module.OnMessage(LUMAREX_MSG_LOAD_DIRECTORY, MessageData(dir.path().c_str()), 0), 2);
    const Bytes block = QoPackWriter().Build();
    EXPECT_EQ(module.OnMessage(LUMAREX_MSG_LOAD_MEM_PACK, MessageData(block.data()),
                               uint32_t(block.size())),
              0);
    // An unknown message is answered with OK, not with an error.
    EXPECT_EQ(module.OnMessage(4242, 0, 0), LUMAREX_RETURN_OK);
    EXPECT_EQ(module.GetId(), 1001);
    EXPECT_STREQ(module.GetName(), "ResourceModule");
}

// ---- damaged packs ----

Bytes GoodPack() {
    QoPackWriter w;
    w.AddFile("a.png", B("AAAA"));
    w.AddFile("b.png", B("BB"));
    return w.Build();
}

// One way to spoil a good pack; apply edits the bytes in place and may shorten them.
struct Damage {
    const char* what;
    void (*apply)(Bytes&);
};

// Within a table entry, offset 12 holds the data position and 16 the length. In the wrapping case,
// position 0xFFFFFFFF plus length 2 is 1 in 32 bits, which would pass as inside the pack, so the
// bounds check must not wrap.
const Damage kDamages[] = {
    {"counts disagree", [](Bytes& p) { WriteU32Le(&p[kQoCountOffset], 1); }},
    {"more entries than stored", [](Bytes& p) { WriteU32Le(&p[kQoCountOffset], 3); }},
    {"table past the end",
     [](Bytes& p) {
         // Both counts are set alike, so comparing them finds nothing wrong and the table size
         // itself has to be checked.
         WriteU32Le(&p[kQoCountOffset], 1000);
         WriteU32Le(&p[kQoStoredOffset], 1000);
     }},
    {"huge count",
     [](Bytes& p) {
         // At this count, multiplying by the entry size overflows 32 bits and could make the table
         // look small enough to fit.
         WriteU32Le(&p[kQoCountOffset], 0xFFFFFFFFu);
         WriteU32Le(&p[kQoStoredOffset], 0xFFFFFFFFu);
     }},
    {"second entry's bytes past the end",
     [](Bytes& p) { WriteU32Le(&p[kQoHeaderBytes + kQoEntryBytes + 16], 100); }},
    {"offset wraps",
     [](Bytes& p) { WriteU32Le(&p[kQoHeaderBytes + kQoEntryBytes + 12], 0xFFFFFFFFu); }},
    {"cut inside the header", [](Bytes& p) { p.resize(150); }},
    {"cut inside the table", [](Bytes& p) { p.resize(kQoHeaderBytes + 40); }},
    {"cut inside the data", [](Bytes& p) { p.pop_back(); }},
    {"empty", [](Bytes& p) { p.clear(); }},
};

// Each case goes through the file and the memory loader with a fresh module, so entries left by
// one case cannot hide in the next. A refused pack must leave no entry and no open handle, even
// when its first entry is intact.
TEST_F(ResourceModuleTest, DamagedPacksAreRefusedWholeAndLogged) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        Bytes pack = GoodPack();
        d.apply(pack);
        dir.Write("bad.qor", std::string(pack.begin(), pack.end()));
        ResourceModule m;
        EXPECT_EQ(m.LoadPack(dir.File("bad.qor").c_str()), 0u);
        EXPECT_EQ(m.LoadMemPack(pack.empty() ? nullptr : pack.data(), pack.size()), 0u);
        EXPECT_EQ(m.EntryCount(), 0u);
        EXPECT_EQ(m.OpenFileCount(), 0u);
    }
    // The log gathers the lines of every case, so it is read once after the loop.
    const std::string log = dir.Read("GameRun.log");
    EXPECT_NE(log.find("\xD7\xCA\xD4\xB4\xB0\xFC"), std::string::npos);  // "资源包"
    EXPECT_NE(log.find("entry counts disagree"), std::string::npos);
    EXPECT_NE(log.find("reaches past the pack's end"), std::string::npos);
}

TEST_F(ResourceModuleTest, MissingPackIsRefused) {
    EXPECT_EQ(module.LoadPack(dir.File("none.qor").c_str()), 0u);
    EXPECT_NE(dir.Read("GameRun.log").find("cannot be opened"), std::string::npos);
}

// A size that differs from the entry's length is refused, as 3 is for the 4 bytes of AAAA, and so
// is index 2 in a pack of two. The file and memory readers follow the same rule.
TEST(QoFileTest, ReadEntryTakesABufferExactlyAsLongAsTheEntry) {
    const Bytes pack = GoodPack();
    CQoMemFile mem(pack.data(), pack.size());
    ASSERT_TRUE(mem.IsOpen());
    uint8_t buffer[4] = {};
    EXPECT_EQ(mem.ReadEntry(0, buffer, 3), 0);
    EXPECT_EQ(mem.ReadEntry(0, buffer, 4), 1);
    EXPECT_EQ(std::string(buffer, buffer + 4), "AAAA");
    EXPECT_EQ(mem.ReadEntry(2, buffer, 4), 0);

    TempDir dir;
    dir.Write("p.qor", std::string(pack.begin(), pack.end()));
    CQoFile file(dir.File("p.qor").c_str());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.ReadEntry(1, buffer, 1), 0);
    EXPECT_EQ(file.ReadEntry(1, buffer, 2), 1);
    EXPECT_EQ(std::string(buffer, buffer + 2), "BB");
    const std::unique_ptr<uint8_t[]> data = file.LoadEntryData(0);
    ASSERT_NE(data, nullptr);
    // Five bytes are compared, so the 0 byte that LoadEntryData puts after the four data bytes is
    // checked too.
    EXPECT_EQ(std::memcmp(data.get(), "AAAA", 5), 0);
}

// First stands on entry 0, and Next answers 1 while it can move on and 0 at the end. Given an
// extension key it skips other entries, so from a.png it passes b.wav and stops at c.png. The
// filter compares the original extension, not the class.
TEST(QoFileTest, IterationVisitsEveryEntryOrOneExtension) {
    QoPackWriter w;
    w.AddFile("a.png", B("1"));
    w.AddFile("b.wav", B("2"));
    w.AddFile("c.png", B("3"));
    const Bytes pack = w.Build();
    CQoMemFile mem(pack.data(), pack.size());
    ASSERT_EQ(mem.Count(), 3u);
    mem.First();
    EXPECT_EQ(mem.GetEntry().key, HashNameTriple("a.imge"));
    EXPECT_EQ(mem.Next(), 1);
    EXPECT_EQ(mem.GetEntry().key, HashNameTriple("b.sound"));
    EXPECT_EQ(mem.Next(), 1);
    EXPECT_EQ(mem.Next(), 0);
    mem.First();
    EXPECT_EQ(mem.Next(HashNameRS(".png")), 1);
    EXPECT_EQ(mem.GetEntry().key, HashNameTriple("c.imge"));
    EXPECT_EQ(mem.GetEntry().extKey, HashNameRS(".png"));
}

TEST(QoFileTest, WriterLaysOutHeaderTableAndData) {
    QoPackWriter w;
    w.AddFile("a.png", B("xyz"));
    const Bytes pack = w.Build();
    // The pack is header, table and data with no padding, so one 3-byte file adds one table entry
    // and 3 bytes.
    ASSERT_EQ(pack.size(), kQoHeaderBytes + kQoEntryBytes + 3);
    // The entry count is stored twice, and the loader refuses a pack whose two values differ.
    EXPECT_EQ(ReadU32Le(&pack[100]), 1u);
    EXPECT_EQ(ReadU32Le(&pack[104]), 1u);
    const uint8_t* e = &pack[kQoHeaderBytes];
    const ResourceKey k = HashNameTriple("a.imge");
    EXPECT_EQ(ReadU32Le(e), k.rs);
    EXPECT_EQ(ReadU32Le(e + 4), k.js);
    EXPECT_EQ(ReadU32Le(e + 8), k.h31);
    // Data positions are measured from the start of the pack, not from the end of the table.
    EXPECT_EQ(ReadU32Le(e + 12), kQoHeaderBytes + kQoEntryBytes);
    EXPECT_EQ(ReadU32Le(e + 16), 3u);
    EXPECT_EQ(ReadU32Le(e + 20), HashNameRS(".png"));
    EXPECT_EQ(std::string(pack.end() - 3, pack.end()), "xyz");
}

}  // namespace
