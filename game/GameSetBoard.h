// The settings board: six check boxes over the game's six settings, with OK
// (the boxes become the settings, the scene hears of it, they are saved) and
// Cancel (the boxes go back to the settings). Nothing applies before OK.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/BITObject.h"
#include "engine/LumarexGui.h"
#include "game/GameSettings.h"
#include "widgets/QoCheckButton.h"

namespace Lumarex {

enum : uint32_t {
    GAMESET_CMD_OK = 19840378,
    GAMESET_CMD_CANCEL = 19840379,
    GAMESET_CMD_LABEL_FIRST = 80000110,  // a press on a row's label, one code per setting
    GAMESET_CMD_LABEL_LAST = 80000115,
    // To the scene ("MainGame") after OK: the sound and music settings changed.
    GAMESET_NOTICE_APPLIED = 80000085,
};

class CGameSetBoard : public CLumarexGui {
public:
    // The board edits `settings` (kept by the application) and calls `save`
    // after OK has changed them.
    CGameSetBoard(GameSettings& settings, std::function<void()> save);

    int OnAdded() override;
    int OnEvent(GameEvent* event) override;

    // The boxes' states become the settings; the scene is told.
    virtual void Apply();
    // The boxes show the stored settings again.
    void Refresh();

    // The box of a setting member (null before the board is built).
    CQoCheckButton* GetBox(int32_t GameSettings::*member) const;

private:
    struct Row {
        int32_t GameSettings::*member;
        const char* label;
        uint32_t labelEvent;
    };
    static const std::array<Row, 6> kRows;

    GameSettings& settings_;
    std::function<void()> save_;
    BITObject* body_ = nullptr;
    std::array<CQoCheckButton*, 6> boxes_{};  // in the order of kRows
};

}  // namespace Lumarex
