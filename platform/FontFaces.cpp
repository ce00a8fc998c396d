#include "platform/FontFaces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/TextCodec.h"

namespace plat {

namespace {

// Installed families for each face name, best look first. The faces are
// fixed-pitch CJK faces whose Latin letters are half as wide as a Chinese
// character, which is what every layout of the program assumes.
struct FaceChoice {
    const char* gbkName;
    std::vector<const char*> families;
};

const std::vector<FaceChoice>& FaceChoices() {
    static const std::vector<FaceChoice> choices = {
        // "宋体" names a Ming face; this one has hand-drawn bitmaps at 11-16 px,
        // so the small texts of the layouts stay crisp.
        {"宋体", {"AR PL UMing CN", "WenQuanYi Zen Hei Mono"}},
        {"黑体", {"WenQuanYi Zen Hei Mono", "WenQuanYi Micro Hei Mono"}},
        // No rounded Chinese face is packaged; the smoother of the Hei faces.
        {"幼圆", {"WenQuanYi Micro Hei Mono", "WenQuanYi Zen Hei Mono"}},
    };
    return choices;
}

// Shared by every face for characters its own files lack.
const std::vector<const char*>& FallbackFamilies() {
    static const std::vector<const char*> families = {"WenQuanYi Zen Hei Mono", "AR PL UMing CN",
                                                      "WenQuanYi Micro Hei Mono", "DejaVu Sans"};
    return families;
}

std::mutex& ConfigLock() {
    static std::mutex lock;
    return lock;
}

FcConfig* Config() {
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool HasFamily(FcPattern* font, const std::string& wanted) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (Lower(reinterpret_cast<const char*>(name)) == Lower(wanted)) {
            return true;
        }
    }
    return false;
}

std::optional<FontFile> FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetString(font, FC_FAMILY, 0, &family);
    return FontFile{reinterpret_cast<const char*>(file), index,
                    family != nullptr ? reinterpret_cast<const char*>(family) : ""};
}

// The installed file of exactly this family (fontconfig would otherwise answer
// its nearest substitute).
std::optional<FontFile> FindFamily(const std::string& utf8Family) {
    static std::map<std::string, std::optional<FontFile>> found;
    auto cached = found.find(utf8Family);
    if (cached != found.end()) {
        return cached->second;
    }
    std::optional<FontFile> result;
    if (FcConfig* config = Config()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(utf8Family.c_str()));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult status = FcResultNoMatch;
        if (FcPattern* font = FcFontMatch(config, pattern, &status)) {
            if (HasFamily(font, utf8Family)) {
                result = FileOf(font);
            }
            FcPatternDestroy(font);
        }
        FcPatternDestroy(pattern);
    }
    found.emplace(utf8Family, result);
    return result;
}

void AppendFamily(std::vector<FontFile>& files, const std::string& family) {
    std::optional<FontFile> file = FindFamily(family);
    if (file && std::find(files.begin(), files.end(), *file) == files.end()) {
        files.push_back(*file);
    }
}

}  // namespace

std::vector<FontFile> FontFilesForFace(std::string_view gbkFace) {
    std::lock_guard guard(ConfigLock());
    const std::vector<FaceChoice>& choices = FaceChoices();
    const FaceChoice* choice = &choices.front();  // the default face
    bool known = false;
    for (const FaceChoice& candidate : choices) {
        if (gbkFace == candidate.gbkName) {
            choice = &candidate;
            known = true;
        }
    }
    std::vector<FontFile> files;
    if (!known && !gbkFace.empty()) {
        // A face the table does not know is used when installed under that name.
        AppendFamily(files, GbkToUtf8(gbkFace));
    }
    for (const char* family : choice->families) {
        AppendFamily(files, family);
    }
    for (const char* family : FallbackFamilies()) {
        AppendFamily(files, family);
    }
    return files;
}

std::optional<FontFile> FontFileWithChar(char32_t codePoint) {
    std::lock_guard guard(ConfigLock());
    FcConfig* config = Config();
    if (config == nullptr) {
        return std::nullopt;
    }
    std::optional<FontFile> result;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, codePoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    if (FcPattern* font = FcFontMatch(config, pattern, &status)) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) == FcResultMatch &&
            FcCharSetHasChar(has, codePoint)) {
            result = FileOf(font);
        }
        FcPatternDestroy(font);
    }
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    return result;
}

}  // namespace plat

#include "platform/LeakSuppressions.h"
