// The result box of a finished hand: a row per chair (portrait, name, the
// change and the result's own value, the shovel on the banker's row), the
// multiplier column, and its buttons. It closes itself 15 s after it was
// shown unless it was closed before; a later result cancels the earlier
// close, so an old timer never closes a new result.
#pragma once

#include <cstdint>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "engine/RasterSurface.h"
#include "game/HandResult.h"
#include "widgets/QoStandButton.h"

namespace Lumarex {

enum : uint32_t {
    RESULT_CMD_OK = 80000136,         // OK and close: the scene closes the box
    RESULT_CMD_CONTINUE = 80000137,   // a player's continue
    RESULT_CMD_CLOSE_DUE = 80000163,  // the close after the result was shown long enough
};

inline constexpr uint32_t kResultAutoCloseMs = 15000;

class CGameResultBox : public CLumarexGui {
public:
    CGameResultBox() = default;

    // Where the buttons and the timed close send their commands (the
    // scene); without one the box closes itself.
    void SetCommandTarget(uint32_t objectId) { target_ = objectId; }
    // Fills the box (made on first use), plays the win or lose sound,
    // centres and shows it, and arms the timed close (0: none).
    void ShowResult(const HandResultInput& input, const RasterRect& client,
                    uint32_t autoCloseMs = kResultAutoCloseMs);
    // 0 when the box is not shown; else hides it, cancels the timed close
    // and answers 1.
    int Close();

    int OnEvent(GameEvent* event) override;

    PlaneObject* GetPlane() const { return plane_; }
    CQoStandButton* GetContinueButton() const { return continue_; }
    CQoStandButton* GetOkButton() const { return ok_; }
    CQoStandButton* GetCloseButton() const { return close_; }

private:
    void Build(bool looker);
    uint32_t CommandTarget() { return target_ != 0 ? target_ : GetId(); }
    void CancelAutoClose();

    PlaneObject* plane_ = nullptr;
    CQoStandButton* ok_ = nullptr;
    CQoStandButton* continue_ = nullptr;
    CQoStandButton* close_ = nullptr;
    uint32_t target_ = 0;
    uint64_t closeWait_ = 0;
};

}  // namespace Lumarex
