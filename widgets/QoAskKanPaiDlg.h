// A looker asks to see the player's cards: his name in a heading, agree and
// refuse. No countdown, no close button, no title: the box waits for the
// player's answer.
#pragma once

#include <cstdint>
#include <string>

#include "widgets/QoTimerDlg.h"

namespace Lumarex {

class CQoAskKanPaiDlg : public CQoTimerDlg {
public:
    virtual void Ask(const std::string& userName, const std::string& head, const GameEvent& agree,
                     const GameEvent& refuse);

    CQoStandButton* CreateCloseButton() override { return nullptr; }
    void SetHeadPicture(const std::string& name) override;
    int MeasureText(PlaneObject* plane, const std::string& text, int32_t size) override;
    void DrawText(PlaneObject* plane, const std::string& text) override;
    std::string GetTemplateName() override { return "系统通知框模板"; }
    std::string GetTitleText() override { return std::string(); }

private:
    int32_t nameLength_ = 0;
};

}  // namespace Lumarex
