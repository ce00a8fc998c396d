// Pieces the game's boards share: skinned buttons with the table's button
// sounds, and planes that show one picture.
#pragma once

#include <cstdint>

#include "engine/ClassSenior.h"
#include "engine/PlaneObject.h"
#include "widgets/QoStandButton.h"

namespace boards {

// A picture button of `owner`'s creation: frames 0-3 of the picture, the
// click event, the touch and hit sounds, placed at depth z; null when the
// engine did not take it.
Lumarex::CQoStandButton* MakeSkinButton(Lumarex::CClassSenior& owner, const char* picture,
                                        const Lumarex::GameEvent& click, double z,
                                        uint32_t flags = 0, uint32_t bodyFlags = 0);

// A transparent plane of the picture's size with the picture drawn at (0, 0);
// a plane of `fallbackWidth` x `fallbackHeight` when the skin has no such
// picture.
Lumarex::PlaneObject* MakePicturePlane(Lumarex::CClassSenior& owner, const char* picture,
                                       int32_t fallbackWidth, int32_t fallbackHeight);
// Clears the plane and draws the picture at (0, 0) at its own size.
void RepaintBackground(Lumarex::CClassSenior& owner, Lumarex::PlaneObject& plane,
                       const char* picture);

}  // namespace boards
