// Another player asks to leave the running game: his name in a heading, the
// reason below, agree and refuse. A countdown without digits refuses by
// itself when it runs out; the box has no close button and no title.
#pragma once

#include <cstdint>
#include <string>

#include "widgets/QoTimerDlg.h"

namespace Lumarex {

inline constexpr int32_t kAskDlgMinColumns = 12;

class CQoAskExitDlg : public CQoTimerDlg {
public:
    virtual void Ask(const std::string& userName, const std::string& reason,
                     const std::string& head, const GameEvent& agree, const GameEvent& refuse,
                     int32_t seconds);

    CQoStandButton* CreateCloseButton() override { return nullptr; }
    void SetCountdown(int32_t seconds) override;
    void SetHeadPicture(const std::string& name) override;
    int MeasureText(PlaneObject* plane, const std::string& text, int32_t size) override;
    void DrawText(PlaneObject* plane, const std::string& text) override;
    std::string GetTemplateName() override { return "系统通知框模板"; }
    std::string GetTitleText() override { return std::string(); }
    void OnTick() override;

    const std::string& GetReason() const { return reason_; }

private:
    int32_t nameLength_ = 0;
    std::string reason_;
};

// Player text for the engine's text renderer, whose markup has no escape:
// each "<" becomes the full-width "＜", so a name or a reason can open no
// tag. GBK characters are walked whole.
std::string PainterPlainText(const std::string& text);

// The request boxes' shared parts: the text width from the name's length
// in bytes (at least 12 columns), the heading with its two rules, and the
// round plate behind the head picture.
int32_t AskBoxTextWidth(int32_t nameLength, int32_t size);
void DrawAskHeading(PlaneObject& plane, const std::string& heading, int32_t size);
void AddHeadPlate(CClassSenior& box, BITObject* head);

}  // namespace Lumarex
