/*
 * Builds the shared pieces of the boards from the owner's skin pictures. What a picture lookup
 * returns decides both size and drawing, so a missing picture still yields a plane, only with
 * nothing painted on it.
 */
#include "game/BoardParts.h"

#include "widgets/WidgetSupport.h"

namespace boards {

using namespace Lumarex;

CQoStandButton* MakeSkinButton(CClassSenior& owner, const char* picture, const GameEvent& click,
                               double z, uint32_t flags, uint32_t bodyFlags) {
    auto* button = new CQoStandButton();
    owner.AddObject(button);
    // Attachment is tested before Create, so a refused button is deleted without having been set
    // up, and callers must expect null.
    if (!button->IsAttached()) {
        delete button;  // nobody else would free it
        return nullptr;
    }
    button->Create(owner.GetPicture(picture), &click, flags, bodyFlags);
    button->SetSound(kSoundEnter, "SndTouchButton");
    button->SetSound(kSoundPress, "SndHitButton");
    PlaceZ(*button, z);
    return button;
}

PlaneObject* MakePicturePlane(CClassSenior& owner, const char* picture, int32_t fallbackWidth,
                              int32_t fallbackHeight) {
    const PictureInfo info = owner.GetPicture(picture);
    const int32_t width = info.record ? info.srcWidth : fallbackWidth;
    const int32_t height = info.record ? info.srcHeight : fallbackHeight;
    PlaneObject* plane = owner.CreatePlane(width, height, kTransparent);
    if (plane != nullptr && info.record) {
        plane->DrawPicture(info, 0, 0, width, height, 0, 1.0);
    }
    return plane;
}

void RepaintBackground(CClassSenior& owner, PlaneObject& plane, const char* picture) {
    // Clearing comes before the lookup, so a missing picture leaves the plane empty instead of
    // showing the old one.
    plane.Clear();
    const PictureInfo info = owner.GetPicture(picture);
    if (info.record) {
        plane.DrawPicture(info, 0, 0, info.srcWidth, info.srcHeight, 0, 1.0);
    }
}

}  // namespace boards
