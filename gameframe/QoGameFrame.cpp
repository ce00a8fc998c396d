/*
 * Builds and runs the game's outer frame: the skin bars and caption buttons, the table background,
 * the two child areas (system area and main game) and the divider between them. OnAdded creates
 * everything once; Layout then computes the rectangles, hands them to the children and has the
 * background, borders and divider redrawn around them. Planes and buttons are kept in members that
 * may be null when a picture is missing or attaching failed, so each use checks them. Buttons and
 * the top bar report back as events carrying this object's id, which OnEvent turns into actions.
 */
#include "gameframe/QoGameFrame.h"

#include <algorithm>

#include "comm/Log.h"
#include "engine/BITObject.h"
#include "engine/GameCore.h"
#include "engine/InputState.h"
#include "engine/PlaneObject.h"
#include "gameframe/SystemBars.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr char kFrameTop[] = "Frame_Top";
constexpr char kFrameBottom[] = "Frame_Bottom";
constexpr char kFrameLeft[] = "Frame_Left";
constexpr char kFrameRight[] = "Frame_Right";
constexpr char kDividerPicture[] = "左右分隔条_bg";
// The title plane is centred, so half of this is added to the bar's left edge to keep the title
// flush with it.
constexpr int32_t kTitleWidth = 200;
// The title rides on the top bar: it follows its moves, depth and showing.
constexpr uint32_t kTitleLink = 0x1980A3;

}  // namespace

CQoGameFrame::CQoGameFrame() = default;

// The order matters: pictures come from the skin packs, the skin needs the metrics and widths, and
// the match objects come after the main game exists. The first CreateTableBackground has no main
// game yet and so draws only the felt and the borders; the Layout inside CreateGameWidgets draws
// it again with halo, corners and divider.
int CQoGameFrame::OnAdded() {
    SetName("GameFrame");
    GetSkinPacks();
    InitFrameMetrics();
    // Both widths start at the fitted window's (the window opens over the
    // work area).
    SetSystemAreaWidths(GetSystemAreaWidth());
    CreateFrameSkin();
    CreateTableBackground();
    CreateGameWidgets();
    CreateMatchObjects();
    return 1;
}

void CQoGameFrame::InitFrameMetrics() {
    SetIntProperty(kPropTabRowHeight, 28);
    SetIntProperty(kPropUserRowHeight, 26);
    SetIntProperty(kPropColumnWidth, 70);
    SetIntProperty(kPropHeaderRowHeight, 22);
    SetIntProperty(kPropOwnNameColour, 0x147800);
    SetIntProperty(kPropOtherNameColour, 0xE6641E);
    // The scroll skin's name may be absent; its height is then stored as 0.
    const char* scrollSkin = GetStringProperty(27);
    SetIntProperty(kPropScrollSkinHeight,
                   scrollSkin != nullptr ? GetPicture(scrollSkin).srcHeight : 0);
    SetIntProperty(kPropBoardSerial, 1);
}

// Creates the host on first use. Before the engine has a window this returns null and remembers
// nothing, so a later call tries again.
plat::FrameWindowHost* CQoGameFrame::WindowHost() {
    if (!host_) {
        // The window the engine draws in: the main window.
        const plat::WindowHandle window = GetCore() != nullptr ? GetCore()->GetWindowHandle() : 0;
        if (window == 0) {
            return nullptr;
        }
        host_ = std::make_unique<plat::DisplayFrameHost>(window);
    }
    return host_.get();
}

// Gives 0 while there is no window yet, and the width functions below pass that 0 on.
int32_t CQoGameFrame::WorkAreaWidth() {
    plat::FrameWindowHost* host = WindowHost();
    return host != nullptr ? host->WorkArea().Width() : 0;
}

int32_t CQoGameFrame::GetSystemAreaWidth() {
    return FrameSystemAreaWidth(fitted_ != 0, WorkAreaWidth());
}

int32_t CQoGameFrame::GetNormalWidth() {
    return FrameNormalWidth(WorkAreaWidth());
}

int32_t CQoGameFrame::GetNormalHeight() {
    return kFrameNormalHeight;
}

// Until a main game is attached, the frame's whole client rectangle stands in for it.
RasterRect CQoGameFrame::GameArea() {
    RasterRect r;
    if (mainGame_ != nullptr) {
        mainGame_->GetClientRect(&r);
    } else {
        GetClientRect(&r);
    }
    return r;
}

// Takes the height from the skin picture, so bars and buttons follow a changed skin; the default
// counts only when the picture has no height.
int32_t CQoGameFrame::GetTopBarHeight() {
    const int32_t h = GetPicture(kFrameTop).srcHeight;
    return h > 0 ? h : defaultTopHeight_;
}

// The picture is only tested here, not drawn: the Create and Draw methods paint it later. When it
// is missing the plane gets a solid colour, so the bar is still visible. Sizes are raised to at
// least 1.
PlaneObject* CQoGameFrame::MakeSkinPlane(const char* picture, int32_t width, int32_t height) {
    const bool exists = Exists(GetPicture(picture));
    return CreatePlane(std::max(1, width), std::max(1, height),
                       exists ? kTransparent : kFrameFallbackColour);
}

// Returns null when the skin lacks the picture or the button cannot be attached, and DrawFrame
// then leaves that button out of the row.
CQoStandButton* CQoGameFrame::MakeCaptionButton(const char* picture, uint32_t code) {
    const PictureInfo info = GetPicture(picture);
    if (!Exists(info)) {
        return nullptr;
    }
    auto* button = new CQoStandButton();
    AddObject(button);
    // An object that was not attached has no other owner, so it is deleted here.
    if (!button->IsAttached()) {
        delete button;
        return nullptr;
    }
    // The click carries the frame's id and the given code, which is how it reaches the switch in
    // OnEvent.
    const GameEvent click = MakeGameEvent(GetId(), code);
    button->Create(info, &click, 0, 0);
    button->SetSound(kSoundEnter, "SndTouchButton");
    button->SetSound(kSoundPress, "SndHitButton");
    return button;
}

// Folds only, and never unfolds: a divider already folded, or a work area wide enough, is left as
// it is. Only the visible width drops to 0; systemAreaWidth_ keeps its value.
void CQoGameFrame::FoldDividerOnNarrowWorkArea() {
    if (divider_ != nullptr && divider_->IsExpanded() && IsNarrowWorkArea(WorkAreaWidth())) {
        divider_->SetCollapsed(true);
        systemAreaVisibleWidth_ = 0;
    }
}

// Each part is made only while its member is null, so a second call fills gaps without making
// duplicates.
void CQoGameFrame::CreateFrameSkin() {
    const int32_t W = std::max(1, GetScreenWidth());
    const int32_t H = std::max(1, GetScreenHeight());
    if (topBar_ == nullptr) {
        topBar_ = MakeSkinPlane(kFrameTop, W, GetTopBarHeight());
        if (topBar_ != nullptr) {
            const uint32_t id = GetId();
            // These events make the bar act as a window title: double click toggles the fitted
            // size, and press, drag and release move the window.
            topBar_->EnableInput(true);
            topBar_->RegisterEvent(LUMAREX_EVENT_DBLCLICK, id, kFrameCmdToggleFit);
            topBar_->RegisterEvent(LUMAREX_EVENT_DRAG, id, kFrameCmdTitleDrag);
            topBar_->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, id, kFrameCmdTitlePress);
            topBar_->RegisterEvent(LUMAREX_EVENT_LBUTTON_UP, id, kFrameCmdTitleRelease);
            // Losing the focus ends the drag just as a release does; otherwise a drag whose
            // button-up never arrives would stay open.
            topBar_->RegisterEvent(LUMAREX_EVENT_FOCUS_LOST, id, kFrameCmdTitleRelease);
        }
    }
    if (leftBorder_ == nullptr) {
        const int32_t w = GetPicture(kFrameLeft).srcWidth;
        leftBorder_ = MakeSkinPlane(kFrameLeft, w > 0 ? w : defaultSideWidth_, H);
    }
    if (rightBorder_ == nullptr) {
        const int32_t w = GetPicture(kFrameRight).srcWidth;
        rightBorder_ = MakeSkinPlane(kFrameRight, w > 0 ? w : defaultSideWidth_, H);
    }
    if (bottomBorder_ == nullptr) {
        const int32_t h = GetPicture(kFrameBottom).srcHeight;
        bottomBorder_ = MakeSkinPlane(kFrameBottom, W, h > 0 ? h : defaultBottomHeight_);
    }
    if (closeButton_ == nullptr) {
        closeButton_ = MakeCaptionButton("btnFrameClose", kFrameCmdClose);
    }
    if (fitButton_ == nullptr) {
        fitButton_ = MakeCaptionButton("btnFrameFit", kFrameCmdToggleFit);
    }
    if (minButton_ == nullptr) {
        minButton_ = MakeCaptionButton("btnFrameMin", kFrameCmdMinimise);
    }
    if (setButton_ == nullptr) {
        setButton_ = MakeCaptionButton("btnSet2", kFrameCmdSettings);
    }
    if (helpButton_ == nullptr) {
        helpButton_ = MakeCaptionButton("btnHelp2", kFrameCmdHelp);
    }
    if (shopButton_ == nullptr) {
        shopButton_ = MakeCaptionButton("btnShop2", kFrameCmdShop);
    }
    if (divider_ == nullptr) {
        auto* divider = new CWynSplitterBar();
        AddObject(divider);
        // The member is set only after attaching succeeded, so divider_ never points to a deleted
        // object.
        if (divider->IsAttached()) {
            divider_ = divider;
            divider_->SetHost(this);
        } else {
            delete divider;
        }
    }
    FoldDividerOnNarrowWorkArea();
}

void CQoGameFrame::CreateTableBackground() {
    const int32_t W = GetScreenWidth();
    const int32_t H = GetScreenHeight();
    const PictureInfo felt = GetPicture("TablePatten");
    // The size test is more than a precaution: a step of 0 would make the loops below endless.
    if (Exists(felt) && felt.srcWidth > 0 && felt.srcHeight > 0) {
        for (int32_t y = 0; y < H; y += felt.srcHeight) {
            // Tiles start at the left edge and the last one may overhang: a width of 1000 with
            // tiles of 256 draws at 0, 256, 512 and 768.
            for (int32_t x = 0; x < W; x += felt.srcWidth) {
                DrawPictureRect(felt, x, y, felt.srcWidth, felt.srcHeight, 0);
            }
        }
    }
    if (mainGame_ != nullptr) {
        RasterRect r;
        // Read back from the main game, so Layout must have set its rectangle before calling this.
        mainGame_->GetClientRect(&r);
        const plat::DisplayRect game{r.left, r.top, r.right, r.bottom};
        const PictureInfo halo = GetPicture("TableHalo");
        const plat::DisplayRect square = HaloSquare(game);
        if (Exists(halo) && !square.Empty()) {
            DrawPictureRect(halo, square.left, square.top, square.Width(), square.Height(), 0);
        }
        // Each corner picture is drawn at its own size and pushed inward by that size, so it ends
        // exactly on the game area's edge. Any of the four may be missing.
        const PictureInfo lt = GetPicture("TableCornerLT");
        const PictureInfo rt = GetPicture("TableCornerRT");
        const PictureInfo lb = GetPicture("TableCornerLB");
        const PictureInfo rb = GetPicture("TableCornerRB");
        if (Exists(lt)) {
            DrawPictureRect(lt, r.left, r.top, lt.srcWidth, lt.srcHeight, 0);
        }
        if (Exists(rt)) {
            DrawPictureRect(rt, r.right - rt.srcWidth, r.top, rt.srcWidth, rt.srcHeight, 0);
        }
        if (Exists(lb)) {
            DrawPictureRect(lb, r.left, r.bottom - lb.srcHeight, lb.srcWidth, lb.srcHeight, 0);
        }
        if (Exists(rb)) {
            DrawPictureRect(rb, r.right - rb.srcWidth, r.bottom - rb.srcHeight, rb.srcWidth,
                            rb.srcHeight, 0);
        }
    }
    InvalidateAll();
    DrawFrame();
    CreateLeftBorder();
    CreateRightBorder();
    CreateBottomBorder();
    CreateDivider();
}

// Repaints the whole top bar for the current screen width, lines up the caption buttons on it and
// puts the title on top. Without a top bar nothing is drawn, and the buttons and title are not
// placed either.
void CQoGameFrame::DrawFrame() {
    const int32_t W = GetScreenWidth();
    if (topBar_ == nullptr || W < 1) {
        return;
    }
    const int32_t h = GetTopBarHeight();
    // Rounds the middle up for an odd height: 31 gives 16.
    const int32_t y0 = (h + 1) / 2;
    // The canvas and the shown size are set together, so the pictures below are drawn one to one
    // and not stretched.
    topBar_->ResizeCanvas(W, h);
    topBar_->ScaleTo(W, h);
    topBar_->Clear();
    const PictureInfo top = GetPicture(kFrameTop);
    if (Exists(top) && top.srcWidth > 0) {
        for (int32_t x = 0; x < W; x += top.srcWidth) {
            topBar_->DrawPicture(top, x, 0, top.srcWidth, top.srcHeight, 0, 1.0);
        }
    }
    const PictureInfo left = GetPicture("FramePatternLeft");
    const PictureInfo right = GetPicture("FramePatternRight");
    const PictureInfo middle = GetPicture("FramePatternMiddle");
    if (Exists(left)) {
        topBar_->DrawPicture(left, 0, 0, left.srcWidth, left.srcHeight, 0, 1.0);
    }
    if (Exists(right)) {
        topBar_->DrawPicture(right, W - right.srcWidth, 0, right.srcWidth, right.srcHeight, 0, 1.0);
    }
    if (Exists(middle)) {
        topBar_->DrawPicture(middle, W / 2 - middle.srcWidth / 2, 0, middle.srcWidth,
                             middle.srcHeight, 0, 1.0);
    }
    topBar_->SetZ(kTopBarDepth);
    topBar_->MoveTo(W / 2.0, y0);
    topBar_->Show();
    topBar_->Update();

    // A missing button counts as 0 wide in the placement.
    auto width = [](CQoStandButton* b) { return b != nullptr ? int32_t(b->GetWidth()) : 0; };
    const CaptionWidths widths{width(closeButton_), width(fitButton_), width(minButton_),
                               width(helpButton_),  width(setButton_), width(shopButton_)};
    const CaptionCentres at = PlaceCaptionButtons(W, h, widths);
    const std::pair<CQoStandButton*, int32_t> places[] = {
        {closeButton_, at.close}, {fitButton_, at.fit},      {minButton_, at.minimise},
        {helpButton_, at.help},   {setButton_, at.settings}, {shopButton_, at.shop}};
    for (const auto& [button, x] : places) {
        if (button != nullptr) {
            button->MoveTo(x, at.y);
            button->Show();
            button->Update();
        }
    }

    // Icon, colour and game name are painted once, when the plane is made; later calls only move
    // it. A change of any of them does not show until the plane is created anew.
    if (titlePlane_ == nullptr) {
        titlePlane_ = CreatePlane(kTitleWidth, h, kTransparent);
        if (titlePlane_ != nullptr) {
            CGameWinApp* app = GetGameWinApp();
            titlePlane_->SetFont(12, 400, kDefaultFace);
            titlePlane_->SetTextColour(app != nullptr ? app->GetTitleTextColor() : 0xFFFFFF, 1.0);
            const PictureInfo icon = GetPicture("GameIcon");
            if (Exists(icon)) {
                titlePlane_->DrawPicture(icon, 10, y0 - icon.srcHeight / 2, icon.srcWidth,
                                         icon.srcHeight, 0, 1.0);
            }
            if (app != nullptr) {
                // The text starts behind the icon's width: an icon 16 wide puts it at 31.
                titlePlane_->DrawText(icon.srcWidth + 15, y0 - 7, app->GetGameName());
            }
            titlePlane_->Show();
            topBar_->AddChild(titlePlane_, kTitleLink);
        }
    }
    if (titlePlane_ != nullptr) {
        // Placed after the bar has moved, because position and depth are read from the bar.
        titlePlane_->MoveTo(topBar_->GetLeft() + kTitleWidth / 2.0, topBar_->GetY());
        titlePlane_->SetZ(topBar_->GetZAbove());
        titlePlane_->Update();
    }
}

// Stretches the side picture over the full screen height, keeping its own width. It runs at each
// background redraw, so the border follows the window's size.
void CQoGameFrame::CreateLeftBorder() {
    const int32_t H = GetScreenHeight();
    if (leftBorder_ == nullptr || H < 1) {
        return;
    }
    const PictureInfo picture = GetPicture(kFrameLeft);
    const int32_t w = picture.srcWidth > 0 ? picture.srcWidth : defaultSideWidth_;
    ResizePlane(*leftBorder_, w, H);
    leftBorder_->Clear();
    if (Exists(picture)) {
        leftBorder_->DrawPicture(picture, 0, 0, picture.srcWidth, H, 0, 1.0);
    }
    leftBorder_->SetZ(kSideBorderDepth);
    // MoveTo takes the centre, so half the width puts the plane's outer edge at 0. Dividing by 2.0
    // keeps the half pixel of an odd size.
    leftBorder_->MoveTo(w / 2.0, H / 2.0);
    leftBorder_->Show();
    leftBorder_->Update();
}

void CQoGameFrame::CreateRightBorder() {
    const int32_t W = GetScreenWidth();
    const int32_t H = GetScreenHeight();
    if (rightBorder_ == nullptr || H < 1) {
        return;
    }
    const PictureInfo picture = GetPicture(kFrameRight);
    const int32_t w = picture.srcWidth > 0 ? picture.srcWidth : defaultSideWidth_;
    ResizePlane(*rightBorder_, w, H);
    rightBorder_->Clear();
    if (Exists(picture)) {
        rightBorder_->DrawPicture(picture, 0, 0, picture.srcWidth, H, 0, 1.0);
    }
    rightBorder_->SetZ(kSideBorderDepth);
    // With W = 1000 and w = 5 the centre is 997.5, and the border covers 995 to 1000.
    rightBorder_->MoveTo(W - w / 2.0, H / 2.0);
    rightBorder_->Show();
    rightBorder_->Update();
}

// Stretches the bottom picture across the screen width, then paints the ends of the side pictures
// over it.
void CQoGameFrame::CreateBottomBorder() {
    const int32_t W = GetScreenWidth();
    const int32_t H = GetScreenHeight();
    if (bottomBorder_ == nullptr || W < 1) {
        return;
    }
    const PictureInfo picture = GetPicture(kFrameBottom);
    const int32_t h = picture.srcHeight > 0 ? picture.srcHeight : defaultBottomHeight_;
    ResizePlane(*bottomBorder_, W, h);
    bottomBorder_->Clear();
    if (Exists(picture)) {
        bottomBorder_->DrawPicture(picture, 0, 0, W, picture.srcHeight, 0, 1.0);
    }
    // The side borders' ends close the corners.
    const PictureInfo left = GetPicture(kFrameLeft);
    const PictureInfo right = GetPicture(kFrameRight);
    if (Exists(left)) {
        // One pixel shorter than the bar, so the bottom picture's last row stays visible under
        // both corners.
        bottomBorder_->DrawPicture(left, 0, 0, left.srcWidth, h - 1, 0, 1.0);
    }
    if (Exists(right)) {
        bottomBorder_->DrawPicture(right, W - right.srcWidth, 0, right.srcWidth, h - 1, 0, 1.0);
    }
    bottomBorder_->SetZ(kBottomBorderDepth);
    bottomBorder_->MoveTo(W / 2.0, H - h / 2.0);
    bottomBorder_->Show();
    bottomBorder_->Update();
}

// Stands the divider by the main game's rectangle, so it needs the main game attached and laid
// out. The call during OnAdded's first background pass therefore does nothing.
void CQoGameFrame::CreateDivider() {
    if (divider_ == nullptr || mainGame_ == nullptr) {
        return;
    }
    RasterRect r;
    mainGame_->GetClientRect(&r);
    const int32_t w = GetPicture(kDividerPicture).srcWidth;
    const DividerPlace place = PlaceDivider({r.left, r.top, r.right, r.bottom}, w);
    // A missing divider picture has width 0, and the divider is then left where it was.
    if (w < 1 || place.height < 1) {
        return;
    }
    divider_->ScaleTo(w, place.height);
    divider_->MoveTo(place.centreX, place.centreY);
    divider_->Show();
    divider_->Create();
}

// Both areas are attached before Layout, which otherwise would have no objects to give rectangles
// to.
void CQoGameFrame::CreateGameWidgets() {
    AttachSubSystem(CreateSubSystem());
    AttachMainGame(CreateMainGame());
    SetSystemAreaWidths(GetSystemAreaWidth());
    FoldDividerOnNarrowWorkArea();
    Layout();
}

// The object is handed over to AttachMainGame, which adds it to the frame or deletes it.
CGameBase* CQoGameFrame::CreateMainGame() {
    return new CGameBase();
}

CGameBase* CQoGameFrame::CreateSubSystem() {
    return new CGameBase();
}

// Takes over the object: it ends up attached and kept in mainGame_, or deleted. The name is set
// before AddObject, so it is already there while the object is being added. A null game leaves the
// frame without one, which the other methods allow for.
void CQoGameFrame::AttachMainGame(CGameBase* game) {
    if (game == nullptr) {
        return;
    }
    game->SetName("MainGame");
    AddObject(game);
    if (!game->IsAttached()) {
        delete game;
        return;
    }
    mainGame_ = game;
}

void CQoGameFrame::AttachSubSystem(CGameBase* area) {
    if (area == nullptr) {
        return;
    }
    area->SetName("SubSystem");
    AddObject(area);
    if (!area->IsAttached()) {
        delete area;
        return;
    }
    subSystem_ = area;
}

// Recomputes the whole arrangement from the screen size, the system area's widths and the
// divider's state. Call it after any of these change. Too small a screen or a failed computation
// returns before anything is touched, so the old arrangement stays.
void CQoGameFrame::Layout() {
    const int32_t W = GetScreenWidth();
    const int32_t H = GetScreenHeight();
    if (W < 1 || H < 1) {
        return;
    }
    FrameLayoutInput in;
    in.screenWidth = W;
    in.screenHeight = H;
    in.systemAreaWidth = systemAreaWidth_;
    in.systemAreaVisibleWidth = systemAreaVisibleWidth_;
    // Without a divider the system area counts as expanded and the divider takes no width.
    in.dividerExpanded = divider_ == nullptr || divider_->IsExpanded();
    in.dividerWidth = divider_ != nullptr ? GetPicture(kDividerPicture).srcWidth : 0;
    const std::optional<FrameLayout> layout = ComputeFrameLayout(in);
    if (!layout) {
        return;
    }
    // The web pane would stand where the bar was while the bars move.
    SystemAdvertBar* advert = AdvertBar();
    if (advert != nullptr) {
        advert->HideWebView();
    }
    auto toRaster = [](const plat::DisplayRect& r) {
        return RasterRect{r.left, r.top, r.right, r.bottom};
    };
    // The children get their rectangles before CreateTableBackground, which reads the main game's
    // back for the halo, the corners and the divider.
    if (subSystem_ != nullptr) {
        subSystem_->SetClientRect(toRaster(layout->systemArea));
    }
    if (mainGame_ != nullptr) {
        mainGame_->SetClientRect(toRaster(layout->mainGame));
    }
    CreateTableBackground();
    // The animation computes its centre only when it is created, so it has to be moved along here.
    if (autoPlay_ != nullptr) {
        const plat::DisplayRect& g = layout->mainGame;
        autoPlay_->MoveTo(g.left + g.Width() / 2.0, g.top + g.Height() / 2.0);
        autoPlay_->Update();
    }
    PlaceMatchObjects(toRaster(layout->mainGame));
    // Shown again only after everything has moved. Nothing between the hiding and this line
    // returns early, so the pane cannot be left hidden by this method.
    if (advert != nullptr) {
        advert->ShowWebView();
    }
}

// Looked up by name at each call instead of kept, so no stale pointer can remain when the bar goes
// away. The result is null if no such object exists or it has another type.
SystemAdvertBar* CQoGameFrame::AdvertBar() {
    return dynamic_cast<SystemAdvertBar*>(FindObjectByName(kAdvertBarName));
}

void CQoGameFrame::WatchAdvertCovers() {
    if (SystemAdvertBar* advert = AdvertBar()) {
        advert->WatchCovers();
    }
}

// Main game and system area are told first, and only then is the game entered, so both have done
// their own set-up by that time.
void CQoGameFrame::OnGameInitDone() {
    if (mainGame_ != nullptr) {
        mainGame_->OnGameInitDone();
    }
    if (subSystem_ != nullptr) {
        subSystem_->OnGameInitDone();
    }
    if (CGameWinApp* app = GetGameWinApp()) {
        app->EnterGame();
    }
}

void CQoGameFrame::OnSettingsButton() {
    if (mainGame_ != nullptr) {
        // The frame has no settings of its own: the click is passed on as an event addressed to
        // the main game, and is dropped if there is none.
        GameEvent event = MakeGameEvent(mainGame_->GetId(), kFrameEventSettings);
        SendEvent(&event);
    }
}

// Creates the animation on first use, even when called with false, and keeps it for later calls.
// Without its picture the call does nothing.
void CQoGameFrame::ShowAutoPlayAnimation(bool on) {
    if (autoPlay_ == nullptr) {
        const PictureInfo picture = GetPicture("animation_autoplaying");
        if (!Exists(picture)) {
            return;
        }
        autoPlay_ = CreateBITObject(picture);
        if (autoPlay_ == nullptr) {
            return;
        }
        autoPlay_->SetName("animation_autoplaying");
        autoPlay_->SetZ(kAutoPlayDepth);
        const RasterRect g = GameArea();
        autoPlay_->MoveTo((g.left + g.right) / 2.0, (g.top + g.bottom) / 2.0);
    }
    // Comes before both branches: switching off has to end the endless loop, and switching on
    // twice must not leave two loops running on one object.
    StopObjectEvents(autoPlay_->GetId());
    if (on) {
        AnimPlayFrames(autoPlay_, 0, -1, 0, 120, nullptr);  // loops until stopped
        autoPlay_->Show();
    } else {
        autoPlay_->Hide();
    }
    autoPlay_->Update();
}

void CQoGameFrame::OnHelpButton() {
    WriteGameLog("frame: the help button has no help page here");
}

// Distributes the frame's commands. The user card and match handlers get each event first and can
// consume it; the rest goes by its code, and unknown codes pass to the base class. Handled events
// return 1. The meaning of data and param depends on the code, so a sender and its case must be
// changed together.
int CQoGameFrame::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    CGameWinApp* app = GetGameWinApp();
    // Null while there is no application or connection; the cases that send a request then do
    // nothing but still count as handled.
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (OnUserCardEvent(event) != 0 || OnMatchCommand(event)) {
        return 1;
    }
    switch (event->code) {
        case kFrameCmdMatchBeginFaded:
            if (connect != nullptr) {
                connect->SendRequest201221();
            }
            return 1;
        case kFrameCmdForceQuitOk:
            OnForceQuitOk(event);
            return 1;
        // Clearing the id is all that cancelling needs: the frame forgets the box and no leave
        // follows.
        case kFrameCmdForceQuitCancel:
            forceQuitBoxId_ = 0;
            return 1;
        case kFrameCmdAnswerLeave:
            if (connect != nullptr) {
                connect->AnswerLeaveRequest(int32_t(event->data), int32_t(event->param));
            }
            return 1;
        case kFrameCmdPortraitPress:
            // For the mouse commands param holds a pointer to the input state; an event without
            // one is ignored.
            if (const auto* state = reinterpret_cast<const InputState*>(event->param)) {
                ShowUserCardOfPlayer(int32_t(event->data), state->x, state->y);
            }
            return 1;
        case kFrameCmdSettings:
            OnSettingsButton();
            return 1;
        case kFrameCmdHelp:
            OnHelpButton();
            return 1;
        case kFrameCmdShop:
            OpenShopHome();
            return 1;
        case kFrameCmdClose:
        case kFrameCmdCloseWindow:
            // Only asks the window to close; the frame itself is not torn down here.
            if (plat::FrameWindowHost* host = WindowHost()) {
                host->RequestClose();
            }
            return 1;
        case kFrameCmdLeave:
            LeaveGame();
            return 1;
        // Reached from the fit button as well as from a double click on the top bar.
        case kFrameCmdToggleFit:
            ToggleFitWindow();
            return 1;
        case kFrameCmdMinimise:
            MinimizeFrameWindow();
            return 1;
        case kFrameCmdTitleDrag:
            MoveFrameWindow();
            return 1;
        case kFrameCmdTitlePress:
            if (const auto* state = reinterpret_cast<const InputState*>(event->param)) {
                // The press point is handed over before any drag event, so the later moves can be
                // measured from it.
                BeginFrameDrag(state->x, state->y);
            }
            return 1;
        case kFrameCmdTitleRelease:
            EndFrameDrag();
            return 1;
        case kFrameCmdReport:
            OpenActivityPage();
            return 1;
        default:
            return FrameRootObject::OnEvent(event);
    }
}

}  // namespace Lumarex
