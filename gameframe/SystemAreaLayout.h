// The system area's arithmetic: the height of each bar for the area's size,
// the room and the frame, and where each bar's centre goes. Pure, so each
// rule has its table of cases.
#pragma once

#include <cstdint>

namespace Lumarex {

struct SystemAreaInput {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // the client rectangle
    bool match = false;
    bool hasOperateBar = false;
    bool hasActivityBar = false;
    bool frameFillsWorkArea = true;
    int32_t activityButtons = 0;
    bool randomRoomPlayer = false;  // a random-table room and the user plays
    int32_t playerCount = 3;        // chairs of the table
    // Frame properties 50007-50011.
    int32_t tabRowHeight = 28, headerRowHeight = 22, rowHeight = 26, scrollHeight = 14;
    // Skin picture heights.
    int32_t operatePicture = 0;      // "SystemOperateBar"
    int32_t matchListPicture = 0;    // "SystemMatchListBar"
    int32_t userListRowPicture = 0;  // "UserListBlock"
    int32_t userListHeader = 0;      // "SystemUserListBar"
    int32_t inputPicture = 0;        // "SystemInputBar"
};

struct SystemAreaHeights {
    int32_t advert = 0, operate = 0, matchList = 0, activity = 0, userListRow = 0, userList = 0,
            input = 0, chat = 0;
};
SystemAreaHeights ComputeSystemAreaHeights(const SystemAreaInput& in);

// A bar's size and centre; shown is false for a bar of no height that the
// layout hides.
struct BarPlace {
    int32_t width = 0, height = 0;
    int32_t centreX = 0, centreY = 0;
    bool shown = true;
};
struct SystemAreaPlaces {
    BarPlace operate, advert, matchList, userList, body, activity, chat, input;
};
SystemAreaPlaces ComputeSystemAreaPlaces(const SystemAreaInput& in, const SystemAreaHeights& h);

}  // namespace Lumarex
