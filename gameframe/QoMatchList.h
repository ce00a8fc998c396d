// The match ranking list of the match list bar: a scrolling rich-text box
// whose lines are ranking rows (CQoMatchBlock: rank, name, and the score or
// "出局"). A press selects a row and asks the server for the player's
// details; a right press opens a small menu: view the details, call the
// player (only one at the own table, never in a random room) or copy the
// name. UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "qoFrameNT/WireRecord.h"
#include "widgets/MavChatBox.h"
#include "widgets/MavChatObject.h"

namespace Lumarex {

class CQoPopButton;

// A row's events to its list (data: the row's object id) and the menu's.
enum MatchListCommand : uint32_t {
    MATCHLIST_CMD_PRESS = 1052,
    MATCHLIST_CMD_RPRESS = 1053,
    MATCHLIST_CMD_COPY_NAME = 1054,
    MATCHLIST_CMD_CLOSE_MENU = 1055,
    MATCHLIST_CMD_VIEW_DETAILS = 1056,
    MATCHLIST_CMD_CALL_PLAYER = 1057,
    MATCHLIST_CMD_ENTER = 1058,
    MATCHLIST_CMD_LEAVE = 1059,
};

// Row styles: the first row, promoted rows (alternating) and the others.
inline constexpr int32_t kMatchRowFirst = 5;
inline constexpr int32_t kMatchRowPromoted = 1;
inline constexpr int32_t kMatchRowOther = 3;
inline constexpr const char* kMatchRowPicture = "MatchListBlock";
inline constexpr const char* kMatchMenuCallName = "BTN_MATCH_LIST_POPMENU_CALLPLAYER";

// One ranking entry of 64 bytes: 0 user id, 4 score, 12 rank, 16 state
// word, 20 eliminated flag, 32 the name (32 bytes, not always terminated).
using MatchRankEntry = WireRecord<64>;

class CQoMatchBlock : public CMavChatObject {
public:
    CQoMatchBlock() = default;

    int OnEvent(GameEvent* event) override;
    // The list's view width changed: the row takes it.
    void OnOtherEvent(int32_t width, int32_t height) override;

    // A width x height row for `entry`; its press, right press, enter and
    // leave go to `target` as the list's row events.
    virtual void Create(uint32_t target, int32_t width, int32_t height, const MatchRankEntry& entry,
                        int32_t style);
    virtual void Redraw();
    virtual void SetSelected(bool on);
    virtual std::string GetName() const;
    virtual int32_t GetUserId() const { return entry_.I32(0); }

    // The frame of the row picture: 0 highlighted, 1 for the first row,
    // else the style.
    static int32_t PictureFrame(bool highlighted, int32_t style);
    // The right column: "出局" for a player out (unless the state is -4),
    // else the score.
    static std::string ScoreText(const MatchRankEntry& entry);
    // The style of the row at `index` with the promoted places.
    static int32_t StyleOf(int32_t index, bool promotion, int32_t promoted);

    bool IsHighlighted() const { return highlighted_; }
    int32_t GetStyle() const { return style_; }
    PlaneObject* GetPlane() { return plane_; }
    const MatchRankEntry& GetEntry() const { return entry_; }

private:
    MatchRankEntry entry_;
    int32_t style_ = kMatchRowOther;
    bool highlighted_ = false;
    PlaneObject* plane_ = nullptr;
};

class CQoMatchList : public CMavChatBox {
public:
    CQoMatchList() = default;

    int OnEvent(GameEvent* event) override;
    // Empty, no row selected.
    void Clear() override;

    virtual void CreateMenu();
    // The text style back to colour 0, "宋体" 12 of weight 400, upright and
    // not underlined.
    virtual void ResetStyle();
    // Highlights the row and drops the highlight of the one before; a row
    // already selected changes nothing.
    virtual void Select(CQoMatchBlock* row);
    // Beside the selected row; "呼叫玩家" is on only for a player at the own
    // table.
    virtual void ShowMenu(bool show);

    // The row the list holds with that object id, or null.
    CQoMatchBlock* RowById(uint32_t id);
    CQoMatchBlock* GetSelected();
    PlaneObject* GetMenu() { return menu_; }
    CQoPopButton* GetMenuItem(uint32_t command);

private:
    // Asks the server for the selected player's details.
    void RequestDetails();
    // The selected player called, when at the own table in a room that is
    // not random; false (nothing sent) otherwise.
    bool CallSelected();
    CQoMatchBlock* EventRow(const GameEvent& event);

    uint32_t selected_ = 0;
    PlaneObject* menu_ = nullptr;
    CQoPopButton* details_ = nullptr;
    CQoPopButton* call_ = nullptr;
    CQoPopButton* copy_ = nullptr;
};

}  // namespace Lumarex
