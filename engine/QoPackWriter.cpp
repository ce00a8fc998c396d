/*
 * Gathers resources in memory and lays them out as one pack that CQoFile can read, with the data
 * in the order it was added. AddFile derives the name and extension keys and passes them to Add,
 * Build assembles the bytes, and Save writes what Build returns.
 */
#include "engine/QoPackWriter.h"

#include <cstring>

#include "comm/FileUtil.h"
#include "comm/LittleEndian.h"
#include "engine/QoFile.h"

namespace Lumarex {
namespace {

// Written into the header bytes the client does not read, so a pack names
// what made it when looked at.
constexpr char kSignature[] = "qor resource pack 1";

}  // namespace

void QoPackWriter::AddFile(const std::string& fileName, std::vector<uint8_t> bytes) {
    const std::string name = ResourceNameOf(fileName.c_str());
    Add(HashNameTriple(name.c_str()), HashNameRS(GetFileExtLower(fileName.c_str()).c_str()),
        std::move(bytes));
}

void QoPackWriter::Add(const ResourceKey& key, uint32_t extKey, std::vector<uint8_t> bytes) {
    items_.push_back({key, extKey, std::move(bytes)});
}

std::vector<uint8_t> QoPackWriter::Build() const {
    uint64_t total = kQoHeaderBytes + uint64_t(items_.size()) * kQoEntryBytes;
    for (const Item& item : items_) {
        total += item.bytes.size();
    }
    // Offsets are stored in 32 bits. An empty result is unmistakable as failure, since a pack
    // without items still has its 176-byte header, and Save relies on that.
    if (total > UINT32_MAX) {
        return {};
    }
    std::vector<uint8_t> pack(kQoHeaderBytes + items_.size() * kQoEntryBytes, 0);
    std::memcpy(pack.data(), kSignature, sizeof kSignature);
    WriteU32Le(&pack[kQoCountOffset], uint32_t(items_.size()));
    // Both fields get the same number because the reader refuses a pack whose counts differ.
    WriteU32Le(&pack[kQoStoredOffset], uint32_t(items_.size()));
    pack.reserve(total);
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        uint8_t* entry = &pack[kQoHeaderBytes + i * kQoEntryBytes];
        WriteU32Le(entry, item.key.rs);
        WriteU32Le(entry + 4, item.key.js);
        WriteU32Le(entry + 8, item.key.h31);
        // The pack's size before the insert is this item's offset: with items of 10 and 5 bytes
        // the data starts at 176 + 64 = 240, so the offsets are 240 and 250.
        WriteU32Le(entry + 12, uint32_t(pack.size()));
        WriteU32Le(entry + 16, uint32_t(item.bytes.size()));
        WriteU32Le(entry + 20, item.extKey);
        pack.insert(pack.end(), item.bytes.begin(), item.bytes.end());
    }
    return pack;
}

bool QoPackWriter::Save(const std::string& path) const {
    const std::vector<uint8_t> pack = Build();
    return !pack.empty() &&
           WriteBufferToFile(path.c_str(), pack.data(), uint32_t(pack.size())) == 1;
}

}  // namespace Lumarex
