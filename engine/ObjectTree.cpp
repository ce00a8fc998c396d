/*
 * Turns the registered scene objects into plain text and answers test requests with it.
 * AnswerTestRequest picks the reply, and DescribeObjectTree builds it by letting the object module
 * walk its objects while a callback appends to one shared string. Objects are read through their
 * getters, so the text shows whatever a subclass reports.
 */
#include "engine/ObjectTree.h"

#include <cmath>
#include <cstdio>

#include "engine/MavPic.h"
#include "engine/ObjectModule.h"
#include "engine/PObject.h"
#include "platform/TextCodec.h"

namespace Lumarex {
namespace {

// Halves go away from zero (2.5 gives 3, -2.5 gives -3), and the long result matches the %ld
// fields.
long Rounded(double value) {
    return std::lround(value);
}

// The RS hash of the picture's resource name, 0 without a picture.
uint32_t PictureKey(CMavPic* picture) {
    if (picture == nullptr) {
        return 0;
    }
    PictureInfo info;
    picture->GetInfo(info);
    return info.record != nullptr ? info.key.rs : 0;
}

}  // namespace

std::string DescribeObjectTree(const ObjectModule& objects) {
    RasterRect view{};
    objects.GetViewRect(view);
    std::string text = "view " + std::to_string(view.right - view.left) + " " +
                       std::to_string(view.bottom - view.top) + "\n";
    objects.ForEachObject([&text](PObject& object) {
        PObject* parent = object.GetParent();
        CMavPic* picture = object.GetPicture();
        const char* name = object.GetName();
        // Holds the fixed fields only; the name is appended to the string separately, so its
        // length is not bound by this buffer.
        char line[320];
        std::snprintf(line, sizeof line,
                      "object %u parent %u type %d layer %u z %.6g x %ld y %ld w %ld h %ld "
                      "shown %d visible %d alpha %.3g input %d disabled %d frame %d picture %08x "
                      "name ",
                      object.GetId(), parent != nullptr ? parent->GetId() : 0u, object.GetType(),
                      object.GetLayer(), object.GetZ(), Rounded(object.GetX()),
                      Rounded(object.GetY()), Rounded(object.GetWidth()),
                      Rounded(object.GetHeight()), object.IsShown() ? 1 : 0,
                      object.IsVisible() ? 1 : 0, object.GetAlpha(),
                      object.IsInputEnabled() ? 1 : 0, object.IsDisabled() ? 1 : 0,
                      picture != nullptr ? picture->GetFrame() : -1, PictureKey(picture));
        text += line;
        std::string shown = name != nullptr ? plat::GbkToUtf8(name) : std::string("-");
        // A line break inside a name would split the record in two, so each one becomes a space.
        for (char& c : shown) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        text += shown;
        text += '\n';
    });
    text += "end\n";
    return text;
}

std::string AnswerTestRequest(const ObjectModule* objects, const std::string& request) {
    // The match is exact, and a null module gets the same answer as an unknown request.
    if (request == "tree" && objects != nullptr) {
        return DescribeObjectTree(*objects);
    }
    return "unknown request\nend\n";
}

}  // namespace Lumarex
