/*
 * Opens resource packs from disk or from memory and hands out their entries by index. Both public
 * constructors go through ParseHead, which checks the header and every entry before it fills
 * table_, so later reads need only check the index and the buffer length. The disk reader holds no
 * file open between calls and reopens nativePath_ for each read, while the memory reader copies
 * out of the caller's block. First, Next and GetEntry share the one position current_, so a reader
 * supports one walk at a time.
 */
#include "engine/QoFile.h"

#include <cstdio>
#include <cstring>

#include "comm/LittleEndian.h"
#include "platform/NativePath.h"
#include "platform/ReadOnlyFile.h"

namespace Lumarex {
namespace {

QoEntry ReadTableEntry(const uint8_t* p) {
    QoEntry e;
    e.key.rs = ReadU32Le(p);
    e.key.js = ReadU32Le(p + 4);
    e.key.h31 = ReadU32Le(p + 8);
    e.offset = ReadU32Le(p + 12);
    e.length = ReadU32Le(p + 16);
    e.extKey = ReadU32Le(p + 20);
    return e;
}

// The parameter types widen 32-bit counts to what %llu reads from the variable arguments.
std::string Format(const char* format, unsigned long long a, unsigned long long b) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// An entry of length 0 still gets a one-byte block, so callers can tell it from the null that
// means failure.
std::unique_ptr<uint8_t[]> NewZeroEndedBlock(uint32_t length) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[size_t(length) + 1]);
    block[length] = 0;
    return block;
}

}  // namespace

CQoFile::CQoFile(const char* path) {
    const std::string native = plat::ResolveNativePath(path != nullptr ? path : "");
    const std::unique_ptr<plat::ReadOnlyFile> file = plat::ReadOnlyFile::Open(native);
    if (!file) {
        error_ = "cannot be opened";
        return;
    }
    const int64_t size = file->Size();
    uint32_t count = 0;
    if (size < int64_t(kQoHeaderBytes) || !file->ReadAt(0, header_, kQoHeaderBytes)) {
        error_ = "shorter than its header";
        return;
    }
    // The count must pass this check before it sizes the table: a damaged count of 0xFFFFFFFF
    // would otherwise ask for about 137 GB.
    if (!ParseHeader(header_, uint64_t(size), count)) {
        return;
    }
    std::vector<uint8_t> table(size_t(count) * kQoEntryBytes);
    if (!file->ReadAt(kQoHeaderBytes, table.data(), table.size())) {
        error_ = "table cannot be read";
        return;
    }
    // ParseHead expects header and table back to back, as they lie in a pack held in memory.
    std::vector<uint8_t> head(header_, header_ + kQoHeaderBytes);
    head.insert(head.end(), table.begin(), table.end());
    if (!ParseHead(head.data(), head.size(), uint64_t(size))) {
        return;
    }
    // Set last because IsOpen tests path_; each earlier return leaves the reader closed with
    // error_ filled.
    path_ = path;
    nativePath_ = native;
}

CQoFile::~CQoFile() = default;

bool CQoFile::ParseHeader(const uint8_t* header, uint64_t packBytes, uint32_t& count) {
    count = ReadU32Le(header + kQoCountOffset);
    const uint32_t stored = ReadU32Le(header + kQoStoredOffset);
    if (count != stored) {
        error_ = Format("entry counts disagree (%llu, %llu)", count, stored);
        return false;
    }
    // Computed in 64 bits, since count * 32 would wrap a 32-bit product from 134217728 entries on.
    // Three entries end at 176 + 96 = 272.
    const uint64_t tableEnd = kQoHeaderBytes + uint64_t(count) * kQoEntryBytes;
    if (tableEnd > packBytes) {
        error_ = Format("table of %llu entries does not fit %llu bytes", count, packBytes);
        return false;
    }
    return true;
}

bool CQoFile::ParseHead(const uint8_t* head, size_t headBytes, uint64_t packBytes) {
    table_.clear();
    uint32_t count = 0;
    if (headBytes < kQoHeaderBytes) {
        error_ = "shorter than its header";
        return false;
    }
    // ParseHeader measures the table against the whole pack; the second test measures it against
    // the bytes actually passed in. Only the second leaves error_ empty, which selects the message
    // below.
    if (!ParseHeader(head, packBytes, count) ||
        headBytes < kQoHeaderBytes + size_t(count) * kQoEntryBytes) {
        if (error_.empty()) {
            error_ = "table cut short";
        }
        return false;
    }
    std::memcpy(header_, head, kQoHeaderBytes);
    // Entries gather in a local table, so a refusal partway leaves table_ empty, although header_
    // already holds the new header.
    std::vector<QoEntry> table;
    table.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const QoEntry e = ReadTableEntry(head + kQoHeaderBytes + size_t(i) * kQoEntryBytes);
        // The sum is widened first: offset 0xFFFFFFF0 plus length 0x20 gives 0x100000010 and is
        // refused, where 32 bits would wrap to 0x10 and pass.
        if (uint64_t(e.offset) + e.length > packBytes) {
            error_ = Format("entry %llu reaches past the pack's end (%llu bytes)", i, packBytes);
            return false;
        }
        table.push_back(e);
    }
    table_ = std::move(table);
    error_.clear();
    return true;
}

// The search starts behind current_, so the entry that First selects is not matched against
// extKey; a filtering caller compares that one itself. When nothing matches, current_ stays put.
int CQoFile::Next(uint32_t extKey) {
    for (uint32_t i = current_ + 1; i < table_.size(); ++i) {
        if (extKey == 0 || table_[i].extKey == extKey) {
            current_ = i;
            return 1;
        }
    }
    return 0;
}

QoEntry CQoFile::GetEntry() const {
    return current_ < table_.size() ? table_[current_] : QoEntry{};
}

bool CQoFile::IsOpen() const {
    return !path_.empty();
}

int CQoFile::ReadEntry(uint32_t index, uint8_t* buffer, uint32_t bufferLength) {
    if (!IsOpen() || index >= table_.size() || bufferLength < table_[index].length) {
        return 0;
    }
    const std::unique_ptr<plat::ReadOnlyFile> file = plat::ReadOnlyFile::Open(nativePath_);
    return file && file->ReadAt(table_[index].offset, buffer, table_[index].length) ? 1 : 0;
}

std::unique_ptr<uint8_t[]> CQoFile::LoadEntryData(uint32_t index) {
    if (!IsOpen() || index >= table_.size()) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> block = NewZeroEndedBlock(table_[index].length);
    if (ReadEntry(index, block.get(), table_[index].length) == 0) {
        return nullptr;
    }
    return block;
}

CQoMemFile::CQoMemFile(const uint8_t* block, size_t length) {
    if (block == nullptr) {
        error_ = "no block";
        return;
    }
    // The block is the whole pack, so its length serves as both the head size and the pack size.
    // block_ stays null on refusal, which is what IsOpen reports.
    if (ParseHead(block, length, length)) {
        block_ = block;
    }
}

bool CQoMemFile::IsOpen() const {
    return block_ != nullptr;
}

int CQoMemFile::ReadEntry(uint32_t index, uint8_t* buffer, uint32_t bufferLength) {
    if (!IsOpen() || index >= table_.size() || bufferLength < table_[index].length) {
        return 0;
    }
    // An empty entry touches neither pointer, so its buffer may be null.
    if (table_[index].length > 0) {
        std::memcpy(buffer, block_ + table_[index].offset, table_[index].length);
    }
    return 1;
}

std::unique_ptr<uint8_t[]> CQoMemFile::LoadEntryData(uint32_t index) {
    if (!IsOpen() || index >= table_.size()) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> copy = NewZeroEndedBlock(table_[index].length);
    // The answer can be ignored: the index was checked above and the buffer length equals the
    // entry's.
    ReadEntry(index, copy.get(), table_[index].length);
    return copy;
}

}  // namespace Lumarex
