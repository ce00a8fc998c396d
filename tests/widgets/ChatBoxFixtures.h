// What the rich-text box tests share: a box made on the hosted engine, its
// items as positions and text, and a subclass that records the links it
// is asked to open.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "widgets/MavChatBox.h"
#include "widgets/WidgetFixtures.h"

namespace chat_box_fixtures {

using namespace Lumarex;
using namespace widget_fixtures;

class RecordingChatBox : public CMavChatBox {
public:
    void OpenUrl(const char* text) override { opened.emplace_back(text != nullptr ? text : ""); }
    std::vector<std::string> opened;
};

struct Placed {
    int32_t x, y, width, height;
    friend bool operator==(const Placed&, const Placed&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "{" << p.x << "," << p.y << "," << p.width << "," << p.height << "}";
}

class ChatBoxTest : public WidgetTest {
protected:
    // A box of w x h centred at (200, 150), shown.
    template <class Box = RecordingChatBox>
    Box* MakeBox(int32_t w, int32_t h, uint32_t flags) {
        auto* box = Add<Box>();
        box->MoveTo(200, 150);
        box->Create(w, h, flags, 0);
        box->Show();
        box->Update();
        return box;
    }
    static std::vector<Placed> Positions(CMavChatBox& box) {
        std::vector<Placed> placed;
        for (ChatItem* item = box.FirstItem(); item != nullptr; item = item->next) {
            placed.push_back({item->x, item->y, item->width, item->height});
        }
        return placed;
    }
    static std::string Text(CMavChatBox& box) { return box.TextOfItems(box.FirstItem(), nullptr); }
    static std::vector<uint32_t> Colours(CMavChatBox& box) {
        std::vector<uint32_t> colours;
        for (ChatItem* item = box.FirstItem(); item != nullptr; item = item->next) {
            colours.push_back(item->colour);
        }
        return colours;
    }
};

}  // namespace chat_box_fixtures
