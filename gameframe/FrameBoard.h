// The force-quit request's board until the question box with its input
// field exists: the dialog skin, a title, a wrapped text with an optional
// face picture at its left, one or two buttons and an optional countdown.
// When the countdown runs out the board answers OK, or Cancel with style
// bit 0x4; a link board's OK also opens its page. It answers once and
// deletes itself.
#pragma once

#include <cstdint>
#include <string>

#include "widgets/QoDialogBox.h"

namespace Lumarex {

// Style bits of the boards.
enum : uint32_t {
    kBoardTwoButtons = 0x1,
    kBoardTimeoutCancels = 0x4,
    kBoardHeadPicture = 0x10,
    kBoardHeadAnimated = 0x20,
};

inline constexpr int32_t kBoardTextColumns = 17;
inline constexpr int32_t kBoardMinTextLines = 4;

class CFrameBoard : public CQoDialogBox {
public:
    int OnEvent(GameEvent* event) override;

    // Builds the board (added to the engine before): OK always, Cancel with
    // style bit 0x1 or a cancel event; the events may be empty.
    virtual void ShowBoard(const std::string& title, const std::string& text, const GameEvent& ok,
                           const GameEvent& cancel, int32_t seconds, uint32_t style,
                           const std::string& face);
    // A page OK opens (through the application, which signs it when asked).
    void SetUrl(const std::string& url, int32_t sign) {
        url_ = url;
        sign_ = sign;
    }
    uint32_t GetStyle() const { return style_; }
    const std::string& GetText() const { return text_; }
    const std::string& GetUrl() const { return url_; }

private:
    uint32_t style_ = 0;
    std::string text_;
    std::string url_;
    int32_t sign_ = 0;
};

}  // namespace Lumarex
