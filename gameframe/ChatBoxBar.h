// The system area's chat box bar ("ChatBox"): the client chat box over its
// framed background, and the face picker the face button opens (made on
// first use from the skin's face index). Every line of chat, notice and
// system text of the table ends here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/LumarexGui.h"
#include "gameframe/SystemBars.h"

namespace Lumarex {

class CQoChatBox;
class CQoChatFace;
class CQoStandButton;

// The face picker lost the focus (the event carries the pointer).
inline constexpr uint32_t kChatBarFacesFocusLost = 80001000;
// The button that opens the face picker.
inline constexpr const char* kFaceButtonName = "系统栏表情按钮";

struct FaceIndexEntry {
    std::string code;
    int32_t value = 0;
};
// The skin's face index "a=1|b=2|...": pieces without "=" and the empty
// piece after a final "|" are skipped.
std::vector<FaceIndexEntry> ParseFaceIndex(const std::string& text);

class CChatBoxBar : public CLumarexGui, public SystemBar, public SystemChatBox {
public:
    CChatBoxBar() = default;

    // Names itself "ChatBox" and makes the chat box.
    int OnAdded() override;
    int OnEvent(GameEvent* event) override;
    void LayoutBar() override;

    // SystemChatBox.
    void AppendLine(const std::string& text) override;
    void AppendNotice(const std::string& text) override;
    void AppendText(const std::string& text) override;
    void ClearChatBox() override;
    void ToggleFacePicker() override;

    virtual void LoadFaceIndex();
    virtual void LayoutFacePicker();

    CQoChatBox* GetChatBox() { return chatBox_; }
    CQoChatFace* GetFacePicker() { return faces_; }

private:
    CQoStandButton* FaceButton();

    CQoChatBox* chatBox_ = nullptr;
    CQoChatFace* faces_ = nullptr;
};

}  // namespace Lumarex
