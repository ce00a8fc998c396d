// Fuzz target: the chat markup on hostile text, in a rich-text box that
// makes links, inline pictures and buttons, and in an edit box with a
// 60-byte limit. The parse must end, the box's books must agree with its
// items, and the edit box must never hold more than its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/ImageRecord.h"
#include "engine/LumarexGui.h"
#include "engine/PpsCodec.h"
#include "platform/Paths.h"
#include "support/HostedEngine.h"
#include "widgets/ChatItem.h"
#include "widgets/MavChatBox.h"
#include "widgets/QoInputBox.h"

namespace {

using namespace Lumarex;

void AddPicture(testing_support::HostedEngine& engine, const char* name, int frames) {
    ImageRecord r;
    r.width = 12;
    r.height = 10;
    r.frameCount = uint16_t(frames);
    r.flags = IMAGE_FLAG_ALPHA;
    r.pixelBytes = uint32_t(12 * 10 * 4 * frames);
    r.pixels = new uint8_t[r.pixelBytes];
    std::memset(r.pixels, 0x80, r.pixelBytes);
    std::vector<uint8_t> pps = EncodePpsImage(r, nullptr, PPS_TYPE_BEST_OF);
    FreeImageRecordData(r);
    auto block = std::make_unique<uint8_t[]>(pps.size());
    std::memcpy(block.get(), pps.data(), pps.size());
    engine.Resources().AddMemory((std::string(name) + ".pps").c_str(), std::move(block),
                                 uint32_t(pps.size()));
}

struct Scene {
    Scene() {
        engine.Objects().AddObject(root, nullptr);
        AddPicture(engine, "pic", 1);
        AddPicture(engine, "btn", 4);
        root->AddObject(box);
        box->MoveTo(160, 100);
        box->Create(150, 80,
                    CHATBOX_FLAG_AUTOSCROLL | CHATBOX_FLAG_SELECTABLE | CHATBOX_FLAG_LINKS |
                        CHATBOX_FLAG_URL_LOAD,
                    0);
        box->SetMaxLines(20);
        box->Show();
        root->AddObject(input);
        input->MoveTo(160, 200);
        input->CreateInput(200, 40, 0);
        input->SetMaxLength(60);
        input->Show();
    }
    testing_support::HostedEngine engine{320, 240};
    CLumarexGui* root = new CLumarexGui();
    CMavChatBox* box = new CMavChatBox();
    CQoInputBox* input = new CQoInputBox();
};

void CheckBooks(CMavChatBox& box) {
    int32_t count = 0;
    for (ChatItem* item = box.FirstItem(); item != nullptr; item = item->next) {
        ++count;
    }
    if (count != box.GetItemCount() || box.GetLineCount() > box.GetMaxLines() ||
        box.GetScrollY() < box.GetContentTop()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Copies go to the process's own clipboard, never a desktop's.
    setenv("DIGPIT_DISPLAY", "headless", 1);
    plat::SetProgramFolder("/nonexistent/digpit-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scene* scene = new Scene();
    const std::string text(reinterpret_cast<const char*>(data), size);
    scene->box->AppendText(text.c_str());
    CheckBooks(*scene->box);
    scene->box->SelectAll();
    scene->box->CopySelection();
    scene->input->Clear();
    scene->input->AppendText(text.c_str());
    CheckBooks(*scene->input);
    if (scene->input->GetTextLength() > 60) {
        std::abort();
    }
    scene->engine.Step(2);
    return 0;
}
