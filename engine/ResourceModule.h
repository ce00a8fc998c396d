// The engine's registry of raw resources: loose files, blocks handed in from
// memory and the entries of ".qor" packs, each under the key of its resource
// name. Bytes are read on first use and kept until the entry is freed; the
// paint module decodes pictures from them, the music module plays sounds.
// UI thread only, like every module.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/BaseModule.h"
#include "engine/ResourceKey.h"
#include "platform/ReadOnlyFile.h"

namespace Lumarex {

class CQoFile;

// Message types of the resource module.
enum : uint32_t {
    LUMAREX_MSG_LOAD_FILE = 1038,       // data: path
    LUMAREX_MSG_LOAD_DIRECTORY = 1039,  // data: folder
    LUMAREX_MSG_LOAD_PACK = 1040,       // data: path
    LUMAREX_MSG_LOAD_MEM_PACK = 1041,   // data: block; param: its length
};

// Entry flags.
enum : uint32_t {
    kResourceEntry = 0x1,      // on every entry
    kResourceOwnsFile = 0x10,  // a loose file: the entry's handle is its own
    kResourceInPack = 0x20,
};

struct ResourceEntry {
    ResourceKey key;
    uint32_t extKey = 0;                 // HashNameRS of the source file's lower-case extension
    uint32_t classKey = 0;               // from the class table
    plat::ReadOnlyFile* file = nullptr;  // where the bytes are read from; the module owns it
    uint32_t flags = 0;
    uint32_t offset = 0;
    uint32_t length = 0;  // 0 for a loose file until it is first loaded
    // The loaded bytes: length + 1, the last one 0.
    std::unique_ptr<uint8_t[]> data;
};

class ResourceModule : public BaseModule {
public:
    ResourceModule() = default;

    int Update() override { return 1; }
    // Its tick has nothing to do: loading happens when asked.
    std::optional<uint32_t> NextWork() override { return std::nullopt; }
    // Closes every file handle; entries stay, but can no longer read.
    int Unload() override;
    int GetId() override { return LUMAREX_MODULE_RESOURCE; }
    const char* GetName() override { return "ResourceModule"; }
    int OnMessage(uint32_t type, uintptr_t data, uint32_t param) override;

    // A loose file under its resource name (or the alias's); it replaces any
    // resource of that name. The zero key when the file cannot be opened.
    ResourceKey AddFile(const char* path, const char* alias = nullptr);
    // A block named like a file ("face.png" is registered as "face.imge",
    // keyed by ".png"); it replaces any resource of that name. The module
    // keeps the bytes in a block of its own that ends in a 0 byte.
    ResourceKey AddMemory(const char* name, std::unique_ptr<uint8_t[]> data, uint32_t length);
    // Every file of the folder; the count includes files that failed to open.
    uint32_t LoadDirectory(const char* folder);
    // The entries of a pack, each unless its name is registered already; the
    // count of table entries, or 0 when the pack is refused (nothing of it is
    // registered then, and the reason goes to the run log).
    uint32_t LoadPack(const char* path);
    // The same for a pack in memory; each entry's bytes are copied at once.
    uint32_t LoadMemPack(const uint8_t* block, size_t length);

    bool Exists(const ResourceKey& key) const;
    // The bytes, loaded on first use; null when unknown or unreadable.
    const uint8_t* GetData(const ResourceKey& key);
    // The entry with its bytes loaded, or null.
    ResourceEntry* LoadData(const ResourceKey& key);
    // Drops the resource of a file's path (its key formed as AddFile would).
    void FreeByPath(const char* path);
    // Drops an entry, its bytes and, for a loose file, its handle.
    void FreeData(const ResourceKey& key);

    size_t EntryCount() const { return entries_.size(); }
    size_t OpenFileCount() const { return files_.size(); }

private:
    ResourceKey AddOpenedFile(std::unique_ptr<plat::ReadOnlyFile> file, const char* path,
                              const char* alias);
    // Every entry of an accepted pack whose name is not registered yet: read
    // from `shared` later, or (null) copied out of the pack now.
    void RegisterPackEntries(CQoFile& pack, plat::ReadOnlyFile* shared);
    void ReportRefusedPack(const char* text, const std::string& reason);
    void CloseFile(plat::ReadOnlyFile* file);

    std::map<ResourceKey, ResourceEntry> entries_;
    std::vector<std::unique_ptr<plat::ReadOnlyFile>> files_;
};

}  // namespace Lumarex
