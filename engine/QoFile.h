// Readers of ".qor" resource packs: a 176-byte header, a table of 32-byte
// entries right behind it, and the resources' bytes, stored plainly, at the
// offsets the table gives (little-endian throughout).
//
//   header  100: entry count (bounds and iteration)   104: entries stored
//   entry     0: rs, js, h31 of the resource name     12: offset from the pack's start
//            16: length    20: HashNameRS of the source file's extension
//
// A pack comes from disk and may be damaged: it opens only when both counts
// agree, the table lies inside the pack and every entry's bytes do too.
// Anything else leaves the reader closed with the reason in Error().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ResourceKey.h"

namespace plat {
class ReadOnlyFile;
}

namespace Lumarex {

inline constexpr size_t kQoHeaderBytes = 176;
inline constexpr size_t kQoEntryBytes = 32;
inline constexpr size_t kQoCountOffset = 100;
inline constexpr size_t kQoStoredOffset = 104;

// The part of a table entry the client reads.
struct QoEntry {
    ResourceKey key;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t extKey = 0;
};

class CQoFile {
public:
    // Reads the header and the table of the pack at `path` (either separator,
    // GBK), then closes it again.
    explicit CQoFile(const char* path);
    virtual ~CQoFile();
    CQoFile(const CQoFile&) = delete;
    CQoFile& operator=(const CQoFile&) = delete;

    // Copies entry `index`'s bytes into the buffer: 0 when the index is not
    // below the count or the buffer is shorter than the entry.
    virtual int ReadEntry(uint32_t index, uint8_t* buffer, uint32_t bufferLength);
    // The entry's bytes in a new block of length + 1 ending in a 0 byte; null
    // when the pack is not open, the index is out of range or the read fails.
    virtual std::unique_ptr<uint8_t[]> LoadEntryData(uint32_t index);
    virtual bool IsOpen() const;

    uint32_t Count() const { return uint32_t(table_.size()); }
    // Iteration: First, then GetEntry and Next until Next answers 0. A nonzero
    // extension key makes Next skip entries of other extensions.
    void First() { current_ = 0; }
    int Next(uint32_t extKey = 0);
    QoEntry GetEntry() const;
    const QoEntry& Entry(uint32_t index) const { return table_[index]; }

    const uint8_t* Header() const { return header_; }
    const std::string& Path() const { return path_; }
    const std::string& Error() const { return error_; }

protected:
    CQoFile() = default;
    // Takes header and table from the first bytes of a pack of `packBytes`
    // bytes, checking everything; false (with Error set) refuses it.
    bool ParseHead(const uint8_t* head, size_t headBytes, uint64_t packBytes);
    bool ParseHeader(const uint8_t* header, uint64_t packBytes, uint32_t& count);

    uint8_t header_[kQoHeaderBytes] = {};
    std::vector<QoEntry> table_;
    std::string error_;

private:
    std::string path_;        // set only when the pack opened
    std::string nativePath_;  // where reads reopen it
    uint32_t current_ = 0;
};

// A pack held in memory by the caller, who keeps the block alive while the
// reader is used.
class CQoMemFile : public CQoFile {
public:
    CQoMemFile(const uint8_t* block, size_t length);

    int ReadEntry(uint32_t index, uint8_t* buffer, uint32_t bufferLength) override;
    std::unique_ptr<uint8_t[]> LoadEntryData(uint32_t index) override;
    bool IsOpen() const override;

    const uint8_t* Block() const { return block_; }

private:
    const uint8_t* block_ = nullptr;  // null unless the pack was accepted
};

}  // namespace Lumarex
