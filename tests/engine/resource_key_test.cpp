/*
 * Checks the path from a file name to a resource key. The title is kept, the extension is lowered
 * and swapped for a class extension such as .imge, and the resulting name is hashed three ways
 * into a ResourceKey. Packs store these keys, so a changed hash would no longer match packs
 * already written.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ResourceKey.h"

namespace {

using namespace Lumarex;

// Key members stand in the order rs, js, h31; rs alone is what HashNameRS returns.
struct HashCase {
    const char* name;
    ResourceKey key;
};

// Vectors worked out from the three formulas by hand-checked arithmetic; the
// GBK name's bytes are high (signed negative in two of the hashes).
const HashCase kHashes[] = {
    {"", {0x0, 0x4E67C6A7, 0x0}},
    {"a", {0x61, 0x2EF5004D, 0x61}},
    {"bg.imge", {0x0B0A4701, 0x5F48FF99, 0xF29F710B}},
    {"Back.imge", {0x14ECC20D, 0x076314DC, 0xC44FAD89}},
    {"\xC5\xC6\xB1\xB3.imge", {0x5925C8A5, 0x53D78619, 0x382E298D}},
    {"data.xyz", {0x159B563F, 0x67B4BB43, 0x6A91C555}},
};

TEST(ResourceKeyTest, HashesMatchTheirVectors) {
    for (const HashCase& c : kHashes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HashNameTriple(c.name), c.key);
        EXPECT_EQ(HashNameRS(c.name), c.key.rs);
    }
    EXPECT_EQ(HashNameRS(".png"), 0x702F88E7u);
    EXPECT_EQ(HashNameRS(".imge"), 0x53485754u);
}

TEST(ResourceKeyTest, KeysOrderByRsThenJsThenH31Unsigned) {
    EXPECT_LT((ResourceKey{1, 9, 9}), (ResourceKey{2, 0, 0}));
    EXPECT_LT((ResourceKey{1, 1, 9}), (ResourceKey{1, 2, 0}));
    // In a signed comparison 0x80000000 would be negative and sort before 1.
    EXPECT_LT((ResourceKey{1, 1, 1}), (ResourceKey{1, 1, 0x80000000u}));
    EXPECT_FALSE((ResourceKey{1, 1, 1}) < (ResourceKey{1, 1, 1}));
}

// A null alias takes the title from the path; otherwise the alias replaces the title and the path
// still supplies the extension.
struct NameCase {
    const char* path;
    const char* alias;
    const char* name;
};

TEST(ResourceKeyTest, ResourceNamesLowerOnlyTheExtension) {
    const NameCase cases[] = {
        {"skins/bg.PNG", nullptr, "bg.imge"},
        {"skins\\BG.png", nullptr, "BG.imge"},
        {"Back.png", nullptr, "Back.imge"},
        {"data.xyz", nullptr, "data.xyz"},
        {"hit.WAV", nullptr, "hit.sound"},
        {"tune.sound", nullptr, "tune.sound"},
        {"readme.txt", nullptr, "readme.text"},
        {"game.qoi", nullptr, "game.ini"},
        {"play.lua", nullptr, "play.script"},
        {"page.aspx", nullptr, "page.http"},
        {"clip.rmvb", nullptr, "clip.vedio"},
        {"a/b/card.png", "face", "face.imge"},
        {"\xC5\xC6\xB1\xB3.Jpeg", nullptr, "\xC5\xC6\xB1\xB3.imge"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ResourceNameOf(c.path, c.alias), c.name);
    }
}

// The title is extended in place. The result is 1 when a class extension was appended and 0 when
// the given one was; nothing is lowered here, so .PNG finds no class.
TEST(ResourceKeyTest, ClassExtensionAnswersWhetherAClassWasAppended) {
    std::string title = "bg";
    EXPECT_EQ(GetResourceClassExt(title, ".png"), 1);
    EXPECT_EQ(title, "bg.imge");
    title = "data";
    EXPECT_EQ(GetResourceClassExt(title, ".xyz"), 0);
    EXPECT_EQ(title, "data.xyz");
    title = "bg";
    EXPECT_EQ(GetResourceClassExt(title, ".PNG"), 0) << "comparisons are exact";
}

// An extension key outside the table comes back unchanged, not as zero.
TEST(ResourceKeyTest, ClassTableGivesClassesAndKeepsOtherKeys) {
    EXPECT_EQ(ResourceClassKey(HashNameRS(".png")), HashNameRS(".imge"));
    EXPECT_EQ(ResourceClassKey(HashNameRS(".wmf")), HashNameRS(".imge"));
    EXPECT_EQ(ResourceClassKey(HashNameRS(".mid")), HashNameRS(".sound"));
    EXPECT_EQ(ResourceClassKey(HashNameRS(".cgi")), HashNameRS(".http"));
    // Text and ini files, and ".sound" files, are outside the class table.
    EXPECT_EQ(ResourceClassKey(HashNameRS(".txt")), HashNameRS(".txt"));
    EXPECT_EQ(ResourceClassKey(HashNameRS(".sound")), HashNameRS(".sound"));
    EXPECT_EQ(ResourceClassKey(HashNameRS(".xyz")), HashNameRS(".xyz"));
}

}  // namespace
