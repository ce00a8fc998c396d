// An in-process room that drives one dig-pit table: it seats three users,
// deals seeded hands, takes the requests of the chairs (checked by the table),
// plays the chairs it owns as bots through the table's automatic play, plays
// for a chair whose turn ran out, settles each hand and records every
// notification each step produces, as a server would send it.
//
// A step is one request or one bot move; a server process calls the
// request operations for its clients, Step() for the bots and CheckTimeout()
// as its clock goes, and sends what TakeNotifications() returns.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "table/common/dume/GameTable.h"
#include "tools/tableroom/HandLog.h"
#include "tools/tableroom/RoomClock.h"
#include "tools/tableroom/RoomNotifications.h"

struct DumeRoomSettings {
    int32_t roomId = 301;
    int32_t tableNo = 1;
    // Chair user flags: 4 plays for silver, 8 turns on bombs, the black-dig
    // factor and always a doubling phase.
    int32_t userFlags = 0x4 | 0x8;
    int32_t initialScore = 0;
    int32_t initialDeposit = 100000;
    int32_t stakeBase = 1;
    int32_t minimumDeposit = 1000;  // a player below it is topped up again
    int32_t cutMode = 0;
    int32_t cutAmount = 0;
    int32_t feePerHundred = 0;
    int32_t doubleMode = 3;  // 0 none, 1 double, 2 super double, 3 both
    int32_t doubleSeconds = 10;
    int32_t turnSeconds = 0;      // of every turn; 0: the server ini's phase times
    int32_t blackDigFactor = 1;   // the factor of a hand taken blind
    uint32_t recordFlags = 3;     // plain and raw record lines
    int32_t actionDataForm = 0;   // 1 raw action data, else JSON
    bool flushRecords = false;    // append each hand's record to the day's file
    bool injectedClock = true;    // run the tables on a RoomClock
    uint32_t msPerAction = 1000;  // how far the injected clock moves per step
};

class DumeRoom : public TableRoom {
public:
    class User : public TableUser {};

    DumeRoom(const DumeRoomSettings& settings, uint32_t seed);
    ~DumeRoom() override;

    // TableRoom
    int32_t GetUserInfo(int32_t userId, _tagROOM_USER_INFO* info) override;
    void OnTableActions(CTable* table, std::list<_tagTABLE_ACTION>& actions) override;

    CGameTable& Table() { return *table_; }
    const DumeRoomSettings& Settings() const { return settings_; }
    RoomClock* Clock() { return clock_.get(); }
    // Which chairs the room plays (all three unless told otherwise).
    void SetBot(int32_t chair, bool bot);
    bool IsBot(int32_t chair) const;

    // Starts a hand with the next seeded deal: false when the table refuses
    // (the code in *refusal).
    bool StartHand(int32_t* refusal = nullptr);
    bool HandRunning() const { return running_; }
    // One move of the current chair when the room plays it; false when there
    // is nothing for the room to do.
    bool Step();
    // Plays the current chair automatically once its turn has run out.
    bool CheckTimeout();
    // StartHand, then steps until the hand ends (all chairs bots): the log
    // of a settled hand, or null (a refused start leaves its code in
    // *refusal; a hand no chair could own ends unsettled with *refusal 0).
    const HandLog* PlayHand(int32_t* refusal = nullptr);
    const HandLog& LastHand() const { return log_; }

    // The requests of a chair. Each answers whether the table took it;
    // a refused request changes nothing.
    bool RequestBlackDig(int32_t chair, int32_t take, bool automatic = false);
    bool RequestBid(const _tagAUCTION_REQUEST& request, bool automatic = false);
    bool RequestDouble(int32_t chair, int32_t factor, bool automatic = false);
    bool RequestThrow(const _tagCARDS_THROW& cardsThrow, bool automatic = false);
    bool RequestPass(const _tagPASS_REQUEST& pass, bool automatic = false);

    // The notifications produced since the last call, in order.
    std::vector<RoomNotification> TakeNotifications();
    // The table information as a joining client of that chair receives it.
    RoomNotification TableInfoFor(int32_t chair);
    // Every action record the table handed over, as the room keeps them.
    const std::vector<_tagTABLE_ACTION>& TableActions() const { return actions_; }
    User* Player(int32_t chair) const { return users_[chair]; }

private:
    void Notify(int32_t id, int32_t chair, const void* bytes, size_t size);
    void NotifyWords(int32_t id, int32_t chair, const int32_t* words, size_t count);
    void NotifyStartData();
    void NotifyDoubleConfig();
    void Moved();  // the clock goes on after a step
    bool BotMove(bool automatic);
    void AutoDouble(int32_t chair, int32_t factor, bool automatic);
    void FinishDoubling();
    void EndHand(int32_t winner);
    std::vector<int32_t> ShuffledDeck();
    int32_t NextBidChair() const;

    DumeRoomSettings settings_;
    std::mt19937 rng_;
    std::unique_ptr<RoomClock> clock_;
    std::unique_ptr<CGameTable> table_;
    std::array<User*, 3> users_{};
    std::array<bool, 3> bots_{true, true, true};
    std::array<bool, 3> doubled_{};
    bool running_ = false;
    int32_t handsStarted_ = 0;
    HandLog log_;
    std::vector<RoomNotification> notifications_;
    std::vector<_tagTABLE_ACTION> actions_;
    LevelNameMap levelNames_;
};
