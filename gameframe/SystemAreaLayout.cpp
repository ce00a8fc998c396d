/*
 * Computes the bar heights of the system area, and from them each bar's size, centre point and
 * visibility. The heights come first, because every place is an offset built from the heights
 * above it. Both steps work on their arguments alone and touch no window. The chat box takes
 * whatever height the other bars leave.
 */
#include "gameframe/SystemAreaLayout.h"

#include <algorithm>

namespace Lumarex {

SystemAreaHeights ComputeSystemAreaHeights(const SystemAreaInput& in) {
    SystemAreaHeights h;
    const int32_t H = in.bottom - in.top;
    // At least four rows are kept: two players still give four, six give six.
    const int32_t rows = std::max(in.playerCount, 4);
    h.advert = in.scrollHeight + in.rowHeight * rows + in.headerRowHeight + in.tabRowHeight + 1;
    h.operate = in.hasOperateBar ? in.operatePicture : 0;
    h.matchList = in.matchListPicture;
    if (!in.hasActivityBar) {
        h.activity = 0;
    } else if (!in.frameFillsWorkArea) {
        h.activity = 100;
    } else {
        h.activity = in.activityButtons >= 6 ? 102 : 52;
    }
    h.userListRow = in.userListRowPicture;
    int32_t n = 3;
    if (in.randomRoomPlayer) {
        // A random-room player gets two rows even when the frame fills the work area, as this test
        // comes first.
        n = 2;
    } else if (in.frameFillsWorkArea) {
        n = in.playerCount + 1;
    }
    h.userList = in.userListHeader + in.scrollHeight + h.userListRow * n;
    h.input = in.inputPicture;
    if (in.match) {
        h.chat = H - h.operate - h.matchList - h.input - h.activity;
    } else {
        // The 2 matches the extra height of the body plane. In a low window the result can be zero
        // or negative; the chat box is then hidden.
        h.chat = H - h.advert - h.operate - h.userList - h.input - h.activity - 2;
    }
    return h;
}

SystemAreaPlaces ComputeSystemAreaPlaces(const SystemAreaInput& in, const SystemAreaHeights& h) {
    SystemAreaPlaces p;
    const int32_t L = in.left, T = in.top, B = in.bottom;
    const int32_t W = in.right - in.left;
    const int32_t H = B - T;
    // Vertical centres add half the height as a real number, then truncate.
    auto below = [&](int32_t offset, int32_t height) {
        // Example: T 10, offset 100, height 25 gives 122.5, stored as 122.
        return int32_t(double(T + offset) + height / 2.0);
    };
    p.operate = {W, h.operate, L + W / 2, below(0, h.operate), true};
    p.advert = {W - 2, h.advert, L + W / 2, below(h.operate, h.advert), true};
    p.matchList = {W, h.matchList, L + W / 2, below(h.operate, h.matchList), true};
    p.userList = {W - 2, h.userList, L + W / 2, below(h.advert + h.operate, h.userList), true};
    const int32_t total = h.userList + h.advert + 2;
    p.body = {W, total, L + W / 2, below(h.operate, total), true};
    // The activity bar sits below the bars above it: the match list in a
    // match client, the advert and the user list otherwise.
    const int32_t above = in.match ? h.operate + h.matchList : h.userList + h.advert + h.operate;
    p.activity = {W, h.activity, L + (W + 1) / 2, below(above, h.activity) + 1, h.activity > 0};
    // Placed upwards from the input bar's top edge, not down from the bars above.
    p.chat = {W, h.chat, L + (W + 1) / 2, int32_t(double(T + H - h.input) - h.chat / 2.0),
              h.chat > 0};
    p.input = {W + 1, h.input, L + W / 2, int32_t(double(B) - h.input / 2.0), true};
    return p;
}

}  // namespace Lumarex
