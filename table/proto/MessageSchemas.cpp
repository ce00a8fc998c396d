#include "table/proto/MessageSchemas.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/stubs/common.h>

#include "table/proto/aiengine.pb.h"
#include "table/proto/qogzo.pb.h"

bool RegisterMessageSchemas() {
    static const bool registered = [] {
        GOOGLE_PROTOBUF_VERIFY_VERSION;
        // Asking for a message's descriptor builds its whole file into the
        // generated pool, and the default instances with it.
        const bool zoBuilt = zo::GetTableInfo::descriptor() != nullptr;
        const bool aiBuilt = AIEngine::Header::descriptor() != nullptr;
        const google::protobuf::DescriptorPool* pool =
            google::protobuf::DescriptorPool::generated_pool();
        return zoBuilt && aiBuilt && pool->FindFileByName("qogzo.proto") != nullptr &&
               pool->FindFileByName("aiengine.proto") != nullptr;
    }();
    return registered;
}

namespace {
// Registration during static construction, as the program expects; the call
// above stays safe whichever static initialiser reaches it first.
const bool registeredAtStartUp = RegisterMessageSchemas();
}  // namespace
