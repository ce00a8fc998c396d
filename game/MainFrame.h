// The dig-pit client's main window: the framework's frame window with a
// dialog bar along its top. The bar's template is 100 x 0 dialog units with
// one 6 x 6 button, so it takes no room; nothing in the client reads it.
#pragma once

#include <optional>

#include "qoFrameNT/GameFrameWnd.h"

inline constexpr int32_t kTopBarTemplate = 141;
inline constexpr int32_t kTopBarButton = 1046;

class CMainFrame : public CGameFrameWnd {
public:
    int OnCreate() override;
    const FrameDialogBar* GetDialogBar() const override { return topBar_ ? &*topBar_ : nullptr; }

private:
    std::optional<FrameDialogBar> topBar_;
};
