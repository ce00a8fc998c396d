// The card sprite of the dig-pit table: a table-screen card that knows the
// dig-pit's own places. There is no visible deck; the four bottom cards have
// a row of their own at the top of the table (state 8); only one pack's ids
// (0..51) show a face; the own banker's cards that came from the bottom
// carry a small mark near their lower-left corner; the side hands and thrown
// rows follow the side boards, which stand higher than the table screen
// places them. UI thread only.
#pragma once

#include <cstdint>

#include "engine/BITObject.h"
#include "gameframe/GameCard.h"

namespace Lumarex {

// A card in the bottom-card row.
inline constexpr int32_t kCardBottomRow = 8;
// One pack: ids from 52 on show their back.
inline constexpr int32_t kDigPitCardIds = 52;
inline constexpr double kCardMarkZ = 52000.0;

class CMyCard : public CGameCard {
public:
    CMyCard();
    ~CMyCard() override;

    // The base card, then the bottom-card mark (hidden).
    int CreateCard() override;
    void ApplySkin() override;
    IntPoint& GetDeckPosition(IntPoint& out) override;
    IntPoint& GetHandPosition(IntPoint& out) override;
    IntPoint& GetTablePosition(IntPoint& out) override;
    // The bottom-card row: centred, 100 px below the game area's top.
    IntPoint& GetThrownPosition(IntPoint& out) override;

    bool HasBottomMark() const { return bottomMark_ != 0; }
    void SetBottomMark(bool on) { bottomMark_ = on ? 1 : 0; }
    BITObject* GetCardMark() const { return cardMark_; }

private:
    // The lift of the side seats for the game area now.
    int32_t SideLift(const CardArea& area);
    bool ShowsFace();
    void ApplyBottomRow();
    void ApplySideHand();
    void ApplyOwnHand();
    void ApplyThrown();
    void MoveToTarget(IntPoint target);

    BITObject* cardMark_ = nullptr;
    int32_t bottomMark_ = 0;
};

}  // namespace Lumarex
