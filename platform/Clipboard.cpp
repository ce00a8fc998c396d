/*
 * Hands clipboard text to the GTK display when that back end is in use, and otherwise keeps it in
 * one process-wide string.
 */
#include "platform/Clipboard.h"

#include <mutex>

#include "platform/GtkDisplay.h"

namespace plat {
namespace {

std::mutex g_lock;
// Never freed, so calls during exit still find it; hold g_lock while using it.
std::string& KeptText() {
    static std::string* const text = new std::string;
    return *text;
}

}  // namespace

bool SetClipboardText(std::string_view gbk) {
    if (GtkDisplay* gtk = GetGtkDisplay()) {
        return gtk->SetClipboardText(gbk);
    }
    std::lock_guard<std::mutex> guard(g_lock);
    KeptText() = gbk;
    return true;
}

std::string GetClipboardText() {
    if (GtkDisplay* gtk = GetGtkDisplay()) {
        return gtk->GetClipboardText();
    }
    std::lock_guard<std::mutex> guard(g_lock);
    return KeptText();
}

}  // namespace plat
