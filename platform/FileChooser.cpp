/*
 * Turns a GBK request for an open-file dialog into the UTF-8 call that the GTK display takes, and
 * the user's choice back into GBK.
 */
#include "platform/FileChooser.h"

#include "platform/GtkDisplay.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"

namespace plat {

bool ChooseOpenFile(const FileChooserSpec& spec, std::string& gbkPath) {
    GtkDisplay* gtk = GetGtkDisplay();
    if (gtk == nullptr) {
        return false;
    }
    const std::string folder = spec.folder.empty() ? std::string() : ResolveNativePath(spec.folder);
    std::string chosen;
    if (!gtk->ChooseOpenFile(GbkToUtf8(spec.title), folder, GbkToUtf8(spec.filterName),
                             spec.pattern, chosen)) {
        return false;
    }
    gbkPath = Utf8ToGbk(chosen);
    // A choice whose GBK form comes out empty counts as no choice.
    return !gbkPath.empty();
}

}  // namespace plat
