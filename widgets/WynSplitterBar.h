// The bar between the game area and the system area: an arrow on a strip
// that folds the system area away or brings it back. The bar keeps only
// whether it is folded; what the fold means for the screen belongs to its
// host (the game frame), which it tells and asks to lay the screen out anew.
#pragma once

#include <cstdint>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"

namespace Lumarex {

// What the bar asks of the screen it divides.
class SplitterBarHost {
public:
    virtual ~SplitterBarHost() = default;
    // The width the system area takes from the game area (0 folded away).
    virtual void SetSystemAreaVisibleWidth(int32_t width) = 0;
    // The system area's width for the window as it is now.
    virtual int32_t GetSystemAreaWidth() = 0;
    virtual void LayoutScreen() = 0;
};

// The bar's own events from its arrow.
enum : uint32_t {
    kSplitterPointerEnter = 80000002,
    kSplitterPointerLeave = 80000003,
    kSplitterPress = 80000004,
};

inline constexpr int32_t kSplitterDefaultWidth = 6;
inline constexpr int32_t kSplitterDefaultArrowHeight = 85;

class CWynSplitterBar : public CLumarexGui {
public:
    CWynSplitterBar() = default;

    // Names itself "SplitterBar" and makes the strip and the arrow.
    int OnAdded() override;
    int OnEvent(GameEvent* event) override;

    // Sizes the strip to the bar, puts the arrow on the bar's centre just
    // above it, then Redraw.
    virtual void Create();
    virtual void Redraw();
    // Stores the state without drawing it.
    virtual void SetCollapsed(bool collapsed) { collapsed_ = collapsed; }
    virtual bool GetCollapsed() { return collapsed_; }
    virtual bool IsExpanded() { return !collapsed_; }

    void SetHost(SplitterBarHost* host) { host_ = host; }
    PlaneObject* GetArrow() { return arrow_; }

private:
    void DrawArrow(int32_t frame);
    void Toggle();

    PlaneObject* strip_ = nullptr;
    PlaneObject* arrow_ = nullptr;
    SplitterBarHost* host_ = nullptr;
    bool collapsed_ = false;
};

}  // namespace Lumarex
