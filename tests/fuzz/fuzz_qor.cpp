// Fuzz target: the ".qor" reader on hostile bytes, as a pack in memory and
// through the resource module, which must either refuse the pack whole or
// register entries whose every byte lies inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/QoFile.h"
#include "engine/ResourceModule.h"
#include "platform/Paths.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refusals are logged beside the program; a folder that does not exist
    // keeps the runs from writing a log line each.
    plat::SetProgramFolder("/nonexistent/digpit-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Lumarex;
    CQoMemFile pack(data, size);
    if (pack.IsOpen()) {
        for (uint32_t i = 0; i < pack.Count(); ++i) {
            const std::unique_ptr<uint8_t[]> bytes = pack.LoadEntryData(i);
            const QoEntry& e = pack.Entry(i);
            if (!bytes || std::memcmp(bytes.get(), data + e.offset, e.length) != 0) {
                std::abort();
            }
        }
    }
    ResourceModule module;
    const uint32_t count = module.LoadMemPack(data, size);
    if (count != (pack.IsOpen() ? pack.Count() : 0) || (count == 0 && module.EntryCount() != 0)) {
        std::abort();
    }
    pack.First();
    for (uint32_t i = 0; i < count; ++i, pack.Next()) {
        module.GetData(pack.GetEntry().key);
    }
    return 0;
}
