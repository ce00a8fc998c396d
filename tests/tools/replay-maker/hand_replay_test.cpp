#include "tools/replay-maker/HandReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comm/LittleEndian.h"
#include "comm/ZlibBuffer.h"
#include "gameframe/ReplayFormat.h"

namespace {

struct Body {
    std::string header;
    std::string bytes;
};

Body Inflate(const std::string& file) {
    const auto* h = reinterpret_cast<const uint8_t*>(file.data());
    uint32_t plain = uint32_t(ReadI32Le(h + 64));
    auto body = ZlibUncompress(plain, file.data() + 108, uint32_t(file.size() - 108));
    if (!body) {
        return {};
    }
    return {file.substr(0, 108), std::string(reinterpret_cast<char*>(body.get()), plain)};
}

}  // namespace

TEST(HandReplayTest, OneSeededHandFromItsStartToItsResultAsChairZeroReceivedIt) {
    HandReplayOptions options;
    options.seed = 7;
    options.msPerStep = 300;
    const std::string file = MakeHandReplay(options);
    ASSERT_GT(file.size(), 108u);
    const Body body = Inflate(file);
    ASSERT_FALSE(body.bytes.empty());
    const std::string whole = body.header + body.bytes;
    const auto* b = reinterpret_cast<const uint8_t*>(whole.data());
    EXPECT_EQ(std::string(whole.data() + 6), "dume");
    EXPECT_EQ(ReadI32Le(b + 68), 1001);  // the recording user
    EXPECT_EQ(ReadI32Le(b + 72), 0);
    EXPECT_EQ(ReadI32Le(b + 108 + 8), 3);  // players
    EXPECT_EQ(std::string(whole.data() + 108 + 216 + 28), "东家");
    // The room is a silver room where bombs beat any unit: option word A
    // says so as the table record's silver flag does.
    EXPECT_EQ(ReadI32Le(b + 108 + 16), 0x4 | 0x8);
    EXPECT_EQ(ReadI32Le(b + 108 + 20), 1);

    const int32_t count = ReadI32Le(b + 52);
    std::vector<uint32_t> ids;
    uint32_t last = 0;
    int32_t at = 108 + 216 + 3 * 192;
    replay::EventView e;
    while (replay::ReadEventAt(b, int32_t(whole.size()), at, e)) {
        EXPECT_GE(e.time, last);
        last = e.time;
        ids.push_back(e.id);
        at += 12 + e.length;
    }
    EXPECT_EQ(at, int32_t(whole.size()));
    ASSERT_EQ(int32_t(ids.size()), count);
    EXPECT_EQ(uint32_t(ReadI32Le(b + 56)), last);
    // The start data before the first throw, the result last.
    const auto start = std::find(ids.begin(), ids.end(), 211040u);
    const auto throw1 = std::find(ids.begin(), ids.end(), 221170u);
    EXPECT_LT(start, throw1);
    EXPECT_NE(throw1, ids.end());
    EXPECT_EQ(ids.back(), 211080u);
    EXPECT_GT(last, 0u);
}

TEST(HandReplayTest, AChairOutsideTheTableMakesNoFile) {
    HandReplayOptions options;
    options.chair = 3;
    EXPECT_TRUE(MakeHandReplay(options).empty());
}

TEST(HandReplayTest, SeedsNearTheTopAreTriedWithoutWrapping) {
    HandReplayOptions options;
    options.msPerStep = 300;
    options.seed = 4294967200u;
    const std::string file = MakeHandReplay(options);
    ASSERT_GT(file.size(), 108u);
    // The same hand as the first seed that settles from there on, never seed 0's.
    options.seed = 0;
    EXPECT_NE(MakeHandReplay(options), file);
}
