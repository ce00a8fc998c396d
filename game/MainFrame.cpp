/*
 * Creates the base frame window and, only if that succeeds, stores the description of a one-button
 * top bar for GetDialogBar to return.
 */
#include "game/MainFrame.h"

int CMainFrame::OnCreate() {
    if (CGameFrameWnd::OnCreate() == -1) {
        return -1;
    }
    FrameDialogBar bar;
    bar.templateId = kTopBarTemplate;
    bar.controlId = kTopBarTemplate;
    bar.style = kBarAlignTop | kBarSizeFixed | kBarFlyBy | kBarToolTips;
    bar.widthUnits = 100;
    bar.heightUnits = 0;
    bar.buttons.push_back({kTopBarButton, "IDC_TOP", 6, 6});
    topBar_ = std::move(bar);
    return 0;
}
