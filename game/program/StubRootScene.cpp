/*
 * Paints a plain felt over the view and writes player and board events to the log in place of
 * showing them. OnAdded creates the plane once, and Layout fits it to the current screen size. The
 * StubGameInfo methods at the end track the started chairs as bits.
 */
#include "game/program/StubRootScene.h"

#include <algorithm>

#include "comm/LittleEndian.h"
#include "comm/Log.h"
#include "engine/PlaneObject.h"
#include "qoFrameNT/GameRecords.h"

int StubRootScene::OnAdded() {
    // The sizes are raised to at least 1 so the plane can be created before the view has a size;
    // Layout then returns early and has to run again once there is one.
    felt_ = CreatePlane(std::max(1, GetScreenWidth()), std::max(1, GetScreenHeight()), 0xFF00FF);
    if (felt_ != nullptr) {
        felt_->SetLayer(0);
        felt_->Show();
    }
    Layout();
    return 1;
}

void StubRootScene::Layout() {
    const int32_t width = GetScreenWidth();
    const int32_t height = GetScreenHeight();
    if (felt_ == nullptr || width <= 0 || height <= 0) {
        return;
    }
    felt_->ResizeCanvas(width, height);
    felt_->ScaleTo(width, height);
    // The plane goes to the middle of the view: 1024 by 768 gives 512, 384.
    felt_->MoveTo(width / 2, height / 2);
    felt_->SetFillColour(kStubFeltColour);
    felt_->Clear();
    felt_->Update();
}

void StubRootScene::OnPlayerEnter(const _tagUSER_DATA& user) {
    WriteLogEntry(JORLOG_SITE(kLogInfo), "player %d at chair %d", user.userId(), user.chairNo());
}

void StubRootScene::OnPlayerLeave(const _tagUSER_DATA& user) {
    WriteLogEntry(JORLOG_SITE(kLogInfo), "player %d left chair %d", user.userId(), user.chairNo());
}

void StubRootScene::ShowExitBoard(const std::string& text, int32_t seconds, uint32_t,
                                  const std::string&) {
    WriteLogEntry(JORLOG_SITE(kLogInfo), "board (%d s): %s", seconds, text.c_str());
}

// Neither event is used, so a confirm board here is never answered.
void StubRootScene::ShowConfirmBoard(const std::string& text, const Lumarex::GameEvent&,
                                     const Lumarex::GameEvent&, int32_t seconds, uint32_t,
                                     const std::string&) {
    WriteLogEntry(JORLOG_SITE(kLogInfo), "confirm board (%d s): %s", seconds, text.c_str());
}

void StubRootScene::ShowSystemBoard(const std::string& text, uint32_t, int32_t) {
    WriteLogEntry(JORLOG_SITE(kLogInfo), "system board: %s", text.c_str());
}

int StubGameInfo::IsChairStarted(int32_t chair) {
    // The range test comes before the shift, which a negative chair would make undefined. Chair 2
    // tests mask 4.
    return chair >= 0 && chair < kMaxPlayers && (startedChairs_ & (1u << chair)) != 0 ? 1 : 0;
}

void StubGameInfo::ResetGameState() {
    status_ = 0;
    currentChair_ = -1;
    startedChairs_ = 0;
}

void StubGameInfo::MarkChairStarted(const uint8_t* data, size_t length) {
    if (data == nullptr || length < 16) {
        return;
    }
    const int32_t chair = ReadI32Le(data + 12);
    // A chair out of range is ignored, leaving the bits as they were.
    if (chair >= 0 && chair < kMaxPlayers) {
        startedChairs_ |= 1u << chair;
    }
}
