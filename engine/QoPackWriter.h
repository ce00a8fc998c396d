// Builds ".qor" packs (the layout is in QoFile.h) for tools and tests: each
// resource is added under the resource name its file would get, with the
// extension key of that file, and the bytes follow the table in the order
// they were added.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ResourceKey.h"

namespace Lumarex {

class QoPackWriter {
public:
    // A resource as the file `fileName` ("back.png", GBK) would be registered:
    // named by its title and class ("back.imge"), keyed by its lower-case
    // extension.
    void AddFile(const std::string& fileName, std::vector<uint8_t> bytes);
    // A resource under an explicit key and extension key.
    void Add(const ResourceKey& key, uint32_t extKey, std::vector<uint8_t> bytes);

    size_t Count() const { return items_.size(); }
    // The whole pack; empty when it would exceed 4 GiB.
    std::vector<uint8_t> Build() const;
    // Writes the pack to `path` (GBK, either separator); false on failure.
    bool Save(const std::string& path) const;

private:
    struct Item {
        ResourceKey key;
        uint32_t extKey;
        std::vector<uint8_t> bytes;
    };
    std::vector<Item> items_;
};

}  // namespace Lumarex
