// The version record of a file. The program's own file carries the record
// the build generates from the project's version; other files have none.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The fixed part of a version record, in the standard 52-byte layout.
struct FixedFileInfo {
    uint32_t signature;
    uint32_t structVersion;
    uint32_t fileVersionMS;  // major << 16 | minor
    uint32_t fileVersionLS;  // third << 16 | fourth
    uint32_t productVersionMS;
    uint32_t productVersionLS;
    uint32_t flagsMask;
    uint32_t flags;
    uint32_t os;
    uint32_t type;
    uint32_t subtype;
    uint32_t dateMS;
    uint32_t dateLS;
};
static_assert(sizeof(FixedFileInfo) == 52);

class CFileVersionInfo {
public:
    // The twelve standard keys, in the order Create reads them.
    enum Key {
        kCompanyName,
        kFileDescription,
        kFileVersion,
        kInternalName,
        kLegalCopyright,
        kOriginalFileName,
        kProductName,
        kProductVersion,
        kComments,
        kLegalTrademarks,
        kPrivateBuild,
        kSpecialBuild,
        kKeyCount
    };

    CFileVersionInfo() { Reset(); }
    virtual ~CFileVersionInfo() = default;
    virtual void Reset();

    // 1 when the file has a version record (it was read), else 0 with
    // everything empty.
    int32_t Create(const char* path);

    // 16-bit part of the file version: 0 the last, 3 the first (major);
    // any other index 0.
    uint16_t GetFileVersionPart(int32_t index) const;

    // Searches a translation table (entries of a 16-bit language and a
    // 16-bit code page) for the language, or with allowPrimary for its
    // primary language (low byte); the entry goes to `entry` as
    // language | codePage << 16. 1 when found.
    static int32_t FindTranslation(const uint16_t* table, uint32_t lengthBytes, uint16_t language,
                                   uint32_t& entry, bool allowPrimary);

    const FixedFileInfo& GetFixedInfo() const { return fixed_; }
    const std::string& GetText(Key key) const { return texts_[key]; }

private:
    FixedFileInfo fixed_;
    std::array<std::string, kKeyCount> texts_;
};
