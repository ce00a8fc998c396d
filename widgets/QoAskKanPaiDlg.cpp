/*
 * Puts up an agree/refuse box for a request to see cards: Ask builds the heading for Show, and the
 * overrides size and paint it with the helpers shared with the exit request box.
 */
#include "widgets/QoAskKanPaiDlg.h"

#include "widgets/QoAskExitDlg.h"

namespace Lumarex {

void CQoAskKanPaiDlg::Ask(const std::string& userName, const std::string& head,
                          const GameEvent& agree, const GameEvent& refuse) {
    // Set before Show, because MeasureText takes the width from this count and ignores the text it
    // is given.
    nameLength_ = int32_t(userName.size());
    Show("<c=255>" + PainterPlainText(userName) + "<c=0> 请求看牌!", &agree, &refuse, 0,
         kTimerDlgTwoButtons | kTimerDlgTimeoutCancels | kTimerDlgHeadPicture, head, "同意",
         "拒绝");
}

void CQoAskKanPaiDlg::SetHeadPicture(const std::string& name) {
    CQoTimerDlg::SetHeadPicture(name);
    AddHeadPlate(*this, GetHeadObject());
}

int CQoAskKanPaiDlg::MeasureText(PlaneObject*, const std::string&, int32_t size) {
    SetTextSize(AskBoxTextWidth(nameLength_, size), 2 * size);
    return 1;
}

void CQoAskKanPaiDlg::DrawText(PlaneObject* plane, const std::string& text) {
    if (plane == nullptr) {
        return;
    }
    DrawAskHeading(*plane, text, GetFontSize());
    plane->Update();
}

}  // namespace Lumarex
