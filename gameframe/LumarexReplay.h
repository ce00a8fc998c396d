// The replay object: the recorder of one hand's server notifications and,
// in replay mode, the player that feeds a loaded ".zorep" file back into the
// application's notification receiver, with its small control board (play,
// reset, step back and forward, open, a progress bar that seeks, the time).
// The two kinds of file differ only in their header (gameframe/ReplayFormat.h):
// CGameReplay records ordinary tables, CMatchReplay match games. UI thread
// only; the timed playback runs on engine waits.
#pragma once

#include <cstdint>
#include <string>

#include "engine/DataBuffer.h"
#include "engine/LumarexGui.h"
#include "gameframe/ReplayFormat.h"

class CGameWinApp;

namespace Lumarex {

class CProgressBar;
class CQoStandButton;
class PlaneObject;

// What the board's buttons and waits send the replay object.
enum ReplayCommand : uint32_t {
    REPLAY_CMD_PLAY = 80000001,
    REPLAY_CMD_TICK = 80000002,
    REPLAY_CMD_RESET = 80000003,
    REPLAY_CMD_PREV = 80000004,
    REPLAY_CMD_NEXT = 80000005,
    REPLAY_CMD_OPEN = 80000006,
    REPLAY_CMD_TIP = 80000007,      // data: the hovered button's id
    REPLAY_CMD_TIP_END = 80000008,  // data: the button's id
};

// The notifications the feed records.
enum ReplayNotifyId : uint32_t {
    REPLAY_ID_TABLE_DATA = 211028,
    REPLAY_ID_GAME_START = 211040,
    REPLAY_ID_HAND_OVER = 211080,
    REPLAY_ID_MATCH_GAME_START = 211150,
    REPLAY_ID_TABLE_INFO = 211160,
    REPLAY_ID_CARDS_THROWN = 221170,
    REPLAY_ID_PASS = 223100,
    REPLAY_ID_GAME_MESSAGE = 229500,
};

class CLumarexReplay : public CLumarexGui {
public:
    explicit CLumarexReplay(const replay::HeaderLayout& layout) : layout_(layout) {}
    ~CLumarexReplay() override = default;
    CLumarexReplay(const CLumarexReplay&) = delete;
    CLumarexReplay& operator=(const CLumarexReplay&) = delete;

    // Builds the board when the engine adds the object.
    int OnAdded() override;
    int OnEvent(GameEvent* event) override;

    // ---- playback ----
    virtual void CreateControls();
    virtual void TogglePlay();
    virtual void StepBack();
    virtual void StepForward();
    // Reads the file and loads it; on success the application enters replay
    // mode and the replay is reset. An unreadable or refused file changes
    // nothing.
    virtual void LoadFile(const std::string& path);
    // The open-file dialog, starting in the program's "replays" folder.
    virtual void ChooseFile();
    virtual void Reset();
    virtual void OnTick();
    virtual void SetStepCap(int32_t ms) { stepCap_ = ms; }

    // ---- recording and files ----
    virtual void BeginRecord() = 0;
    virtual void RecordTable() = 0;
    virtual void RecordPlayer(int32_t index) = 0;
    virtual void RecordEvent(uint32_t id, const uint8_t* data, int32_t length);
    virtual void MarkSnapshot(const uint8_t* data, int32_t length);
    // Ends the recording; writes the file only with `write`. The buffer is
    // cleared in every case. Answers the file's path.
    virtual std::string Save(bool write);
    // A whole file: 1 when loaded (and rewound), 0 when refused.
    virtual int Load(const uint8_t* data, uint32_t size);
    virtual void Rewind() = 0;
    uint8_t* GetBuffer() { return data_.At(0); }
    virtual const uint8_t* GetTableRecord();
    // Null for an index not below the table's player count.
    virtual const uint8_t* GetPlayerRecord(int32_t index);
    // The replay's path under the lobby's folder, its folders created, the
    // user file written and the game icon saved beside them.
    virtual std::string BuildFileName();
    // The snapshot record, null when the replay has none.
    virtual const uint8_t* GetSnapshotRecord();
    virtual int32_t GetFirstEventOffset();

    virtual void SeekTo(int32_t count);
    virtual void SeekToTime(int32_t ms);
    // Delivers the event at the cursor; answers the time of the following
    // one, or -1 when none follows (or nothing was delivered).
    virtual int32_t PlayNext();
    virtual void StepBackOne();
    virtual int32_t GetPosition() { return positionTime_; }
    virtual void UpdateButtons();
    virtual void ReplayHook() {}
    virtual void DrawTime();
    virtual void ShowButtonTip(uint32_t buttonId);
    // As a received server notification, to the application's receiver.
    virtual void DeliverEvent(uint32_t id, const uint8_t* data, int32_t length);
    virtual int IsRecording() { return recording_; }
    virtual void EnableControls(bool on);

    // ---- what tests and the scene read ----
    bool HasReplay() const { return loaded_; }
    int32_t GetEventsPlayed() const { return eventsPlayed_; }
    // The events the loaded replay holds (its header's count, bounded by
    // the records that are really there).
    int32_t GetEventCount() const { return eventCount_; }
    int32_t GetHeaderWord(int32_t offset);
    int32_t GetLastEventTime();
    int32_t GetPlayerCount();
    bool IsPlaying() const { return playing_ != 0; }
    uint64_t GetPendingWait() const { return pendingWait_; }
    int32_t GetStepCap() const { return stepCap_; }
    const std::string& GetTimeText() const { return timeText_; }
    CQoStandButton* GetButton(uint32_t command);
    CProgressBar* GetProgressBar() { return progress_; }
    PlaneObject* GetTipPlane() { return tip_; }
    const replay::HeaderLayout& Layout() const { return layout_; }
    CDataBuffer& Data() { return data_; }
    // The recording's clock: the engine's with a core, else the system tick.
    virtual uint32_t Now();

protected:
    CGameWinApp* App();
    void SetHeaderWord(int32_t offset, int32_t value);
    // The buffer holds a whole header, table and player records.
    bool HasRecords();
    // The cursor back to the first event: nothing played, at time 0.
    void ToFirstEvent();
    // Back to the first event on a table set up anew (the main game clears
    // what the later events left on it), so that replaying from there
    // rebuilds the table from the recorded events alone.
    void RestartFromFirstEvent();
    // Sounds off while many events replay at once; afterwards as the
    // player's setting has them.
    void Mute(bool on);
    void CancelWait();
    void SetPlayPicture(const char* picture);
    // The recording's start header with the fields of this layout.
    replay::HeaderFields CurrentHeaderFields();
    void StartBuffer();

    const replay::HeaderLayout& layout_;
    // Declaration order of the board and the playback state.
    int32_t stepCap_ = 10000;
    CQoStandButton* play_ = nullptr;
    CQoStandButton* prevStep_ = nullptr;
    CQoStandButton* nextStep_ = nullptr;
    CQoStandButton* reset_ = nullptr;
    CQoStandButton* openFile_ = nullptr;
    uint64_t pendingWait_ = 0;
    int32_t reference_ = 0;
    CProgressBar* progress_ = nullptr;
    PlaneObject* tip_ = nullptr;
    CDataBuffer data_;
    int32_t eventsPlayed_ = 0;
    uint32_t recordStart_ = 0;
    int32_t positionTime_ = 0;
    int32_t playing_ = 0;
    int32_t recording_ = 0;
    int32_t stepBackDisabled_ = 0;

    PlaneObject* board_ = nullptr;
    bool loaded_ = false;
    int32_t eventCount_ = 0;
    int32_t snapshotAt_ = -1;  // a checked snapshot offset, -1 none
    std::string timeText_;
};

// Ordinary tables.
class CGameReplay : public CLumarexReplay {
public:
    CGameReplay() : CLumarexReplay(replay::kGameLayout) {}
    int OnEvent(GameEvent* event) override;
    void BeginRecord() override;
    void RecordTable() override;
    void RecordPlayer(int32_t index) override;
    void Rewind() override;
};

// Match clients: the saved file is also uploaded when the match asks so.
class CMatchReplay : public CLumarexReplay {
public:
    CMatchReplay() : CLumarexReplay(replay::kMatchLayout) {}
    int OnEvent(GameEvent* event) override;
    void BeginRecord() override;
    void RecordTable() override;
    void RecordPlayer(int32_t index) override;
    std::string Save(bool write) override;
    void Rewind() override;
};

}  // namespace Lumarex
