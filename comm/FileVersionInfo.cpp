/*
 * Describes the running program from its built-in version numbers, without parsing the file, and
 * refuses any other path. Create clears the record before it checks the path, so nothing of an
 * earlier result survives a refusal; GetFileVersionPart then unpacks what Create packed.
 * FindTranslation uses none of this state and searches only the table passed in.
 */
#include "comm/FileVersionInfo.h"

#include <filesystem>
#include <system_error>

#include "platform/Paths.h"
#include "platform/Version.h"

namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr uint32_t kFixedStructVersion = 0x00010000;
constexpr uint32_t kFlagsMask = 0x3F;
constexpr uint32_t kTypeApplication = 1;

// Compares the files themselves and not their spelling, so a relative path or a link to the
// program matches. An error, such as a missing file, counts as no match.
bool IsProgramFile(const char* path) {
    std::error_code error;
    return std::filesystem::equivalent(plat::NormalizePath(path), plat::ProgramPath(), error);
}

}  // namespace

void CFileVersionInfo::Reset() {
    fixed_ = FixedFileInfo{};
    for (std::string& text : texts_) {
        text.clear();
    }
}

int32_t CFileVersionInfo::Create(const char* path) {
    Reset();
    if (path == nullptr || !IsProgramFile(path)) {
        return 0;
    }
    plat::ProgramVersion version = plat::GetProgramVersion();
    uint32_t ms = uint32_t{version.major} << 16 | version.minor;
    uint32_t ls = uint32_t{version.patch} << 16 | version.build;
    fixed_.signature = kFixedSignature;
    fixed_.structVersion = kFixedStructVersion;
    fixed_.fileVersionMS = fixed_.productVersionMS = ms;
    fixed_.fileVersionLS = fixed_.productVersionLS = ls;
    fixed_.flagsMask = kFlagsMask;
    fixed_.type = kTypeApplication;

    std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                       std::to_string(version.patch) + "." + std::to_string(version.build);
    texts_[kFileVersion] = text;
    texts_[kProductVersion] = text;
    return 1;
}

uint16_t CFileVersionInfo::GetFileVersionPart(int32_t index) const {
    switch (index) {
        case 0:
            return static_cast<uint16_t>(fixed_.fileVersionLS & 0xFFFF);
        case 1:
            return static_cast<uint16_t>(fixed_.fileVersionLS >> 16);
        case 2:
            return static_cast<uint16_t>(fixed_.fileVersionMS & 0xFFFF);
        case 3:
            return static_cast<uint16_t>(fixed_.fileVersionMS >> 16);
        default:
            return 0;
    }
}

// Searches for an exact language first and, if allowPrimary is set, again by the low byte alone,
// so 0x0809 can stand in for 0x0409 but never beats an exact entry further down. Without a match,
// entry is left untouched.
int32_t CFileVersionInfo::FindTranslation(const uint16_t* table, uint32_t lengthBytes,
                                          uint16_t language, uint32_t& entry, bool allowPrimary) {
    if (table == nullptr) {
        return 0;
    }
    // An entry is two 16-bit words; leftover bytes are ignored, so 10 bytes give 2 entries.
    uint32_t count = lengthBytes / 4;
    for (int pass = 0; pass < (allowPrimary ? 2 : 1); ++pass) {
        for (uint32_t i = 0; i < count; ++i) {
            uint16_t entryLanguage = table[2 * i];
            bool match =
                pass == 0 ? entryLanguage == language : (entryLanguage & 0xFF) == (language & 0xFF);
            if (match) {
                // The language goes in the low half: words 0x0409 and 0x04B0 give 0x04B00409.
                entry = entryLanguage | uint32_t{table[2 * i + 1]} << 16;
                return 1;
            }
        }
    }
    return 0;
}
