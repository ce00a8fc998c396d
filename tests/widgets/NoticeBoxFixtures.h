// The notice boxes' skin for the widget tests: the two templates (a
// 30-pixel title band and 5-pixel edges around a clear hole, then a solid
// content frame), their buttons and a three-frame head picture.
#pragma once

#include <cstdint>
#include <string>

#include "widgets/WidgetFixtures.h"

namespace widget_fixtures {

inline constexpr uint32_t kSkinColour = 0xFF205020;     // opaque border, 0xAABBGGRR
inline constexpr uint32_t kContentColour = 0xFFE0F0F0;  // the content frame
inline constexpr int32_t kTitleBand = 30, kEdge = 5;

class NoticeBoxTest : public WidgetTest {
protected:
    NoticeBoxTest() {
        for (const char* name : {"系统信息框模板", "系统通知框模板"}) {
            AddTemplate(name, 120, 90);
        }
        AddPicture("系统信息框_确定", 80, 30, {0x00A000, 0x00B000, 0x00C000, 0x808080});
        AddPicture("系统信息框_取消", 80, 30, {0x0000A0, 0x0000B0, 0x0000C0, 0x808080});
        AddPicture("系统信息框_关闭", 24, 24, {0xA00000, 0xB00000, 0xC00000, 0x808080});
        AddPicture("同意", 70, 28, {0x10A010, 0x10B010, 0x10C010, 0x808080});
        AddPicture("拒绝", 70, 28, {0x1010A0, 0x1010B0, 0x1010C0, 0x808080});
        AddPicture("系统通知框_头像背景", 56, 56, {0x404040});
        AddPainted(
            "head48", 48, 48, 3,
            [](int32_t frame, int32_t, int32_t) { return 0xFF00FFFFu - 0x1111u * uint32_t(frame); },
            100);
        for (const char* sound : {"SndTouchButton", "SndHitButton"}) {
            AddSound(sound);
        }
    }
    // Border and title band opaque, a clear hole inside.
    void AddTemplate(const std::string& name, int32_t width, int32_t height) {
        AddPainted(name, width, height, 2, [=](int32_t frame, int32_t x, int32_t y) -> uint32_t {
            if (frame == 1) {
                return kContentColour;
            }
            const bool hole =
                x >= kEdge && x < width - kEdge && y >= kTitleBand && y < height - kEdge;
            return hole ? 0 : kSkinColour;
        });
    }
    // A click in the middle of the object, through the input module.
    void ClickOn(PObject* object) {
        ASSERT_NE(object, nullptr);
        ClickAt(int32_t(object->GetX()), int32_t(object->GetY()));
    }
    bool Gone(uint32_t id) { return engine.Objects().GetObject(id) == nullptr; }
    GameEvent OkEvent() { return MakeGameEvent(owner->GetId(), kOwnerOk, 7, 1); }
    GameEvent CancelEvent() { return MakeGameEvent(owner->GetId(), kOwnerCancel, 7, 0); }

    static constexpr uint32_t kOwnerOk = 80000801, kOwnerCancel = 80000802;
};

}  // namespace widget_fixtures
