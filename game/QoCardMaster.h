// The card counter: a draggable board with the cards the player has not
// seen yet, by rank, and on demand one small board per other seat with the
// cards that seat threw this hand. The scene feeds it; it only keeps and
// draws what it is told.
#pragma once

#include <array>
#include <cstdint>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "game/BoardTable.h"
#include "game/CardMasterSlots.h"
#include "widgets/QoPopMenu.h"

namespace Lumarex {

// Commands of the counter's menu and buttons, to the counter itself.
enum : uint32_t {
    CARDMASTER_CMD_SHOW_PLAYER = 80000001,  // data: the chair
    CARDMASTER_CMD_MENU = 80000002,
    CARDMASTER_CMD_OPEN_ALL = 80000003,
    CARDMASTER_CMD_CLOSE_ALL = 80000004,
};

class CQoCardMaster : public CLumarexGui {
public:
    CQoCardMaster() = default;

    // Builds the body and its buttons once the engine took the counter.
    int OnAdded() override;
    int OnEvent(GameEvent* event) override;

    virtual void DrawPlayerBoard(int32_t chair);
    virtual void Draw();
    virtual void RefreshMenuNames();
    // Every slot free, every created board hidden, count 0.
    virtual void Reset();
    virtual int32_t AddCard(CardId card);
    // Redraws the body when the counter is shown, even when nothing changed.
    virtual void RemoveCard(CardId card);
    // Not redrawn: the scene redraws a shown board.
    virtual void AddPlayerCard(int32_t chair, CardId card);
    virtual void OnPopupMenu(int32_t x, int32_t y);
    virtual void ShowPlayerBoard(int32_t chair);
    virtual void PlaceAll();
    virtual void PlacePlayerBoard(int32_t index);

    int32_t ChairToIndex(int32_t chair);
    void SetTableSource(BoardTableSource source) { source_ = std::move(source); }

    const CardMasterSlots& Slots() const { return slots_; }
    int32_t GetCount() const { return slots_.Count(); }
    PlaneObject* GetBoard(int32_t index) const {
        return index >= 0 && index < kCounterRows ? boards_[size_t(index)] : nullptr;
    }
    CQoPopMenu* GetMenu() const { return menu_; }
    PlaneObject* GetBodyPlane() const { return body_; }

private:
    BoardTableView Table();
    void HideMenu();

    CardMasterSlots slots_;
    CQoPopMenu* menu_ = nullptr;
    std::array<PlaneObject*, kCounterRows> boards_{};
    std::array<CQoPopButton*, kCounterRows> nameItems_{};
    std::array<int32_t, kCounterRows> nameChairs_{};
    PlaneObject* body_ = nullptr;
    BoardTableSource source_;
};

}  // namespace Lumarex
