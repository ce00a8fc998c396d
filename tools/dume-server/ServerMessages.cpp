/*
 * Reads 32-bit little-endian words out of request bodies and builds the server's records from
 * them. Most builders start from a zeroed vector of the record's full size and put words at fixed
 * offsets, so a field nobody sets goes out as 0. WordAt and PutWord carry the bounds checks for
 * the rest, and no function keeps state between calls.
 */
#include "tools/dume-server/ServerMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "comm/LittleEndian.h"
#include "tools/page-host/LocalPages.h"

std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
    std::vector<uint8_t> bytes(words.size() * 4);
    size_t offset = 0;
    for (int32_t word : words) {
        WriteU32Le(bytes.data() + offset, static_cast<uint32_t>(word));
        offset += 4;
    }
    return bytes;
}

// A word that would run past the end reads as 0, so a caller that must tell a short body from a
// real 0 has to check the size first. Adding 4 to the offset, not taking 4 from the size, keeps
// the test right for bodies under 4 bytes.
int32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    return offset + 4 <= bytes.size() ? ReadI32Le(bytes.data() + offset) : 0;
}

// A word that does not fit is dropped silently; the vector never grows.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    if (offset + 4 <= bytes.size()) {
        WriteU32Le(bytes.data() + offset, static_cast<uint32_t>(value));
    }
}

RequestHead ReadRequestHead(const std::vector<uint8_t>& body) {
    return {WordAt(body, 0), WordAt(body, 4), WordAt(body, 8), WordAt(body, 12)};
}

// On a wrong length `request` stays untouched. The longer body is 108 + 120 + 16 bytes, and the
// last 16 are not read.
bool ReadEnterGame(const std::vector<uint8_t>& body, EnterGameRequest& request) {
    if (body.size() != kEnterGameSize && body.size() != kEnterGameWithBriefSize) {
        return false;
    }
    request.userId = WordAt(body, 0);
    request.userFlags = WordAt(body, 4);
    request.gameId = WordAt(body, 8);
    request.roomId = WordAt(body, 12);
    request.tableNo = WordAt(body, 16);
    request.chairNo = WordAt(body, 20);
    request.lookOn = WordAt(body, 56);
    // The struct may be reused, and an old brief must not pass for this player's.
    request.brief.clear();
    if (body.size() == kEnterGameWithBriefSize) {
        request.brief.assign(body.begin() + kEnterGameSize,
                             body.begin() + kEnterGameSize + kUserBriefSize);
    }
    return true;
}

std::vector<uint8_t> BuildUserBrief(const PlayerBrief& player, const std::vector<uint8_t>& own) {
    std::vector<uint8_t> brief(kUserBriefSize, 0);
    if (own.size() == kUserBriefSize) {
        brief = own;
    } else {
        PutWord(brief, 4, player.userFlags);
        PutWord(brief, 20, player.gender);
        // Copies 31 of the 32 name bytes, to 36-66; byte 67 stays the terminator.
        std::memcpy(brief.data() + 36, player.userName, sizeof player.userName - 1);
        PutWord(brief, 84, player.silver);
        PutWord(brief, 92, player.score);
    }
    brief[36 + 31] = 0;  // a name from the wire may lack its end
    // Id and seat are the caller's even over the client's own brief.
    PutWord(brief, 0, player.userId);
    PutWord(brief, 12, player.tableNo);
    PutWord(brief, 16, player.chairNo);
    return brief;
}

std::vector<uint8_t> BuildWebConfig(const std::string& pagesBase) {
    constexpr size_t kIndexesOffset = 8;
    constexpr size_t kTextOffset = 48;
    // (48 - 8) / 4 = 10 indexes fit before the text.
    constexpr size_t kMaxEntries = (kTextOffset - kIndexesOffset) / 4;
    std::vector<uint8_t> config(kWebConfigSize, 0);
    const std::vector<localpages::ActivityPage>& pages = localpages::ActivityPages();
    const std::string text = localpages::WebConfigText(pagesBase);
    // The text may take 1055 of the 1056 bytes left, which keeps a closing zero. Whatever does not
    // fit yields the all-zero record, never a cut one.
    if (pagesBase.empty() || pages.size() > kMaxEntries ||
        text.size() >= kWebConfigSize - kTextOffset) {
        return config;
    }
    PutWord(config, 4, int32_t(pages.size()));
    for (size_t i = 0; i < pages.size(); ++i) {
        PutWord(config, kIndexesOffset + 4 * i, pages[i].button);
    }
    std::copy(text.begin(), text.end(), config.begin() + kTextOffset);
    return config;
}

std::vector<uint8_t> BuildEnterTableRecord(int32_t roomId, int32_t tableNo, int32_t chair,
                                           bool looker, int32_t players, const bool started[3]) {
    std::vector<uint8_t> record(kEnterTableRecordSize, 0);
    PutWord(record, 0, roomId);
    PutWord(record, 4, tableNo);
    PutWord(record, 8, chair);
    PutWord(record, 12, looker ? 1 : 0);
    PutWord(record, 16, players);
    for (int32_t c = 0; c < 3; ++c) {
        PutWord(record, 20 + 4 * c, started[c] ? 2 : 0);
    }
    return record;
}

std::vector<uint8_t> BuildPlayerLeft(int32_t userId, int32_t chair, int32_t tableNo, bool agreed) {
    std::vector<uint8_t> record(36, 0);
    PutWord(record, 0, userId);
    PutWord(record, 4, chair);
    PutWord(record, 28, tableNo);
    PutWord(record, 32, agreed ? 1 : 0);
    return record;
}

// The 4 is the payload's length in bytes, which makes a 24-byte message.
std::vector<uint8_t> BuildGameMessage(int32_t roomId, int32_t userId, int32_t code,
                                      int32_t payloadWord) {
    return Words({roomId, userId, code, 0, 4, payloadWord});
}
