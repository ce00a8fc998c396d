// What the leak checker of a sanitizer build is not to report: the blocks
// the desktop libraries keep for the process's life (fontconfig's parser
// loses a few once per process; pango and GTK keep their font, type and
// settings caches; the D-Bus connection SDL opens in the audio module for
// the process's life loses its message buffer; WebKit and its network
// library keep their process-wide state). Included by each file that uses those libraries, so
// every program that links one of them has the list; the definitions are
// weak, so several copies make one.
#pragma once

// GCC says so with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define DIGPIT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIGPIT_LEAK_CHECKED 1
#endif
#endif

#if defined(DIGPIT_LEAK_CHECKED)
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libdbus-1.so\n"
           "leak:libwebkit2gtk-4.1.so\n"
           "leak:libjavascriptcoregtk-4.1.so\n"
           "leak:libsoup-3.0.so\n";
}
#endif
