/*
 * Registers raw resources from loose files, folders, memory blocks and packs, and loads their
 * bytes on demand. The map holds the entries by key, while files_ owns the open handles; an
 * entry's file is a borrowed pointer to one of them, so a handle must not go while an entry still
 * points at it. Loose files and memory blocks replace an entry of the same key, whereas pack
 * entries give way to it. LoadData is the one place that reads through the handles, and GetData
 * goes through it.
 */
#include "engine/ResourceModule.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "comm/FileUtil.h"
#include "comm/Log.h"
#include "engine/QoFile.h"
#include "engine/RunLog.h"
#include "platform/NativePath.h"
#include "platform/ReadOnlyFile.h"

namespace Lumarex {

int ResourceModule::Unload() {
    // The borrowed pointers are cleared before their owners are destroyed, so none is left
    // dangling. Entries whose bytes were loaded earlier still answer LoadData; the others answer
    // null.
    for (auto& [key, entry] : entries_) {
        entry.file = nullptr;
    }
    files_.clear();
    return 1;
}

int ResourceModule::OnMessage(uint32_t type, uintptr_t data, uint32_t param) {
    const char* text = reinterpret_cast<const char*>(data);
    switch (type) {
        case LUMAREX_MSG_LOAD_FILE:
            // The key is dropped here, so a sender gets 0 whether or not the file could be opened.
            AddFile(text);
            return 0;
        case LUMAREX_MSG_LOAD_DIRECTORY:
            return int(LoadDirectory(text));
        case LUMAREX_MSG_LOAD_PACK:
            return int(LoadPack(text));
        case LUMAREX_MSG_LOAD_MEM_PACK:
            return int(LoadMemPack(reinterpret_cast<const uint8_t*>(data), param));
        default:
            return LUMAREX_RETURN_OK;
    }
}

ResourceKey ResourceModule::AddFile(const char* path, const char* alias) {
    if (path == nullptr) {
        return {};
    }
    // The native path is used for opening alone; name and key come from the path as the caller
    // wrote it.
    return AddOpenedFile(plat::ReadOnlyFile::Open(plat::ResolveNativePath(path)), path, alias);
}

ResourceKey ResourceModule::AddOpenedFile(std::unique_ptr<plat::ReadOnlyFile> file,
                                          const char* path, const char* alias) {
    // Leaving before the map is touched keeps an older resource of the same name when the new file
    // cannot be opened.
    if (!file) {
        return {};
    }
    const std::string name = ResourceNameOf(path, alias);
    ResourceEntry entry;
    entry.key = HashNameTriple(name.c_str());
    entry.extKey = HashNameRS(GetFileExtLower(path).c_str());
    entry.classKey = ResourceClassKey(entry.extKey);
    entry.file = file.get();
    // Offset and length stay 0, which tells LoadData to ask the file for its size on first use.
    entry.flags = kResourceEntry | kResourceOwnsFile;
    files_.push_back(std::move(file));
    const ResourceKey key = entry.key;
    // emplace does not overwrite an existing key, so the old entry has to go first or the new one
    // would be lost.
    FreeData(key);
    entries_.emplace(key, std::move(entry));
    return key;
}

ResourceKey ResourceModule::AddMemory(const char* name, std::unique_ptr<uint8_t[]> data,
                                      uint32_t length) {
    if (name == nullptr) {
        return {};
    }
    ResourceEntry entry;
    entry.key = HashNameTriple(ResourceNameOf(name).c_str());
    entry.extKey = HashNameRS(GetFileExtLower(name).c_str());
    entry.classKey = ResourceClassKey(entry.extKey);
    // The entry is flagged like a loose file but has no handle, which is why FreeData also tests
    // the file pointer.
    entry.flags = kResourceEntry | kResourceOwnsFile;
    entry.length = length;
    // Every loaded block ends in a 0 byte past its length.
    entry.data.reset(new uint8_t[size_t(length) + 1]);
    if (length > 0 && data) {
        std::memcpy(entry.data.get(), data.get(), length);
    }
    entry.data[length] = 0;
    const ResourceKey key = entry.key;
    FreeData(key);
    entries_.emplace(key, std::move(entry));
    return key;
}

uint32_t ResourceModule::LoadDirectory(const char* folder) {
    if (folder == nullptr) {
        return 0;
    }
    uint32_t count = 0;
    for (const plat::FolderFile& f : plat::ListFolderFiles(folder)) {
        // Files sharing title and class replace each other: with "face.png" and "face.jpg" in the
        // folder the count is 2, but one entry remains, that of the later file.
        AddOpenedFile(plat::ReadOnlyFile::Open(f.nativePath), f.gbkName.c_str(), nullptr);
        ++count;
    }
    return count;
}

void ResourceModule::ReportRefusedPack(const char* text, const std::string& reason) {
    WriteRunLog("%s (%s)", text, reason.c_str());
    WriteGameLog("%s", text);
    // Sent, not posted: the text lives only for this call.
    SendMessage(LUMAREX_MODULE_ERROR, LUMAREX_MSG_ERROR, MessageData(text), 0);
}

void ResourceModule::RegisterPackEntries(CQoFile& pack, plat::ReadOnlyFile* shared) {
    for (uint32_t i = 0; i < pack.Count(); ++i) {
        const QoEntry& e = pack.Entry(i);
        // The first registration wins, also between two entries of the same pack. A loose file
        // added before the pack therefore overrides the pack's copy.
        if (entries_.count(e.key) != 0) {
            continue;
        }
        ResourceEntry entry;
        entry.key = e.key;
        entry.extKey = e.extKey;
        entry.classKey = ResourceClassKey(e.extKey);
        entry.file = shared;
        entry.flags = kResourceEntry | kResourceInPack;
        entry.offset = e.offset;
        entry.length = e.length;
        if (shared == nullptr) {
            entry.data = pack.LoadEntryData(i);  // a pack in memory is copied at once
        }
        entries_.emplace(e.key, std::move(entry));
    }
}

uint32_t ResourceModule::LoadPack(const char* path) {
    if (path == nullptr) {
        return 0;
    }
    // This object serves to check the pack and read its table, and it ends with the call. Later
    // reads need a handle that lives on, hence the second opening below.
    CQoFile pack(path);
    std::unique_ptr<plat::ReadOnlyFile> shared;
    std::string reason = pack.Error();
    if (pack.IsOpen()) {
        shared = plat::ReadOnlyFile::Open(plat::ResolveNativePath(path));
        if (!shared) {
            reason = "cannot be opened again";
        }
    }
    if (!shared) {
        char text[600];
        std::snprintf(text, sizeof text, "资源包%s加载失败!", path);
        ReportRefusedPack(text, reason);
        return 0;
    }
    RegisterPackEntries(pack, shared.get());
    // Moving the unique_ptr leaves the file object where it is, so the pointers just stored in the
    // entries stay valid. The handle is kept even if every name was already taken.
    files_.push_back(std::move(shared));
    return pack.Count();
}

uint32_t ResourceModule::LoadMemPack(const uint8_t* block, size_t length) {
    CQoMemFile pack(block, length);
    if (!pack.IsOpen()) {
        char text[64];
        // A block has no path, so its address in hexadecimal identifies it in the message.
        std::snprintf(text, sizeof text, "资源包%" PRIxPTR "加载失败!", uintptr_t(block));
        ReportRefusedPack(text, pack.Error());
        return 0;
    }
    RegisterPackEntries(pack, nullptr);
    return pack.Count();
}

bool ResourceModule::Exists(const ResourceKey& key) const {
    return entries_.count(key) != 0;
}

// Bytes already present are returned without touching the file. A failed read leaves the entry
// without data, so the next call tries again.
ResourceEntry* ResourceModule::LoadData(const ResourceKey& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        return nullptr;
    }
    ResourceEntry& entry = it->second;
    if (!entry.data && entry.file != nullptr) {
        // Only a loose file learns its length here; a pack entry of 0 bytes
        // is empty, not the rest of the pack.
        if (entry.length == 0 && (entry.flags & kResourceOwnsFile)) {
            const int64_t size = entry.file->Size();
            // The limit keeps the size within 32 bits with room for the final 0 byte: 4294967294
            // is the largest size accepted.
            if (size < 0 || size >= int64_t(UINT32_MAX)) {
                WriteRunLog("resource file %s cannot be loaded (size %" PRId64 ")",
                            entry.file->Path().c_str(), size);
                return nullptr;
            }
            entry.length = uint32_t(size);
        }
        // An empty file still gets a block of one byte, so its data is not null and it counts as
        // loaded from then on.
        std::unique_ptr<uint8_t[]> data(new uint8_t[size_t(entry.length) + 1]);
        data[entry.length] = 0;
        if (entry.length > 0 && !entry.file->ReadAt(entry.offset, data.get(), entry.length)) {
            WriteRunLog("resource bytes of %s cannot be read (%u at %u)",
                        entry.file->Path().c_str(), entry.length, entry.offset);
            return nullptr;
        }
        // Handed over after the read has succeeded, so a partly filled block never reaches the
        // entry.
        entry.data = std::move(data);
    }
    return entry.data ? &entry : nullptr;
}

const uint8_t* ResourceModule::GetData(const ResourceKey& key) {
    const ResourceEntry* entry = LoadData(key);
    return entry ? entry->data.get() : nullptr;
}

// The name is formed without an alias, so a resource added under an alias is not found by its
// path. "face.jpg" also drops what was added as "face.png".
void ResourceModule::FreeByPath(const char* path) {
    if (path != nullptr) {
        FreeData(HashNameTriple(ResourceNameOf(path).c_str()));
    }
}

void ResourceModule::CloseFile(plat::ReadOnlyFile* file) {
    const auto it = std::find_if(files_.begin(), files_.end(),
                                 [file](const auto& owned) { return owned.get() == file; });
    if (it != files_.end()) {
        files_.erase(it);
    }
}

// Pointers obtained from GetData or LoadData for this key end here. The key is not read after the
// erase, so it may be a reference to the entry's own key.
void ResourceModule::FreeData(const ResourceKey& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        return;
    }
    ResourceEntry& entry = it->second;
    // A pack's handle serves all its entries and must survive the freeing of one; it stays open
    // until Unload.
    if ((entry.flags & kResourceEntry) && (entry.flags & kResourceOwnsFile) &&
        entry.file != nullptr) {
        CloseFile(entry.file);
    }
    entries_.erase(it);
}

}  // namespace Lumarex
