// A test application for the dig-pit protocol layer: the game info, a
// scene and application hooks that record what they are asked, and the
// records the server sends, built word by word.
#pragma once

#include <string>
#include <vector>

#include "game/GameInfoEx.h"
#include "game/GameSceneHooks.h"
#include "qoFrameNT/GameContextFixture.h"

namespace digpit_fixture {

// Turns the calls the protocol layer makes into plain text lines that a test can compare in order.
// Each scene hook appends one line to the scene's log, either a fixed phrase or a name followed by
// a number such as the payload length, while the application keeps a separate log of its own. The
// application also hands out the game info and the scene it holds, so a test sets state there
// before it sends a record. Words builds such records as zero-filled bytes with chosen words set.
class RecordingScene : public DigPitSceneHooks {
public:
    void OnHandStartText() override { calls.push_back("hand start text"); }
    void OnBlackDigStart(const BlackDigState& state) override {
        // For chair 1, a taken dig and value 3 the line reads "black dig start 1 taken 3"; the
        // spaces around the middle word are part of the text a test must match.
        calls.push_back("black dig start " + std::to_string(state.chair) +
                        (state.taken ? " taken " : " declined ") + std::to_string(state.value));
    }
    void OnBlackDigResult(const uint8_t*, size_t length) override {
        Record("black dig result", length);
    }
    void OnAuctionResult(const uint8_t*, size_t length) override {
        Record("auction result", length);
    }
    void OnDoubleResult(const uint8_t*, size_t length) override { Record("double result", length); }
    void OnDoubleFinished(const uint8_t*, size_t length) override {
        Record("double finished", length);
    }
    void ShowGameInfoBox() override { calls.push_back("info box"); }
    void OnDoublePhase() override { calls.push_back("double phase"); }
    void ResetRound() override { calls.push_back("reset round"); }
    void OnEnterTablePlaying() override { calls.push_back("enter playing"); }
    void OnHandOver(const uint8_t*, size_t length) override { Record("hand over", length); }
    void OnQRCode(const uint8_t*, size_t length) override { Record("qr code", length); }
    void OnPlayerStarted(int32_t chair) override {
        calls.push_back("started " + std::to_string(chair));
    }
    void OnPlayerOffline(int32_t userId) override {
        calls.push_back("offline " + std::to_string(userId));
    }
    void OnCardsThrown(const uint8_t* data, size_t length) override {
        Record("thrown", length);
        // Copied, so the bytes outlive the caller's buffer; each throw replaces the last, and only
        // the length goes into the log.
        thrown.assign(data, data + length);
    }
    void OnPlayerPass(const uint8_t*, size_t length) override { Record("pass", length); }
    void OnGameMessage(const uint8_t*, size_t length) override { Record("game message", length); }

    void Record(const char* what, size_t length) {
        calls.push_back(std::string(what) + " " + std::to_string(length));
    }
    std::vector<std::string> calls;
    std::vector<uint8_t> thrown;
};

// Answers queries from its own members and logs the remaining hooks. Its log is apart from
// scene.calls, so the order between an application call and a scene call can't be read from the
// two.
class DigPitApp : public fixture::TestApp, public DigPitAppHooks {
public:
    CGameInfo* GetGameInfo() override { return &info; }
    CardSceneHooks* GetCardScene() override { return &scene; }
    int IsMatch() override { return match; }
    void SetPlayerLeft() override { calls.push_back("player left"); }
    void BringMainWindowToFront() override { calls.push_back("to front"); }
    void RefreshMatchList() override { calls.push_back("match list"); }
    void ApplyGameResult(const uint8_t*, size_t length) override {
        calls.push_back("apply result " + std::to_string(length));
    }
    void ShowTimedMessage(const std::string& text, int32_t seconds, uint32_t style,
                          const std::string& face) override {
        // The four arguments are joined with bars, so one string comparison checks them all: "hi",
        // 5, 2 and "f" give "hi|5|2|f".
        calls.push_back(text + "|" + std::to_string(seconds) + "|" + std::to_string(style) + "|" +
                        face);
    }

    CGameInfoEx info;
    RecordingScene scene;
    int match = 0;
    std::vector<std::string> calls;
};

// `size` zero bytes with the words given at their word indexes.
inline std::vector<uint8_t> Words(size_t size,
                                  std::initializer_list<std::pair<size_t, int32_t>> words) {
    std::vector<uint8_t> bytes(size, 0);
    for (auto [index, value] : words) {
        // Indexes count four-byte words, not bytes: index 3 lands at byte offset 12, so a record
        // needs a size of at least 16 for it.
        fixture::PutI32(bytes, 4 * index, value);
    }
    return bytes;
}

}  // namespace digpit_fixture
