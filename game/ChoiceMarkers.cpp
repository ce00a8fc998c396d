/*
 * Maps a choice made before play to the picture and voice that announce it, and works out where
 * the marker stands. The functions are pure: the result depends on the arguments alone, and the
 * names returned are string literals that nobody has to free.
 */
#include "game/ChoiceMarkers.h"

ChoiceLook BidMarkerLook(bool passed, int32_t points, bool largeMode) {
    if (passed) {
        return {largeMode ? "放大版_不叫" : "文字_不叫", "BuJiao", true};
    }
    switch (points) {
        case 1:
            return {largeMode ? "放大版_文字_1分" : "文字_1分", "F1", true};
        case 2:
            return {largeMode ? "放大版_2分" : "文字_2分", "F2", true};
        case 3:
            return {largeMode ? "放大版_3分" : "文字_3分", "F3", true};
        case 4:
            return {largeMode ? "放大版_4分" : "文字_4分", "snd_ArrageTable", false};
        default:
            // Points outside 1 to 4 give an empty look, with picture and voice both null.
            return {};
    }
}

ChoiceLook BlackDigMarkerLook(bool taken, bool largeMode) {
    if (taken) {
        return {largeMode ? "放大版_文字_4分" : "文字_4分", "snd_ArrageTable", false};
    }
    return {"buheiwa", "Snd_Pass", false};
}

ChoiceLook DoubleMarkerLook(bool chosen, bool superDouble) {
    if (!chosen) {
        return {"放大版_不加倍", nullptr, false};
    }
    return {superDouble ? "放大版_超级加倍" : "放大版_加倍", nullptr, false};
}

Lumarex::IntPoint MarkerPlace(int32_t view, Lumarex::IntPoint markerPoint, int32_t throwButtonY,
                              bool narrowScreenUndo) {
    constexpr int32_t kShift = 50;
    switch (view) {
        case 0:
            // With the throw button at y 400 the marker stands at 350, or at 400 when
            // narrowScreenUndo is set.
            return {markerPoint.x, narrowScreenUndo ? throwButtonY : throwButtonY - kShift};
        case 1:
            // View 1 shifts right and view 2 left: x 100 becomes 150, x 700 becomes 650.
            return {narrowScreenUndo ? markerPoint.x : markerPoint.x + kShift, markerPoint.y};
        case 2:
            return {narrowScreenUndo ? markerPoint.x : markerPoint.x - kShift, markerPoint.y};
        default:
            return markerPoint;
    }
}
