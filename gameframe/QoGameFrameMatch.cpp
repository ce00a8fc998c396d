// The match screens of the frame: the waiting screen with its countdown,
// sign-up and give-up buttons and fee; the banners of the enter-match
// replies (the closing ones end the client after the banner seconds); the
// match-begin animation, the elimination-round caption and the progress
// line; the match end and the result dialog, the two serialised through the
// frame's event pipeline so the dialog follows the end animation.
#include <algorithm>
#include <cstring>

#include "engine/BITObject.h"
#include "engine/PlaneObject.h"
#include "gameframe/GameArea.h"
#include "gameframe/MainGame.h"
#include "gameframe/MatchScreens.h"
#include "gameframe/QoGameFrame.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/LumarexPipeline.h"
#include "widgets/QoBlackboard.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr char kWaitBanner[] = "animation_WaitArrangeTable";
constexpr char kDigitPicture[] = "digit_waitmatchstart";
constexpr char kDigits[] = "0123456789";
constexpr int32_t kBoardCellWidth = 40;
constexpr int32_t kBoardCellHeight = 42;
constexpr uint32_t kBoardFlags = 18;
// The fee rides on the sign-up button: it follows its moves and showing.
constexpr uint32_t kFeeLink = 0x180A3;
constexpr uint32_t kDialogPartLink = 0x1BC0EB;
constexpr uint32_t kFrameIntervalMs = 120;
// How long PauseButton keeps a clicked button disabled.
constexpr uint32_t kButtonPauseMs = 5000;
constexpr uint32_t kCaptionShownMs = 2000;
constexpr uint32_t kRoundCaptionDoneMs = 15000;
constexpr uint32_t kCountdownPeriodMs = 1000;
// Seconds left before the match at which TickMatchCountdown starts to hide the give-up button.
constexpr int32_t kGiveUpHiddenFrom = 60;
// From full alpha 1.0 down to 0 this step takes 50 steps; at kMatchFadeMs, 30 ms each, the fade
// lasts about 1.5 seconds.
constexpr double kMatchFadeStep = -0.02;
constexpr uint32_t kMatchFadeMs = 30;
constexpr double kDimAlpha = 0.7;
constexpr uint32_t kSystemBoardWhite = 0xFFFFFF;
constexpr int32_t kSystemBoardSize = 16;
constexpr int32_t kResultTextWidth = 220;
constexpr int32_t kResultTextHeight = 100;

void HideMatchObject(PObject* object) {
    if (object != nullptr) {
        object->Hide();
        object->Update();
    }
}

void ShowMatchObject(PObject* object) {
    if (object != nullptr) {
        object->Show();
        object->Update();
    }
}

// A two-byte character's glyph code (lead x 256 + trail).
uint32_t GbkCode(const char* character) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(character);
    return uint32_t(bytes[0]) * 256 + bytes[1];
}

}  // namespace

// ------------------------------------------------------------ objects

void CQoGameFrame::CreateMatchObjects() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || app->IsMatch() == 0 || banner_ != nullptr) {
        return;
    }
    banner_ = CreateBITObject(GetPicture(kWaitBanner));
    if (banner_ != nullptr) {
        banner_->SetName("MatchBanner");
        banner_->MakeTopLayer();
        banner_->Hide();
    }
    pipeline_ = new CLumarexPipeline();
    AddObject(pipeline_);
    // AddObject reports through IsAttached whether the frame took the object. One that was not
    // taken still belongs to this method and is deleted here, and its pointer goes back to null so
    // that the queue methods can test it.
    if (!pipeline_->IsAttached()) {
        delete pipeline_;
        pipeline_ = nullptr;
    }
    // Each board loads two glyph sets: its own caption characters from the given picture, then the
    // ten digits from the shared digit picture. That lets one text mix words and numbers. A
    // character outside both sets has no glyph loaded here, so a new caption text needs its
    // characters added to the list.
    auto makeBoard = [this](const char* name, const char* glyphs,
                            const char* picture) -> CQoBlackboard* {
        auto* board = new CQoBlackboard();
        AddObject(board);
        if (!board->IsAttached()) {
            delete board;
            return nullptr;
        }
        board->SetName(name);
        board->Create(kBoardCellWidth, kBoardCellHeight, kBoardFlags);
        board->LoadGlyphs(glyphs, picture);
        board->LoadGlyphs(kDigits, kDigitPicture);
        board->MakeTopLayer();
        board->Hide();
        return board;
    };
    // The picture is looked up before the button is made, so a missing picture returns null with
    // nothing to clean up. The click event is addressed to the frame and carries the given code,
    // which OnMatchCommand later turns into the action.
    auto makeButton = [this](const char* picture, uint32_t code) -> CQoStandButton* {
        const PictureInfo info = GetPicture(picture);
        if (info.record == nullptr) {
            return nullptr;
        }
        auto* button = new CQoStandButton();
        AddObject(button);
        if (!button->IsAttached()) {
            delete button;
            return nullptr;
        }
        const GameEvent click = MakeGameEvent(GetId(), code);
        button->Create(info, &click, 4, 0);
        button->MakeTopLayer();
        button->Hide();
        return button;
    };
    // The countdown and the fee have a use just before the start, so a client that joins a running
    // match gets neither board. Their users must accept null.
    const bool waiting = app->IsMatchNotStarted() != 0;
    if (waiting) {
        countdownBoard_ =
            makeBoard("MatchCountdown", "比赛倒计时:天时分秒小", "word_waitmatchstart");
    }
    signUpButton_ = makeButton("btn_signup", kFrameCmdSignUp);
    giveUpButton_ = makeButton("btn_giveup", kFrameCmdGiveUp);
    if (waiting) {
        feeBoard_ =
            makeBoard("MatchFee", "比赛倒计时:天时分秒小报名费银两通宝", "word_waitmatchstart");
        if (feeBoard_ != nullptr && signUpButton_ != nullptr) {
            signUpButton_->AddChild(feeBoard_, kFeeLink);
        }
    }
    roundCaption_ = makeBoard("MatchRoundCaption", "定局淘汰第轮", "word_washturn");
    progressBoard_ = makeBoard("MatchProgress", "还有桌游戏中前名晋级，", "word_resttable");
    const RasterRect g = GameArea();
    if (banner_ != nullptr) {
        banner_->MoveTo(g.left + (g.right - g.left) / 2.0, g.top + (g.bottom - g.top) / 2.0);
        if (progressBoard_ != nullptr) {
            // MoveTo takes the centre of an object, so half the board's height is added to the
            // gap. With the banner's top at 300 and a board 42 high, the centre goes to 269 and
            // the board's lower edge to 290, 10 above the banner.
            progressBoard_->MoveTo(banner_->GetX(),
                                   banner_->GetTop() - progressBoard_->GetHeight() / 2 - 10);
        }
    }
}

// Puts the match objects in place for the area given, skipping those not made. In an area of 1000
// x 600 at the origin the animation is centred at (500, 200), the banner at (500, 300), the dialog
// at (500, 360) and the sign-up button at (500, 400). The progress board is placed from the
// banner's edges, so the banner has to move first.
void CQoGameFrame::PlaceMatchObjects(const RasterRect& g) {
    const double L = g.left;
    const double T = g.top;
    const double w = g.right - g.left;
    const double h = g.bottom - g.top;
    if (matchAnimation_ != nullptr) {
        matchAnimation_->MoveTo(L + w / 2, T + h / 3);
    }
    if (banner_ != nullptr) {
        banner_->MoveTo(L + w / 2, T + h / 2);
        if (progressBoard_ != nullptr) {
            progressBoard_->MoveTo(banner_->GetX(),
                                   banner_->GetTop() - progressBoard_->GetHeight() / 2 - 5);
        }
    }
    if (resultDialog_ != nullptr) {
        resultDialog_->MoveTo(L + w / 2, T + 3 * h / 5);
    }
    for (CQoBlackboard* board : {countdownBoard_, roundCaption_}) {
        if (board != nullptr) {
            board->MoveTo(L + w / 2, T + h / 2);
        }
    }
    if (giveUpButton_ != nullptr) {
        // Half the button's size is added on each axis because the position is a centre; the
        // button then touches the left and bottom edges of the area.
        giveUpButton_->MoveTo(L + giveUpButton_->GetWidth() / 2,
                              T + h - giveUpButton_->GetHeight() / 2);
    }
    if (signUpButton_ != nullptr) {
        signUpButton_->MoveTo(L + w / 2, T + 2 * h / 3);
    }
}

// ------------------------------------------------------------ hiding

void CQoGameFrame::HidePlayerPanels() {
    if (banner_ == nullptr) {
        return;
    }
    StopObjectEvents(banner_->GetId());
    HideMatchObject(banner_);
    HideMatchObject(progressBoard_);
    HideMatchObject(signUpButton_);
    HideMatchObject(giveUpButton_);
}

// Clears the whole waiting screen, countdown included. Callers that want to show a banner or
// message next must call this first, because it also stops the banner's events and hides the
// system board.
void CQoGameFrame::HideMatchWaitUI() {
    if (signUpButton_ == nullptr) {
        return;
    }
    HideMatchObject(signUpButton_);
    HideMatchObject(giveUpButton_);
    if (banner_ != nullptr) {
        StopObjectEvents(banner_->GetId());
        HideMatchObject(banner_);
    }
    HideMatchObject(systemBoard_);
    HideMatchObject(feeBoard_);
    HideMatchObject(progressBoard_);
    StopCountdown();
}

// A zero handle means that no repeat is running, so this can be called any number of times. The
// board is hidden even when there was no repeat, which covers the fixed zero text that
// StartMatchCountdown shows without a timer.
void CQoGameFrame::StopCountdown() {
    if (countdownEvent_ != 0) {
        StopEvent(countdownEvent_);
        countdownEvent_ = 0;
    }
    HideMatchObject(countdownBoard_);
}

// The objects are hidden, not deleted, so the next result reuses them. Hiding the dialog is also
// what lets ShowMatchResult build a new showing, as it returns early while the dialog is shown.
void CQoGameFrame::HideMatchResult() {
    HideMatchObject(resultDialog_);
    HideMatchObject(dimPlane_);
}

// ------------------------------------------------------------ banners

void CQoGameFrame::ShowBanner(const char* picture, bool closing) {
    if (banner_ == nullptr) {
        return;
    }
    // Events left from the previous banner go first, or its frame animation would keep running
    // alongside the new one.
    StopObjectEvents(banner_->GetId());
    const PictureInfo info = GetPicture(picture);
    // When the picture is not found, the banner appears with the one it had before.
    if (info.record != nullptr) {
        banner_->SetPicture(info, true);
        bannerPicture_ = picture;
    }
    banner_->Show();
    AnimPlayFrames(banner_, 0, -1, 0, kFrameIntervalMs, nullptr);
    banner_->Update();
    if (closing) {
        const GameEvent close = MakeGameEvent(GetId(), kFrameCmdCloseWindow);
        // The clamp comes before the cast: a negative number of seconds made unsigned would become
        // an enormous wait. A setting of 5 closes the window after 5000 ms, and zero or less asks
        // for a wait of 0 ms.
        AnimWait(uint32_t(std::max(bannerSeconds_, 0)) * 1000u, &close);
    }
}

// Call this after ShowBanner, since the button hangs below the banner's current bottom edge, which
// may change with the picture. With that edge at 350 and a button 40 high, the centre is at 390,
// leaving a gap of 20. The parameter is the space between the button's right edge and the fee.
void CQoGameFrame::OfferSignUp(int32_t feeGap) {
    CGameWinApp* app = GetGameWinApp();
    if (signUpButton_ == nullptr || banner_ == nullptr || app == nullptr) {
        return;
    }
    // PauseButton may have left the button disabled after an earlier click, so it is enabled again
    // for the new offer.
    signUpButton_->Enable(true);
    signUpButton_->Show();
    signUpButton_->MoveTo(banner_->GetX(), banner_->GetBottom() + signUpButton_->GetHeight());
    signUpButton_->Update();
    const MatchDescriptor& match = app->MatchDescriptorRecord();
    // An amount of zero means there is nothing to pay, and the fee text is not set or shown.
    if (feeBoard_ != nullptr && match.feeAmount() != 0) {
        feeText_ = MatchFeeText(match.feeKind(), match.feeAmount());
        feeBoard_->SetText(feeText_.c_str());
        feeBoard_->MoveTo(signUpButton_->GetRight() + feeBoard_->GetWidth() / 2 + feeGap,
                          signUpButton_->GetY());
        ShowMatchObject(feeBoard_);
    }
}

void CQoGameFrame::ShowNoSignUp() {
    ShowBanner("animation_NoSignUp", false);
    OfferSignUp(10);
}

void CQoGameFrame::ShowSelfCancel() {
    // The countdown board and the banner share the centre of the area, so the countdown has to be
    // gone before the banner appears.
    StopCountdown();
    ShowBanner("bit_SelfCancel", false);
    OfferSignUp(5);
}

void CQoGameFrame::ShowWashout() {
    ShowBanner("bit_Washout", true);
}

void CQoGameFrame::ShowMatchEnd() {
    ShowBanner("bit_MatchEnd", true);
}

void CQoGameFrame::ShowMatchLate() {
    ShowBanner("bit_MatchLate", true);
}

void CQoGameFrame::ShowSystemCancel() {
    StopCountdown();
    ShowBanner("bit_SystemCancel", true);
}

void CQoGameFrame::ShowWaitSignUpCheck() {
    ShowBanner("bit_WaitSignUpCheck", true);
}

void CQoGameFrame::ShowSystemRejected() {
    ShowBanner("bit_SystemRejected", true);
}

void CQoGameFrame::ShowMatchStarted() {
    ShowBanner("bit_MatchStarted", true);
}

void CQoGameFrame::ShowSignUpOk() {
    HideMatchWaitUI();
    ShowSystemBoard("恭喜您，报名成功！", kSystemBoardWhite, kSystemBoardSize);
    if (CGameWinApp* app = GetGameWinApp()) {
        app->EnterMatch();
    }
}

void CQoGameFrame::ShowWithdrawn() {
    HideMatchWaitUI();
    ShowSystemBoard("您已退赛！", kSystemBoardWhite, kSystemBoardSize);
    if (CGameWinApp* app = GetGameWinApp()) {
        app->EnterMatch();
    }
}

// ------------------------------------------------------- waiting screen

void CQoGameFrame::OnMatchEntered() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    StartMatchCountdown();
    // Going through uint32_t keeps a negative count from being sign-extended where pointers are 64
    // bits wide: -1 travels as 0xFFFFFFFF.
    const uintptr_t signedUp = uintptr_t(uint32_t(app->GetMatchSignUpCount()));
    for (CGameBase* child : {mainGame_, subSystem_}) {
        SendToChild(child, kFrameEventMatchEntered, 0);
        SendToChild(child, kFrameEventMatchSignUpCount, signedUp);
    }
    if (app->IsMatchNotStarted() != 0 && giveUpButton_ != nullptr) {
        const RasterRect g = GameArea();
        giveUpButton_->Enable(true);
        giveUpButton_->Show();
        giveUpButton_->MoveTo(g.left + giveUpButton_->GetWidth() / 2,
                              g.bottom - giveUpButton_->GetHeight() / 2);
        giveUpButton_->Update();
    }
    // Sent last to this child, after the entry and the sign-up count, so the done event finds both
    // already delivered.
    SendToChild(subSystem_, kFrameEventMatchEnterDone, 0);
    ShowMatchWelcome();
}

// The first tick runs at once, so the board does not stay empty for a second, and the timer covers
// the seconds that remain. With 90 seconds left, the direct tick stores and shows 89, then 89
// repeats bring the number down to 0. The zero stays on the board until StopCountdown hides it.
void CQoGameFrame::StartMatchCountdown() {
    CGameWinApp* app = GetGameWinApp();
    if (countdownBoard_ == nullptr || app == nullptr) {
        return;
    }
    const int32_t s = app->GetSecondsToMatchStart();
    if (s > 0) {
        if (app->IsMatchStarted() == 0 && app->IsMatchOver() == 0) {
            TickMatchCountdown();
            if (countdownEvent_ != 0) {
                // A repeat still running from an earlier entry must end first; two together would
                // take two seconds off for each real one.
                StopEvent(countdownEvent_);
            }
            const GameEvent tick = MakeGameEvent(GetId(), kFrameCmdMatchCountdown);
            countdownEvent_ = AnimRepeat(kCountdownPeriodMs, app->GetSecondsToMatchStart(), &tick);
        }
    } else if (app->IsMatchStarted() == 0) {
        countdownText_ = "比赛倒计时:0时0分0秒";
        countdownBoard_->SetText(countdownText_.c_str());
        ShowMatchObject(countdownBoard_);
    }
}

// The remaining time is kept in the application object, and each call lowers it by one before
// showing it. A match that has started or is over, or a time already at zero, ends the countdown
// instead.
void CQoGameFrame::TickMatchCountdown() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    const int32_t s = app->GetSecondsToMatchStart();
    if (app->IsMatchStarted() == 0 && app->IsMatchOver() == 0 && s > 0) {
        if (countdownBoard_ == nullptr) {
            return;
        }
        app->SetSecondsToMatchStart(s - 1);
        countdownText_ = MatchCountdownText(s - 1);
        countdownBoard_->SetText(countdownText_.c_str());
        ShowMatchObject(countdownBoard_);
        // The test uses the lowered value: the tick that finds 61 stores 60 and hides the button.
        // Later ticks hide it again, so a button shown in between disappears within a second.
        if (s - 1 <= kGiveUpHiddenFrom) {
            HideMatchObject(giveUpButton_);
        }
        return;
    }
    StopCountdown();
}

void CQoGameFrame::ShowMatchWelcome() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    const _tagMATCH_USER* own = app->FindMatchPlayer(app->GetUserID());
    if (own == nullptr) {
        return;
    }
    app->ShowChatLine(MatchWelcomeLine(own->I32(264) - own->rankPoints(), own->grade() + 1));
}

// Keeps a second click from sending another request for five seconds. The delayed event is
// addressed to the button's own id, not to the frame, so OnMatchCommand has no case for it. The
// pause applies even when there was no connection to send on.
void CQoGameFrame::PauseButton(CQoStandButton* button) {
    if (button == nullptr) {
        return;
    }
    button->Enable(false);
    const GameEvent enable = MakeGameEvent(button->GetId(), LUMAREX_EVENT_ENABLED);
    AnimWait(kButtonPauseMs, &enable);
}

void CQoGameFrame::OnSignUpButton() {
    CGameWinApp* app = GetGameWinApp();
    if (CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr) {
        connect->MatchSignUp();
    }
    PauseButton(signUpButton_);
}

void CQoGameFrame::OnGiveUpButton() {
    CGameWinApp* app = GetGameWinApp();
    if (CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr) {
        connect->MatchGiveUp();
    }
    PauseButton(giveUpButton_);
}

// ------------------------------------------------------------ the match

void CQoGameFrame::PlayMatchAnimation(const char* name) {
    const PictureInfo picture = GetPicture(name);
    if (matchAnimation_ == nullptr) {
        if (picture.record == nullptr) {
            return;
        }
        matchAnimation_ = CreateBITObject(picture);
        if (matchAnimation_ == nullptr) {
            return;
        }
        matchAnimation_->MakeTopLayer();
        PlaceZ(*matchAnimation_, kMatchAnimationDepth);
    } else {
        if (picture.record != nullptr) {
            matchAnimation_->SetPicture(picture, true);
        }
        // The fade in OnMatchBegin leaves the object at alpha 0, and without this reset the next
        // animation would play unseen.
        matchAnimation_->SetAlpha(1.0);
    }
    const RasterRect g = GameArea();
    matchAnimation_->MoveTo(g.left + (g.right - g.left) / 2.0, g.top + (g.bottom - g.top) / 3.0);
    matchAnimation_->Show();
    AnimPlayFrames(matchAnimation_, 0, 1, 0, kFrameIntervalMs, nullptr);
    matchAnimation_->Update();
}

void CQoGameFrame::OnMatchBegin() {
    if (banner_ == nullptr) {
        return;
    }
    if (plat::FrameWindowHost* host = WindowHost()) {
        host->Raise();
    }
    SendToChild(subSystem_, kFrameEventMatchBegin, 0);
    // This has to come before ShowBanner, because it stops the banner's events and would end the
    // frame animation started there.
    HideMatchWaitUI();
    ShowBanner(kWaitBanner, false);
    // ShowBanner has set the waiting picture and started its frames; the banner is hidden again so
    // that the last group step needs only to show it, once the begin animation has faded.
    HideMatchObject(banner_);
    HideMatchObject(progressBoard_);
    PlaySound("Snd_GameStart", 1, nullptr);
    // The steps run one after another: the animation, its fade, then the banner. The handle is
    // kept so that QueueMatchEnd can stop the sequence if the match ends early; otherwise the
    // waiting banner could appear over the end animation.
    bannerGroup_ = BeginGroup();
    PlayMatchAnimation("animation_MatchBegin");
    NextGroup();
    if (matchAnimation_ != nullptr) {
        const GameEvent faded = MakeGameEvent(GetId(), kFrameCmdMatchBeginFaded);
        AnimFadeTo(matchAnimation_, kMatchFadeStep, 0, kMatchFadeMs, &faded);
    }
    NextGroup();
    AnimShowHide(banner_, true, nullptr);
    EndGroup();
}

// Two separate timers start here. The caption gets its hide event after 2 seconds, addressed to
// the caption itself, and the frame gets the done command after 15 seconds. The second one runs
// even if no caption was shown, for instance with round 0.
void CQoGameFrame::ShowEliminationRound() {
    HidePlayerPanels();
    if (matchAnimation_ != nullptr) {
        // The begin animation may be halfway through its fade, so its events are stopped before
        // alpha is restored; a remaining step would lower it again.
        StopObjectEvents(matchAnimation_->GetId());
        matchAnimation_->SetAlpha(1.0);
        HideMatchObject(matchAnimation_);
    }
    CGameWinApp* app = GetGameWinApp();
    const int32_t round = app != nullptr ? app->MatchTableHead().eliminationRound() : 0;
    if (roundCaption_ != nullptr && round > 0) {
        roundCaptionText_ = RoundCaptionText(round);
        roundCaption_->SetText(roundCaptionText_.c_str());
        ShowMatchObject(roundCaption_);
        const GameEvent hide = MakeGameEvent(roundCaption_->GetId(), LUMAREX_EVENT_HIDE);
        AnimWait(kCaptionShownMs, &hide);
    }
    SendToChild(mainGame_, kFrameEventEliminationRound, 0);
    const GameEvent done = MakeGameEvent(GetId(), kFrameCmdRoundCaptionDone);
    AnimWait(kRoundCaptionDoneMs, &done);
}

void CQoGameFrame::OnRoundCaptionDone() {
    CGameWinApp* app = GetGameWinApp();
    // Fifteen seconds have passed since the caption was ordered, so play may have ended meanwhile;
    // the request goes out only while the user is still playing.
    if (app == nullptr || app->IsPlaying() == 0) {
        return;
    }
    if (CGameConnect* connect = app->GetGameConnect()) {
        connect->SendRequest201161();
    }
}

// The record's text has two uses: with showPicture set it is the name of a banner picture,
// otherwise it is a line for the chat, and an empty line is not shown. The progress line does not
// depend on that choice, so one record can bring both.
void CQoGameFrame::ShowMatchProgress(const uint8_t* data, size_t length) {
    CGameWinApp* app = GetGameWinApp();
    MatchProgressRecord record;
    if (banner_ == nullptr || app == nullptr || app->IsMatchOver() != 0 ||
        !ReadMatchProgress(data, length, record)) {
        return;
    }
    if (record.showPicture != 0) {
        ShowBanner(record.text.c_str(), false);
        const RasterRect g = GameArea();
        banner_->MoveTo(g.left + (g.right - g.left) / 2.0, g.top + (g.bottom - g.top) / 2.0);
        banner_->Update();
    } else if (!record.text.empty()) {
        app->ShowChatLine(" <z=zo系统通知><c=255> " + record.text);
    }
    if (record.tablesPlaying > 0 && progressBoard_ != nullptr) {
        progressText_ = MatchProgressText(record.tablesPlaying, record.advancing);
        progressBoard_->SetText(progressText_.c_str());
        ShowMatchObject(progressBoard_);
    }
}

// ------------------------------------------------------ end and result

void CQoGameFrame::QueueMatchEnd(const uint8_t* record, size_t length) {
    if (bannerGroup_ != nullptr) {
        StopGroup(bannerGroup_);
        bannerGroup_ = nullptr;
    }
    if (pipeline_ == nullptr) {
        return;
    }
    // The copy is as long as the record gives; the rest reads zero.
    uint8_t copy[kMatchEndSize] = {};
    if (record != nullptr) {
        std::memcpy(copy, record, std::min(length, sizeof copy));
    }
    pipeline_->Push(GetId(), kFrameCmdMatchEnd, copy, sizeof copy);
}

// Uses the same pipeline as QueueMatchEnd, which is what keeps the two in order. The copy has a
// fixed size: a longer record is cut and a shorter one is filled with zeros, so the handler can
// rely on kMatchResultSize without being told a length.
void CQoGameFrame::QueueMatchResult(const uint8_t* record, size_t length) {
    if (pipeline_ == nullptr) {
        return;
    }
    uint8_t copy[kMatchResultSize] = {};
    if (record != nullptr) {
        std::memcpy(copy, record, std::min(length, sizeof copy));
    }
    pipeline_->Push(GetId(), kFrameCmdMatchResult, copy, sizeof copy);
}

// Returns true when the command was handled here and false to let the caller look further. For the
// two pipeline commands this method owns the event's data and must free it.
bool CQoGameFrame::OnMatchCommand(GameEvent* event) {
    switch (event->code) {
        case kFrameCmdMatchEnd:
        case kFrameCmdMatchResult: {
            if (pipeline_ != nullptr) {
                // Tells the pipeline to go on to what is queued behind this event, such as a
                // result waiting after the match end.
                pipeline_->Next();
            }
            auto* copy = reinterpret_cast<uint8_t*>(event->data);
            if (copy != nullptr) {
                if (event->code == kFrameCmdMatchEnd) {
                    OnMatchEnd();
                } else {
                    ShowMatchResult(copy, kMatchResultSize);
                }
            }
            // The array is released on both paths, and delete[] accepts null. Zeroing the field
            // afterwards keeps a later reader of the event from using or freeing the old address.
            delete[] copy;
            event->data = 0;
            return true;
        }
        case kFrameCmdRoundCaptionDone:
            OnRoundCaptionDone();
            return true;
        case kFrameCmdSignUp:
            OnSignUpButton();
            return true;
        case kFrameCmdGiveUp:
            OnGiveUpButton();
            return true;
        case kFrameCmdMatchCountdown:
            TickMatchCountdown();
            return true;
        case kFrameCmdAward:
            OpenAwardLink();
            return true;
        case kFrameCmdExchange:
            OpenExchangeLink();
            return true;
        case kFrameCmdQuitMatch:
            QuitRunningMatch();
            return true;
        default:
            return false;
    }
}

void CQoGameFrame::OnMatchEnd() {
    HidePlayerPanels();
    if (matchAnimation_ != nullptr) {
        // The end animation reuses this object, so a begin fade still in progress would otherwise
        // fade it out as it plays.
        StopObjectEvents(matchAnimation_->GetId());
        matchAnimation_->SetAlpha(1.0);
        HideMatchObject(matchAnimation_);
    }
    PlaySound("Snd_GameWin", 1, nullptr);
    PlayMatchAnimation("animation_MatchEnd");
}

// The raw record is kept in matchResult_ before any early return, because the award button needs
// it later. The own player's figures are updated next, then the dialog is drawn from the back
// forward, and the score list is sorted last.
void CQoGameFrame::ShowMatchResult(const uint8_t* data, size_t length) {
    std::memset(matchResult_, 0, sizeof matchResult_);
    if (data != nullptr) {
        std::memcpy(matchResult_, data, std::min(length, sizeof matchResult_));
    }
    HidePlayerPanels();
    SendToChild(mainGame_, kFrameEventMatchResult, 0);
    // With the dialog already up, a further result replaces the kept record and reaches the child,
    // but the dialog is not redrawn.
    if (resultDialog_ != nullptr && resultDialog_->IsShown()) {
        return;
    }
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    const MatchResultRecord result = ReadMatchResult(data, length);
    app->SetMatchResult(result.matchValue, result.finalRank);
    for (int32_t i = 0; i < kMaxPlayers; ++i) {
        _tagMATCH_USER& player = app->MatchPlayer(i);
        // A user id of 0 marks an empty seat; without the first test a record with id 0 would
        // write its figures into every empty seat.
        if (player.userId() != 0 && player.userId() == result.userId) {
            player.SetI32(96, result.newGrade);
            player.SetI32(100, result.newRankPoints);
            player.SetI32(264, result.thirdValue);
        }
    }
    const PictureInfo dialogPicture = GetPicture("MatchResultDlg");
    if (resultDialog_ == nullptr) {
        if (dialogPicture.record == nullptr) {
            return;
        }
        resultDialog_ = CreatePlane(dialogPicture.srcWidth, dialogPicture.srcHeight, kTransparent);
        if (resultDialog_ == nullptr) {
            return;
        }
        resultDialog_->SetName("MatchResultDlg");
        resultDialog_->MakeTopLayer();
        resultDialog_->EnableDrag(true);
        // This object is not shown itself: it stays hidden and serves as a glyph source for
        // drawing the rank onto the dialog. The two extra characters are added under their
        // two-byte codes so that a text such as 第3名 can be drawn in one call.
        rankDigits_ = new CQoDigit();
        AddObject(rankDigits_);
        if (rankDigits_->IsAttached()) {
            rankDigits_->CreateDigits("digit_MatchRank", 0);
            rankDigits_->AddGlyph(GbkCode("第"), GetPicture("char_第"));
            rankDigits_->AddGlyph(GbkCode("名"), GetPicture("char_名"));
            rankDigits_->Hide();
        } else {
            delete rankDigits_;
            rankDigits_ = nullptr;
        }
        resultText_ = CreatePlane(kResultTextWidth, kResultTextHeight, kTransparent);
        if (resultText_ != nullptr) {
            resultText_->SetFont(12, 400, kDefaultFace);
            resultText_->SetTextColour(0xFFFFFF, 1.0);
            resultDialog_->AddChild(resultText_, kDialogPartLink);
        }
    }
    // The plane is reused, so the previous face and rank must be wiped. The background is drawn
    // before them, as it would cover them otherwise.
    resultDialog_->Clear();
    resultDialog_->DrawPicture(dialogPicture, 0, 0, dialogPicture.srcWidth, dialogPicture.srcHeight,
                               0, 1.0);
    const _tagMATCH_USER* own = app->FindMatchPlayer(app->GetUserID());
    const std::string face = GetCharacterImagePath(own != nullptr ? own->characterId() : 0, 2);
    if (!face.empty()) {
        const PictureInfo picture = GetPicture(face.c_str());
        if (picture.record != nullptr) {
            // The centre 48 x 48 of the picture.
            PictureInfo centre = picture;
            // A picture of 100 x 60 is read from 26 across and 6 down. For one narrower than 48,
            // say 30, the offset would be -9 and is held at 0, and the width read is 30; the
            // target remains 48 x 48.
            centre.srcX += std::max(0, (picture.srcWidth - 48) / 2);
            centre.srcY += std::max(0, (picture.srcHeight - 48) / 2);
            centre.srcWidth = std::min(48, picture.srcWidth);
            centre.srcHeight = std::min(48, picture.srcHeight);
            resultDialog_->DrawPicture(centre, 15, 15, 48, 48, 0, 1.0);
        }
    }
    if (rankDigits_ != nullptr) {
        const std::string rank = "第" + std::to_string(result.finalRank) + "名";
        rankDigits_->DrawTextAt(resultDialog_, 170, 30, rank.c_str(), 0x1);
    }
    const RasterRect g = GameArea();
    resultDialog_->MoveTo(g.left + (g.right - g.left) / 2.0, g.top + 3.0 * (g.bottom - g.top) / 5);
    PlaceZ(*resultDialog_, kMatchResultDepth);
    resultDialog_->Update();
    resultLines_ = MatchResultText(result);
    if (resultText_ != nullptr) {
        resultText_->Clear();
        resultText_->DrawText(0, 0, resultLines_);
        // The text's left edge belongs 140 from the dialog's left, and half the width turns that
        // into a centre: 140 + 110 = 250 across, and 140 + 50 = 190 down.
        resultText_->MoveTo(resultDialog_->GetLeft() + 140 + kResultTextWidth / 2.0,
                            resultDialog_->GetTop() + 140 + kResultTextHeight / 2.0);
        PlaceZ(*resultText_, resultDialog_->GetZ() + 0.01);
        resultText_->Show();
        resultText_->Update();
    }
    ShowMatchObject(resultDialog_);
    // The buttons are made anew; the last showing's go.
    for (CQoStandButton*& old : resultButtons_) {
        if (old != nullptr) {
            DeleteObject(old, true);
            old = nullptr;
        }
    }
    struct ButtonSpec {
        const char* picture;
        uint32_t code;
    };
    const ButtonSpec specs[2] = {
        {"btn_redcrossEx", kFrameCmdCloseWindow},
        result.awardId < 1 ? ButtonSpec{"btn_ExChange", kFrameCmdExchange}
                           : ButtonSpec{"btn_Award", kFrameCmdAward},
    };
    for (int i = 0; i < 2; ++i) {
        const PictureInfo info = GetPicture(specs[i].picture);
        auto* button = new CQoStandButton();
        AddObject(button);
        if (info.record == nullptr || !button->IsAttached()) {
            // Who cleans up depends on how far it got: an attached button belongs to the frame and
            // goes through DeleteObject, an unattached one is deleted directly. The slot stays
            // null in both cases.
            if (button->IsAttached()) {
                DeleteObject(button, true);
            } else {
                delete button;
            }
            continue;
        }
        const GameEvent click = MakeGameEvent(GetId(), specs[i].code);
        button->Create(info, &click, 0, 0);
        if (i == 0) {
            button->MoveTo(resultDialog_->GetRight() - 20, resultDialog_->GetTop() + 20);
        } else {
            button->MoveTo(resultDialog_->GetX(),
                           resultDialog_->GetBottom() - button->GetHeight() / 2 - 10);
        }
        // The small steps in depth keep the order within the dialog: text at 0.01 and buttons at
        // 0.02 from the dialog's own depth.
        PlaceZ(*button, resultDialog_->GetZ() + 0.02);
        resultDialog_->AddChild(button, kDialogPartLink);
        button->Show();
        button->Update();
        resultButtons_[i] = button;
    }
    if (dimPlane_ == nullptr) {
        dimPlane_ = CreatePlane(std::max(1, g.right - g.left), std::max(1, g.bottom - g.top), 0);
    }
    if (dimPlane_ != nullptr) {
        dimPlane_->SetAlpha(kDimAlpha);
        dimPlane_->MakeTopLayer();
        // The dimming plane covers the game area and takes input, so that clicks beside the dialog
        // land on it and not on the table.
        dimPlane_->EnableInput(true);
        dimPlane_->MoveTo(g.left + (g.right - g.left) / 2.0, g.top + (g.bottom - g.top) / 2.0);
        PlaceZ(*dimPlane_, kMatchDimDepth);
        ShowMatchObject(dimPlane_);
    }
    // The list is sorted after the new grade and points were stored above, and before the child is
    // told, so that it finds the final order.
    app->SortScoreList();
    SendToChild(mainGame_, kFrameEventMatchResultShown, 0);
}

void CQoGameFrame::OpenAwardLink() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    // The click comes after OnMatchCommand has freed the event's data, so the award id is read
    // again from the kept copy. Id 7 adds "&act=lj&awardid=7"; as the addition begins with an
    // ampersand, the base address must already contain a query.
    const MatchResultRecord kept = ReadMatchResult(matchResult_, sizeof matchResult_);
    app->OpenUrlViaHall(app->GetMatchAwardUrl() + "&act=lj&awardid=" + std::to_string(kept.awardId),
                        1);
}

void CQoGameFrame::OpenExchangeLink() {
    if (CGameWinApp* app = GetGameWinApp()) {
        app->OpenUrlViaHall(app->GetMatchAwardUrl() + "&act=dj", 1);
    }
}

void CQoGameFrame::QuitRunningMatch() {
    // The quit is confirmed: the window goes without showing the board
    // again; the server plays the chair out once the connection ends.
    CloseAfterLeaving();
}

}  // namespace Lumarex
