// The dig-pit scene's helpers: its own hand copied to the hand logic and
// back, the throw and pass requests, the effects, and the end of a hand
// with the boards that show it.
#include <cstring>

#include "engine/BITObject.h"
#include "game/BoardTable.h"
#include "game/GameInfoBox.h"
#include "game/GameInfoEx.h"
#include "game/GameRequest.h"
#include "game/GameResultBox.h"
#include "game/HandResult.h"
#include "game/MyCard.h"
#include "game/MyGame.h"
#include "game/MyPlayer.h"
#include "game/QoCardMaster.h"
#include "gameframe/SkRequestBodies.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoStandButton.h"

using namespace Lumarex;

namespace {

// Counted in 4-byte words, so the value lies at bytes 776 to 779 of the result data.
constexpr size_t kResultWordBottomMultiple = 194;
constexpr double kEffectZ = 53000;

}  // namespace

// The result data is a byte buffer, and memcpy writes the integer without asking for its
// alignment. With no game info the value is dropped.
void CMyGame::SetResultWord194(int32_t value) {
    if (CGameInfoEx* info = GetGameInfoEx()) {
        std::memcpy(info->GetResultData() + kResultWordBottomMultiple * 4, &value, 4);
    }
}

// The picture names what a press will do, not the present state: while automatic play is on, the
// button offers to cancel it.
void CMyGame::SetAutoPlayLook(bool on) {
    if (autoPlayButton_ != nullptr) {
        autoPlayButton_->SetPicture(GetPicture(on ? "btn_CancelAutoPlay" : "btn_AutoPlay"), false);
        autoPlayButton_->Update();
    }
}

void CMyGame::SetAutoPlayOnForTest() {
    if (!autoPlayAtStart_ || IsLooker() || autoPlay_ != 0) {
        return;
    }
    // As the button does: the server is asked, and automatic play is on
    // when its game message comes back to the table.
    OnAutoPlayButton();
}

// Gathers the own hand from the sprites themselves, in sprite order, as plain values. The hand
// logic can then change its copy freely, and the screen follows when CopyRaisedBack is called.
OwnHand CMyGame::CopyOwnHand() {
    std::vector<HandCard> cards;
    for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
        CMyCard* card = GetMyCard(i);
        // View 0 is the own seat. A sprite without an id is left out, because CopyRaisedBack finds
        // its cards by id.
        if (card == nullptr || card->GetState() != Lumarex::kCardInHand ||
            card->GetOwnerView() != 0 || card->GetCardId() == -1) {
            continue;
        }
        cards.push_back(HandCard{card->GetCardId(), card->GetHandIndex(), card->IsRaised(),
                                 card->HasDragMark()});
    }
    return OwnHand(std::move(cards));
}

// Brings the sprites in line with a hand the logic has changed. Cards are matched by id, so their
// order in the copy does not matter, and one that has left the hand meanwhile is skipped. Sprites
// that already agree are not touched, so they do not move again.
void CMyGame::CopyRaisedBack(const OwnHand& hand, bool timed) {
    for (const HandCard& held : hand.Cards()) {
        CMyCard* card = dynamic_cast<CMyCard*>(FindHandCard(OwnChair(), held.id));
        if (card == nullptr || card->GetCardId() != held.id) {
            continue;
        }
        // The drag mark is compared only when the raised state already agrees. For a card to be
        // raised, the timed way needs both the caller's flag and a mark still on the sprite;
        // otherwise it is raised plainly.
        if (held.raised != card->IsRaised()) {
            if (!held.raised) {
                card->Lower();
            } else if (timed && card->HasDragMark()) {
                card->RaiseTimed();
            } else {
                card->Raise();
            }
        } else if (held.marked != card->HasDragMark()) {
            card->SetDragMark(held.marked);
            card->ApplySkin();
        }
    }
}

// The seat is put together from the application's user, room and table and the own chair at the
// moment of sending. With no application, or a connection of another type, kReplyCallFailed comes
// back and nothing is sent. The text the connection fills is not passed on.
uint32_t CMyGame::SendThrowRequest(const _tagCARDS_UNIT& unit, int32_t nextChair) {
    CGameWinApp* app = GetGameWinApp();
    auto* connect = app != nullptr ? dynamic_cast<CSKGameConnect*>(app->GetGameConnect()) : nullptr;
    if (connect == nullptr) {
        return kReplyCallFailed;
    }
    const skturn::SkSeat seat{app->GetUserID(), app->GetRoomID(), app->GetTableNO(), OwnChair()};
    const _tagCARDS_THROW body = skturn::BuildThrowRequest(seat, nextChair, unit);
    std::string text;
    return connect->ThrowCards(text, body);
}

uint32_t CMyGame::SendPassRequest(int32_t tableChair) {
    CGameWinApp* app = GetGameWinApp();
    auto* connect = app != nullptr ? dynamic_cast<CSKGameConnect*>(app->GetGameConnect()) : nullptr;
    if (connect == nullptr) {
        return kReplyCallFailed;
    }
    const skturn::SkSeat seat{app->GetUserID(), app->GetRoomID(), app->GetTableNO(), OwnChair()};
    // The body is a named local because PassCards gets only a pointer to its data, which must stay
    // valid through the call.
    const auto body = skturn::BuildPassBody(seat, tableChair);
    std::string text;
    return connect->PassCards(text, body.data());
}

// Fire and forget: no pointer to the effect is kept, since the animation queue deletes it after
// its frames have played.
void CMyGame::PlayEffectAnimation(const char* picture, IntPoint point) {
    BITObject* effect = CreateBITObject(GetPicture(picture));
    if (effect == nullptr) {
        return;
    }
    effect->MoveTo(point.x, point.y);
    effect->SetZ(kEffectZ);
    effect->Show();
    effect->Update();
    BeginGroup();
    AnimPlayFrames(effect, 0, 1, 0, 80, nullptr);
    // This separates the two steps. In one step with the frames, the delete would not wait for
    // them to end.
    NextGroup();
    AnimDelete(effect, nullptr);
    EndGroup();
}

// ---- the end of a hand and the boards that show it ----

namespace {

// The words and factors stand beside the input that is filled from them, so all three last equally
// long.
struct ResultView {
    std::array<int32_t, kResultDataWords> words{};
    std::array<int32_t, 3> factors{};
    HandResultInput input;
};

}  // namespace

// Collects what the result box, the info box and the summary lines are made from, so they work
// from the same values. The words and factors must be read before the input takes them.
static void FillResultView(CGameInfoEx& info, ResultView& view, bool largeMode) {
    view.words = ResultWords(info.GetResultData());
    for (int32_t chair = 0; chair < 3; ++chair) {
        view.factors[size_t(chair)] = info.GetDoubleConfig().nDoubleFactor[chair];
    }
    view.input.result = view.words;
    view.input.info = info.GetTableInfo();
    view.input.configuredFactors = view.factors;
    // The whole table view is assigned first and the scene's own large-mode flag after it; the
    // other way round the flag would be overwritten.
    view.input.table = TableViewFromApp();
    view.input.table.largeMode = largeMode;
}

// The box is made on the first call and kept. Values and client area are read anew each time, so
// calling this again is how the box is brought up to date.
void CMyGame::ShowGameInfoBox() {
    CGameInfoEx* info = GetGameInfoEx();
    if (info == nullptr) {
        return;
    }
    if (infoBoxBoard_ == nullptr) {
        infoBoxBoard_ = MakeChild<CGameInfoBox>();
        if (infoBoxBoard_ == nullptr) {
            return;
        }
    }
    ResultView view;
    FillResultView(*info, view, largeMode_);
    RasterRect client;
    GetClientRect(&client);
    infoBoxBoard_->ShowValues(MakeInfoBoxValues(view.input), client);
}

// The message's bytes are not used: the result comes from the game info, which must already hold
// it when this runs. Buttons and turn are cleared before the hands are laid open.
void CMyGame::OnHandOver(const uint8_t* /*data*/, size_t /*length*/) {
    CGameInfoEx* info = GetGameInfoEx();
    CGameWinApp* app = GetGameWinApp();
    if (info == nullptr || app == nullptr) {
        return;
    }
    if (!IsLooker()) {
        FlashWindow();
    }
    OnCommand53();
    HideTurnButtons();
    OnTurnChange(0);
    ResultView view;
    FillResultView(*info, view, largeMode_);
    for (const std::string& line : HandSummaryLines(view.input)) {
        ChatLine(line);
    }
    for (int32_t chair = 0; chair < kDigPitChairs; ++chair) {
        int32_t ids[kDumeHandCards];
        for (int32_t i = 0; i < kDumeHandCards; ++i) {
            // Each chair has 20 words from word 108 on: chair 0 starts at 108, chair 1 at 128 and
            // chair 2 at 148. Card 3 of chair 2 is therefore word 151.
            ids[i] = view.words[size_t(108 + 20 * chair + i)];
        }
        SetPlayerCards(chair, ids, kDumeHandCards);
        LayoutHand(chair);
        if (CMyPlayer* board = BoardOfChair(chair)) {
            board->HideStatus();
            // Called on every board, but ShowBidShovel acts only on the banker's.
            board->ShowBidShovel(true, 0);
        }
    }
    LowerRaisedCards();
    if (resultBox_ == nullptr) {
        resultBox_ = MakeChild<CGameResultBox>();
        if (resultBox_ != nullptr) {
            resultBox_->SetCommandTarget(GetId());
            SetResultBoard(resultBox_);  // the card-game scene moves and hides it too
        }
    }
    if (resultBox_ != nullptr) {
        RasterRect client;
        GetClientRect(&client);
        resultBox_->ShowResult(view.input, client);
    }
    ShowGameInfoBox();
    ++handsSeen_;
    // With an automatic start pending the scene sends itself the result command after a wait, so
    // the hand does not stay open until someone clicks.
    if (AutoStartPending()) {
        const GameEvent close = MakeGameEvent(GetId(), SK_CMD_RESULT_OK);
        AnimWait(kAutoCloseResultMs, &close);
    }
}

// A zero from Close ends the method, so a click and the timed command for the same result do not
// both run the steps below.
void CMyGame::OnResultOk() {
    if (resultBox_ == nullptr || resultBox_->Close() == 0) {
        return;
    }
    // The banker is forgotten only while no throwing is under way, and before the boards refresh,
    // because RefreshInfo chooses the plate frame by it.
    if ((Status() & kStatusThrowing) == 0) {
        bankerKnown_ = 0;
    }
    for (int32_t view = 0; view < kDigPitChairs; ++view) {
        if (CGamePlayer* board = GetBoard(view)) {
            board->RefreshInfo();
        }
    }
    CGameWinApp* app = GetGameWinApp();
    // The start button is for a seated user between hands; a looker or a running game does not get
    // it.
    if (app != nullptr && app->IsLookOn() == 0 && app->IsPlaying() == 0) {
        ShowStartButton();
    }
}

void CMyGame::OnGameOver() {
    CSKMainGame::OnGameOver();
    for (CMyCard* card : bottomCards_) {
        // The bottom card slots may be empty, for instance when a hand ends before they are
        // filled.
        if (card != nullptr) {
            card->SetState(kCardGameOver);
            card->ApplySkin();
        }
    }
    if (bottomFrame_ != nullptr) {
        bottomFrame_->Hide();
        bottomFrame_->Update();
    }
    if (infoBoxBoard_ != nullptr) {
        infoBoxBoard_->Hide();
        infoBoxBoard_->Update();
    }
    HideBlackDigWait();
    HideDoubleWait();
    if (cardMaster_ != nullptr) {
        cardMaster_->Reset();
        cardMaster_->Draw();
        cardMaster_->Hide();
        cardMaster_->Update();
    }
}
