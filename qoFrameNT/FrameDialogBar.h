// A bar docked along an edge of the main window, made from a dialog
// template: its size in dialog units and its push buttons. The game's main
// window carries one at its top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bar styles.
inline constexpr uint32_t kBarAlignTop = 0x2000;
inline constexpr uint32_t kBarSizeFixed = 0x0800;
inline constexpr uint32_t kBarFlyBy = 0x0020;
inline constexpr uint32_t kBarToolTips = 0x0010;

struct FrameDialogBarButton {
    int32_t id = 0;
    std::string name;
    int32_t widthUnits = 0;
    int32_t heightUnits = 0;
};

struct FrameDialogBar {
    int32_t templateId = 0;
    int32_t controlId = 0;
    uint32_t style = 0;
    int32_t widthUnits = 0;
    int32_t heightUnits = 0;  // 0: the bar takes no room and draws nothing
    std::vector<FrameDialogBarButton> buttons;
};
