// The card-game scene's own hand and running hand on the hosted engine with
// the build's skin, a seated application (own user 1001 at chair 2 of three)
// and a scripted game server behind a real connection: selection and the
// throw button, the throw and pass requests byte for byte, the server's
// throw, pass and turn reports, automatic play on the engine's clock, and
// reports naming chairs the table does not have.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/LittleEndian.h"
#include "engine/InputState.h"
#include "gameframe/GameCard.h"
#include "gameframe/GamePlayer.h"
#include "gameframe/SKMainGame.h"
#include "gameframe/SkRequestBodies.h"
#include "gameframe/SkRulesTable.h"
#include "qoFrameNT/FrameRootObject.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameContextFixture.h"
#include "qoFrameNT/GameInfo.h"
#include "support/HostedEngine.h"
#include "table/cards/CardTestHelpers.h"
#include "tools/testpeers/GameServerPeer.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;

// Views count on from the own chair as (chair - 2 + 3) % 3: chair 2 gives view 0, chair 0 gives
// view 1 and chair 1 gives view 2. Tests that look up boards by view depend on this mapping.
constexpr int32_t kOwnChair = 2;
constexpr int32_t kLeftChair = 0;   // view 1
constexpr int32_t kRightChair = 1;  // view 2, plays before the own chair

std::string Pack(const char* file) {
    return std::string(DIGPIT_TEST_PROGRAM_DIR) + "/skins/" + file;
}

// Stands in for the shared game record. The scene moves the turn through SetCurrentChair, while
// tests set `current` directly beforehand and read it afterwards to see whose turn the scene
// settled on.
class TestInfo : public CGameInfo {
public:
    int IsGameStarted() override { return started; }
    int32_t GetReservedValue() override { return 0; }
    int IsChairStarted(int32_t) override { return 0; }
    uint32_t GetStatus() override { return status; }
    void SetStatus(uint32_t value) override { status = value; }
    int32_t GetGameNumber() override { return 1; }
    int32_t GetBaseSilver() override { return 0; }
    int32_t GetBaseScore() override { return 0; }
    int32_t GetCurrentChair() override { return current; }
    int32_t GetBankerChair() override { return 0; }
    void ResetGameState() override {}
    void SetCurrentChair(int32_t chair) override { current = chair; }
    void MarkChairStarted(const uint8_t*, size_t) override {}
    int started = 0;
    uint32_t status = 0x101;
    int32_t current = 0;
};

// Hands the scene its frame, its game record and itself, and collects chat lines in the order
// shown. The two pointers are borrowed and stay null until SetUp has created the objects.
class SceneApp : public fixture::TestApp {
public:
    GameFrameHooks* GetGameFrame() override { return frame; }
    PObject* GetMainGame() override { return mainGame; }
    CGameInfo* GetGameInfo() override { return &info; }
    void ShowChatLine(const std::string& line) override { lines.push_back(line); }
    FrameRootObject* frame = nullptr;
    PObject* mainGame = nullptr;
    TestInfo info;
    std::vector<std::string> lines;
};

// The game's records the scene asks for.
class TestScene : public CSKMainGame {
public:
    SkLastThrow* GetLastThrow() override { return &last; }
    int32_t* GetSeatRecord(int32_t chair) override {
        // A chair such as 8 or -7 gets null instead of an index beyond the three rows, so a caller
        // has to cope with null.
        return chair >= 0 && chair < 3 ? seats[chair] : nullptr;
    }
    SkLastThrow last;
    int32_t seats[3][12] = {};
};

// Records every request and answers those that wait with code 10.
class Server {
public:
    Server() {
        testpeers::ServerScript script;
        script.onRequest = [](testpeers::ServerSession& session,
                              const testpeers::ServerRequest& request) {
            // The reply repeats the request's serial so that it can be matched to the waiting
            // call. A request that expects no answer is recorded by the peer and otherwise left
            // alone.
            if (request.responseExpected) {
                session.Respond(request.serial, 10, {});
            }
        };
        peer = std::make_unique<testpeers::GameServerPeer>(script);
    }
    std::unique_ptr<testpeers::GameServerPeer> peer;
};

// Packs words little endian. `size` is a minimum length, so five words with size 56 give 20 bytes
// of data and 36 zero bytes, while the default 0 adds no padding.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words, size_t size = 0) {
    std::vector<uint8_t> bytes(std::max(size, words.size() * 4), 0);
    size_t i = 0;
    for (int32_t word : words) {
        WriteU32Le(bytes.data() + 4 * i++, uint32_t(word));
    }
    return bytes;
}

// Puts a real scene between two observable ends: tests push events, reports and engine steps in,
// then look at the scene's state, the game record, the chat lines and the requests that reached
// the server.
class SkMainGameTurnsTest : public testing::Test {
protected:
    SkMainGameTurnsTest() : engine(1280, 720) {}

    void SetUp() override {
        // The queue has to exist before the connection is given this thread as the one to notify.
        plat::EnsureMessageQueue();
        ASSERT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
        const std::vector<uint8_t> start = fixture::DefaultStartData().Bytes();
        ASSERT_TRUE(app.InitGameData(start.data(), start.size()));
        // The application gets the connection before the scene exists, so requests the scene makes
        // later have somewhere to go.
        app.connect = &connect;
        connect.SelectPackKey();
        connect.SetNotifyThreadId(plat::CurrentThreadId());
        int32_t failure = 0;
        ASSERT_TRUE(connect.Connect("", "127.0.0.1", server.peer->Port(), failure));

        // Packs are loaded before the frame and scene are created. These are EXPECTs, so a pack
        // that fails to load is reported while the setup carries on.
        EXPECT_GT(engine.Resources().LoadPack(Pack("frame.qor").c_str()), 0u);
        EXPECT_GT(engine.Resources().LoadPack(Pack("common.qor").c_str()), 0u);
        frame = new FrameRootObject();
        engine.Objects().AddObject(frame, nullptr);
        frame->SetClientRect({0, 0, 1280, 720});
        app.frame = frame;
        scene = new TestScene();
        // Registered before it joins the frame, so anything that asks the application for the main
        // game while the scene is being attached already finds it.
        app.mainGame = scene;
        scene->SetClientRect({0, 0, 1280, 720});
        frame->AddObject(scene);
        // The table starts with an empty unit, which makes the first turn of a test a free lead
        // unless TableHolds or a throw report changes it.
        ClearUnit(scene->last.unit);
        // One step is 5 ms of engine time (240 steps are 1.2 s), so 200 steps make one second. The
        // two steps here let the attached objects run before a test touches them.
        engine.Step(2);
    }
    // Closes the connection while the scripted server is still alive, before the members are
    // destroyed.
    void TearDown() override { connect.Close(); }

    // Cards of a chair dealt into its hand in the order given.
    void Deal(int32_t chair, const std::vector<int32_t>& ids) {
        int32_t position = 0;
        for (int32_t i = 0; i < scene->GetCardSpriteCount() && position < int32_t(ids.size());
             ++i) {
            CGameCard* card = scene->GetCardSprite(i);
            // Sprites already in a hand are passed over, so dealing to a second chair leaves the
            // first chair's cards alone. Dealing twice to one chair would repeat its positions.
            if (card == nullptr || card->GetState() == Lumarex::kCardInHand) {
                continue;
            }
            card->SetState(Lumarex::kCardInHand);
            card->SetOwnerChair(chair);
            card->SetOwnerView(scene->ChairToView(chair));
            // An id of -1 deals a card whose face is unknown, as the other chairs' cards are until
            // a throw report names them.
            card->SetCardId(ids[size_t(position)]);
            card->SetFaceShown(chair == kOwnChair);
            // FindHandCardAt finds the card by this position, so the positions must run from 0
            // without gaps.
            card->SetHandIndex(position);
            card->SetHandCount(int32_t(ids.size()));
            card->SetRaised(false);
            // Comes last because the picture depends on the id and the shown side set above.
            card->ApplySkin();
            ++position;
        }
    }
    // The framework's road into the scene: the records with their length.
    CardSceneHooks& Hooks() { return *scene; }
    // Positions follow the present order of the hand, so the same number can mean another card
    // after a sort. Beyond the last card the result is null.
    CGameCard* OwnCardAt(int32_t position) { return scene->FindHandCardAt(kOwnChair, position); }
    // Calls the scene directly with its own id as the sender, without hit testing. The event and
    // anything `param` points to need to live only until the call returns.
    int Send(uint32_t code, uintptr_t data = 0, uintptr_t param = 0) {
        GameEvent event{scene->GetId(), code, data, param};
        return scene->OnEvent(&event);
    }
    // A press and release on one own card, or a drag from one to another.
    void Click(int32_t position) {
        // Press and release together toggle the card: a first click raises it and a second lowers
        // it again. The position must hold a card.
        Send(SK_CMD_CARD_LDOWN, uintptr_t(OwnCardAt(position)));

        Send(SK_CMD_CARD_LUP, uintptr_t(OwnCardAt(position)));
    }
    // A single drag event is enough, because the scene takes the whole range between the pressed
    // card and the one under the pointer. Drag(1, 6) therefore covers six positions.
    void Drag(int32_t from, int32_t to) {
        Send(SK_CMD_CARD_LDOWN, uintptr_t(OwnCardAt(from)));
        InputState input;
        // Over the strip of the card the next one leaves uncovered.
        input.x = int32_t(OwnCardAt(to)->GetLeft()) + 2;
        Send(SK_CMD_CARD_DRAG, uintptr_t(OwnCardAt(to)), uintptr_t(&input));
        Send(SK_CMD_CARD_LUP, uintptr_t(OwnCardAt(to)));
    }
    std::vector<int32_t> RaisedPositions() {
        std::vector<int32_t> raised;
        // The first empty position ends the walk, which relies on a hand without gaps. The result
        // is in ascending order.
        for (int32_t p = 0; OwnCardAt(p) != nullptr; ++p) {
            if (OwnCardAt(p)->IsRaised()) {
                raised.push_back(p);
            }
        }
        return raised;
    }
    // Tells whether the button takes input, which is separate from whether it is shown: on an own
    // turn with nothing raised it is shown but disabled.
    bool ThrowEnabled() { return scene->GetThrowButton()->IsInputEnabled(); }
    // The table holds the faces thrown by `chair` (none: a free lead).
    void TableHolds(const char* faces, int32_t chair) {
        std::vector<int32_t> cards = Hand(faces);
        for (int32_t& card : cards) {
            // The shifted ids keep their faces but differ from the unshifted ids dealt to the own
            // hand, so a table card is not mistaken for a card still held.
            card += 108;
        }
        ClearUnit(scene->last.unit);
        // Chair -1 marks a free lead and goes with the cleared unit. With cards present, the faces
        // must form a unit, since the first one recognised becomes the table's throw.
        scene->last.chair = cards.empty() ? -1 : chair;
        if (!cards.empty()) {
            skhand::SkRulesTable rules;
            scene->last.unit = Recognise(rules.Table(), cards, skhand::kSkCardKinds).units[0];
        }
    }
    // The requests the server has, once it has `count`.
    std::vector<testpeers::ServerRequest> Requests(size_t count) {
        // A timeout is recorded as a failure but still returns whatever has arrived, so callers
        // assert the size before they index.
        EXPECT_TRUE(server.peer->WaitForRequests(count, 5000));
        return server.peer->Requests();
    }
    std::vector<testpeers::ServerRequest> RequestsNow() {
        // Used to show that nothing was sent: the pause gives a request already on its way time to
        // arrive before the list is read.
        plat::SleepMs(50);
        return server.peer->Requests();
    }
    // Counts one kind of request, so others sent in the same test do not disturb the result.
    size_t CountRequests(uint32_t id) {
        size_t n = 0;
        for (const auto& request : RequestsNow()) {
            n += request.head.id == id ? 1 : 0;
        }
        return n;
    }
    // The game message as the server sends it.
    std::vector<uint8_t> GameMessage(uint32_t code, std::vector<int32_t> payload) {
        // Five header words come first, the last being the payload's length in bytes. A single
        // chair as payload makes 24 bytes with a length word of 4.
        std::vector<uint8_t> bytes =
            Words({77, 1001, int32_t(code), 0, int32_t(payload.size() * 4)});
        for (int32_t word : payload) {
            // The offset is taken before the resize and data() after it, since growing the vector
            // can move its storage.
            const size_t at = bytes.size();
            bytes.resize(at + 4);
            WriteU32Le(bytes.data() + at, uint32_t(word));
        }
        return bytes;
    }
    // A throw report: thrower, next chair, seconds and the unit's cards.
    std::vector<uint8_t> ThrowReport(int32_t thrower, int32_t next, int32_t seconds,
                                     const std::vector<int32_t>& ids, int32_t type = 0x1) {
        // A header of 64 bytes is followed by four bytes for each card, so a pair makes 72 bytes.
        std::vector<uint8_t> bytes(64 + 4 * ids.size(), 0);
        WriteU32Le(&bytes[12], uint32_t(thrower));
        WriteU32Le(&bytes[20], uint32_t(next));
        WriteU32Le(&bytes[28], uint32_t(seconds));
        // The type is written twice, once as the unit's type and once as its beat mask. The
        // default suits reports of one card.
        WriteU32Le(&bytes[48], uint32_t(type));
        WriteU32Le(&bytes[52], uint32_t(type));
        // The unit's value is 5 whatever the cards are, so a test that needs a throw the own hand
        // must beat uses TableHolds instead.
        WriteU32Le(&bytes[56], 5);
        WriteU32Le(&bytes[60], uint32_t(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i) {
            WriteU32Le(&bytes[64 + 4 * i], uint32_t(ids[i]));
        }
        return bytes;
    }
    // The layout differs from a throw report: the chair is at byte 8, the next chair at 16, the
    // cleared flag at 20 and the seconds at 32. A nonzero flag ends the trick.
    std::vector<uint8_t> PassReport(int32_t chair, int32_t next, int32_t cleared, int32_t seconds) {
        return Words({0, 0, chair, 0, next, cleared, 0, 0, seconds});
    }

    // Members are destroyed in reverse order, so the engine goes before the connection, the server
    // and the application that its objects refer to.
    SceneApp app;
    Server server;
    CSKGameConnect connect;
    testing_support::HostedEngine engine;
    FrameRootObject* frame = nullptr;
    TestScene* scene = nullptr;
};

// ---- selection and the throw button ----

TEST_F(SkMainGameTurnsTest, PressAndDragRaiseAndTheThrowButtonFollowsTheRule) {
    // Positions 0 and 1 hold the 3s, 2 to 6 hold 4 to 8, and 7 holds the king. The clicks and
    // drags below count on this order.
    Deal(kOwnChair, Hand("3345678K"));
    app.info.current = kOwnChair;
    scene->OnMyTurn();
    EXPECT_TRUE(scene->GetThrowButton()->IsShown());
    EXPECT_FALSE(scene->GetPassButton()->IsShown()) << "a free lead has no pass";
    EXPECT_FALSE(ThrowEnabled());

    Click(0);
    EXPECT_EQ(RaisedPositions(), std::vector<int32_t>{0});
    EXPECT_TRUE(ThrowEnabled()) << "a single leads";
    Click(2);
    EXPECT_EQ(RaisedPositions(), (std::vector<int32_t>{0, 2}));
    EXPECT_FALSE(ThrowEnabled()) << "3 and 4 are no unit";
    // Clicking the 4 again lowers it, which leaves the first 3 raised for the second to join.
    Click(2);
    Click(1);
    EXPECT_TRUE(ThrowEnabled()) << "the pair of 3s";

    // A drag over raised cards only lowers them.
    Drag(0, 1);
    EXPECT_TRUE(RaisedPositions().empty());
    EXPECT_FALSE(ThrowEnabled());

    // A drag of five lowered cards keeps the straight among them.
    Drag(1, 6);
    // The drag covered 3, 4, 5, 6, 7 and 8. The straight is taken from the low end, so the 8 at
    // position 6 stays down.
    EXPECT_EQ(RaisedPositions(), (std::vector<int32_t>{1, 2, 3, 4, 5})) << "3 to 7 of 3 to 8";
}

TEST_F(SkMainGameTurnsTest, RightClickOnTheTableLowersEverything) {
    Deal(kOwnChair, Hand("3345"));
    Click(0);
    Click(1);
    InputState input;
    input.hoverId = 0;
    // No card is passed, since the click is meant for the table. The pointer state travels in the
    // last argument.
    Send(SK_CMD_TABLE_RDOWN, 0, uintptr_t(&input));
    EXPECT_TRUE(RaisedPositions().empty());
}

TEST_F(SkMainGameTurnsTest, SortButtonsReorderTheHand) {
    // Dealt out of order, so that sorting has work to do: small first gives 3 5 K A and big first
    // gives A K 5 3.
    Deal(kOwnChair, Hand("3A5K"));
    scene->OnButtonCommand(SK_CMD_SORT_BIG_SMALL);
    EXPECT_EQ(scene->GetSortMode(), SK_SORT_SMALL_FIRST);
    // Hand gives the same id for the first card of a face every time, so a fresh call can name a
    // card dealt earlier.
    EXPECT_EQ(OwnCardAt(0)->GetCardId(), Hand("3")[0]);
    scene->OnButtonCommand(SK_CMD_SORT_BIG_SMALL);
    EXPECT_EQ(scene->GetSortMode(), SK_SORT_BIG_FIRST);
    EXPECT_EQ(OwnCardAt(0)->GetCardId(), Hand("A")[0]);
    scene->OnButtonCommand(SK_CMD_SORT_BY_COUNT);
    EXPECT_EQ(scene->GetSortMode(), SK_SORT_COUNT_ASCENDING);
    scene->OnButtonCommand(SK_CMD_SORT_BY_COUNT);
    EXPECT_EQ(scene->GetSortMode(), SK_SORT_COUNT_DESCENDING);
}

// ---- requests ----

TEST_F(SkMainGameTurnsTest, ThrowSendsTheRecognisedUnitByteForByte) {
    const std::vector<int32_t> hand = Hand("3345");
    Deal(kOwnChair, hand);
    app.info.current = kOwnChair;
    scene->OnMyTurn();
    Click(0);
    Click(1);
    ASSERT_TRUE(ThrowEnabled());
    scene->OnButtonCommand(SK_CMD_THROW);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].head.id, 221080u);
    std::vector<uint8_t> expected =
        Words({1001, 77, 5, kOwnChair, 0, kRightChair, 0, 0, 0, 0, 0, 0, kCardPair, kCardPair});
    const auto& body = requests[0].data;
    // Only the card slots in use are sent: 64 bytes of fixed fields and two ids of four bytes
    // each.
    ASSERT_EQ(body.size(), 72u);
    // The comparison stops before the unit's value at byte 56. The card count at 60 and the ids
    // after it are checked separately.
    EXPECT_EQ(std::vector<uint8_t>(body.begin(), body.begin() + 56), expected);
    EXPECT_EQ(ReadI32Le(&body[60]), 2);
    EXPECT_EQ((std::vector<int32_t>{ReadI32Le(&body[64]), ReadI32Le(&body[68])}),
              (std::vector<int32_t>{hand[0], hand[1]}));
    EXPECT_FALSE(scene->GetThrowButton()->IsShown()) << "the turn buttons go with the throw";
}

TEST_F(SkMainGameTurnsTest, PassSendsTheChairBeforeTheTable) {
    Deal(kOwnChair, Hand("3345"));
    TableHolds("KK", kRightChair);
    app.info.current = kOwnChair;
    scene->OnMyTurn();
    ASSERT_TRUE(scene->GetPassButton()->IsShown());
    scene->OnButtonCommand(SK_CMD_PASS);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].head.id, 223000u);
    // The chair is word 2 and the table number 5 is word 3, the reverse of the throw request.
    // Zeros fill the body up to 56 bytes.
    std::vector<uint8_t> expected = Words({1001, 77, kOwnChair, 5, kRightChair}, 56);
    EXPECT_EQ(requests[0].data, expected);
}

TEST_F(SkMainGameTurnsTest, NoPassOnAFreeLeadOrOutOfTurn) {
    Deal(kOwnChair, Hand("3345"));
    app.info.current = kOwnChair;
    scene->OnMyTurn();
    // The button is shown and enabled by hand, so a refusal below has to come from OnPass itself
    // and not from the state of the button.
    scene->GetPassButton()->Show();
    scene->GetPassButton()->Enable(true);
    scene->OnPass();  // a free lead
    TableHolds("KK", kRightChair);
    app.info.current = kLeftChair;
    scene->OnPass();  // not the own turn
    // One count covers both attempts: the first has no throw to answer, the second has one but
    // comes on the left chair's turn.
    EXPECT_EQ(CountRequests(223000), 0u);
}

TEST_F(SkMainGameTurnsTest, BidButtonsSendTheirValues) {
    scene->OnButtonCommand(SK_CMD_BID_2);
    scene->OnButtonCommand(SK_CMD_BID_4);
    const auto requests = Requests(2);
    ASSERT_EQ(requests.size(), 2u);
    // Words 4 and 5 tell the buttons apart: the first sends 0 and 2, the second 1 and 0.
    EXPECT_EQ(requests[0].data, Words({1001, 77, 5, kOwnChair, 0, 2}, 40));
    EXPECT_EQ(requests[1].data, Words({1001, 77, 5, kOwnChair, 1, 0}, 40));
}

// ---- the server's reports ----

TEST_F(SkMainGameTurnsTest, ThrowReportMovesCardsClockAndBoards) {
    // The right chair's five cards have no known faces. The report turns two of them into the
    // kings it names and leaves three in the hand.
    Deal(kRightChair, {-1, -1, -1, -1, -1});
    Deal(kOwnChair, Hand("3345"));
    app.info.current = kRightChair;
    const std::vector<int32_t> thrown = {Hand("KK")[0] + 54, Hand("KK")[1] + 54};
    const auto report = ThrowReport(kRightChair, kOwnChair, 17, thrown, kCardPair);
    Hooks().OnCardsThrown(report.data(), report.size());

    EXPECT_EQ(scene->last.chair, kRightChair);
    EXPECT_EQ(scene->last.unit.nCardCount, 2);
    EXPECT_EQ(scene->CountCards(kRightChair, Lumarex::kCardThrown), 2);
    EXPECT_EQ(scene->CountCards(kRightChair, Lumarex::kCardInHand), 3);
    EXPECT_NE(scene->FindCardById(thrown[0]), nullptr);
    EXPECT_EQ(app.info.current, kOwnChair);
    EXPECT_EQ(scene->GetClock()->GetValue(), 17);
    // The seconds also go into the record of the chair whose turn begins, not into the thrower's.
    EXPECT_EQ(scene->seats[kOwnChair][0], 17);
    // The turn mark moves from the thrower's board to the own one, which is view 0.
    EXPECT_EQ(scene->GetBoard(0)->GetTurnMark(), 1);
    EXPECT_EQ(scene->GetBoard(scene->ChairToView(kRightChair))->GetTurnMark(), 0);
    EXPECT_TRUE(scene->GetPassButton()->IsShown()) << "the own turn follows the pair";

    // The thrown cards reach the table in their move, the first at once.
    engine.Step(60);
    CGameCard* card = scene->FindCardById(thrown[0]);
    EXPECT_FALSE(card->IsMoving());
    EXPECT_NEAR(card->GetX(), card->GetTarget().x, 1.0);
}

TEST_F(SkMainGameTurnsTest, PassReportThatEndsTheTrickClearsTheTable) {
    Deal(kRightChair, {-1, -1, -1});
    app.info.current = kRightChair;
    const auto report = ThrowReport(kRightChair, kLeftChair, 20, {Hand("K")[0] + 54});
    Hooks().OnCardsThrown(report.data(), report.size());
    // Chair -1 counts the cards of all chairs, so the later count of 0 shows that the whole table
    // was cleared.
    ASSERT_EQ(scene->CountCards(-1, Lumarex::kCardThrown), 1);
    const auto pass = PassReport(kLeftChair, kOwnChair, 1, 15);
    Hooks().OnPlayerPass(pass.data(), pass.size());
    // With no last thrower left, the own chair may lead freely.
    EXPECT_EQ(scene->last.chair, -1);
    EXPECT_EQ(scene->CountCards(-1, Lumarex::kCardThrown), 0);
    EXPECT_EQ(app.info.current, kOwnChair);
    EXPECT_EQ(scene->GetClock()->GetValue(), 15);
}

// Each case has one chair outside 0 to 2 and keeps the other valid, so a refusal can be traced to
// that one field. The name becomes part of the test's name.
struct BadChairCase {
    const char* name;
    int32_t thrower;
    int32_t next;
};

class SkMainGameBadChairTest : public SkMainGameTurnsTest,
                               public testing::WithParamInterface<BadChairCase> {};

TEST_P(SkMainGameBadChairTest, ReportsNamingAChairOutsideTheTableAreRefused) {
    const BadChairCase& c = GetParam();
    Deal(kRightChair, {-1, -1, -1});
    app.info.current = kRightChair;
    const auto throwReport = ThrowReport(c.thrower, c.next, 9, {Hand("K")[0] + 54});
    Hooks().OnCardsThrown(throwReport.data(), throwReport.size());
    const auto pass = PassReport(c.thrower, c.next, 1, 9);
    Hooks().OnPlayerPass(pass.data(), pass.size());
    // Picks the bad chair of the case: `next` when the thrower is the valid right chair, otherwise
    // the thrower. The reports that name a single chair need this choice.
    const auto bid = Words({0, c.thrower == kRightChair ? c.next : c.thrower});
    Hooks().SetClockToChair(bid.data(), bid.size());
    const auto message = GameMessage(19840329, {c.thrower == kRightChair ? c.next : c.thrower});
    Hooks().OnGameMessage(message.data(), message.size());
    // Everything is checked after all four reports, so state changed by any of them would show
    // here.
    EXPECT_EQ(scene->CountCards(-1, Lumarex::kCardThrown), 0);
    EXPECT_EQ(scene->last.chair, -1);
    EXPECT_EQ(app.info.current, kRightChair);
    EXPECT_EQ(scene->GetAutoPlayState(), 0);
    // The clock moved to a chair outside the table does nothing either.
    scene->MoveClockToChair(c.next < 0 || c.next >= 3 ? c.next : 99, 9);
    EXPECT_EQ(app.info.current, kRightChair);
}

// The values would catch a check that merely wraps: 8 % 3 is 2, a real chair, while -7 % 3 is -1
// in C++. The largest int32 would overflow if anything were added before the test.
INSTANTIATE_TEST_SUITE_P(Cases, SkMainGameBadChairTest,
                         testing::Values(BadChairCase{"thrower_too_high", 3, 2},
                                         BadChairCase{"thrower_negative", -1, 2},
                                         BadChairCase{"next_too_high", kRightChair, 8},
                                         BadChairCase{"next_negative", kRightChair, -7},
                                         BadChairCase{"next_huge", kRightChair, 0x7FFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkMainGameTurnsTest, CurrentChairOutsideTheTableWalksNowhere) {
    // A bad starting chair does not block a move to a valid one: the clock goes straight to the
    // target.
    app.info.current = -123456;
    scene->MoveClockToChair(kOwnChair, 10);
    EXPECT_EQ(app.info.current, kOwnChair);
    // Here the bad chair is itself the target, so the call leaves it as it was.
    app.info.current = 1000;
    scene->SetClockToCurrent();
    EXPECT_EQ(app.info.current, 1000) << "the game info's own chair is checked too";
}

// ---- automatic play on the engine clock ----

TEST_F(SkMainGameTurnsTest, AutomaticPlayTakesTheOwnTurnAtTheSecondTick) {
    Deal(kOwnChair, Hand("3345"));
    app.info.current = kOwnChair;
    scene->ShowTimedTip();
    scene->MoveClockToChair(kOwnChair, 20);
    scene->OnMyTurn();
    // Automatic play begins when the server's message names the own chair, not when a button is
    // pressed.
    const auto on = GameMessage(19840329, {kOwnChair});
    Hooks().OnGameMessage(on.data(), on.size());
    ASSERT_EQ(scene->GetAutoPlayState(), 1);
    ASSERT_FALSE(app.lines.empty());

    // 210 steps are 1.05 s, just past the first tick. The 200 that follow reach 2.05 s, just past
    // the second.
    engine.Step(210);  // the first tick
    EXPECT_EQ(CountRequests(221080), 0u);
    EXPECT_EQ(scene->GetClock()->GetValue(), 19);
    engine.Step(200);  // the second plays the lowest card
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].head.id, 221080u);
    EXPECT_EQ(ReadI32Le(&requests[0].data[60]), 2) << "the lowest rank's pair";
}

TEST_F(SkMainGameTurnsTest, ARunOutClockPlaysOnceAndAsksForAutomaticPlay) {
    Deal(kOwnChair, Hand("3345"));
    // A hand of 3345 has no single above a king, so the automatic action has to be a pass.
    TableHolds("K", kRightChair);
    app.info.current = kOwnChair;
    scene->ShowTimedTip();
    // With one second on the clock, the first tick brings it to 0 and the next one finds it
    // expired.
    scene->MoveClockToChair(kOwnChair, 1);
    scene->OnMyTurn();
    engine.Step(210);  // 1 -> 0
    engine.Step(200);  // expired: the automatic action
    const auto requests = Requests(2);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].head.id, 223000u) << "nothing beats the king: a pass";
    EXPECT_EQ(requests[1].head.id, 229510u);
    // The request carries its code in word 2, at byte 8. The action for this turn goes out before
    // this request does.
    EXPECT_EQ(ReadI32Le(&requests[1].data[8]), 19840329) << "automatic play asked for";
    EXPECT_EQ(scene->GetAutoPlayState(), 0) << "only the server's echo switches it on";
}

// Automatic play that ends here without the server's word (the hand's end
// resets the clock) is cancelled at the table too, once.
TEST_F(SkMainGameTurnsTest, AutomaticPlayEndingLocallyIsCancelledAtTheTable) {
    const auto on = GameMessage(19840329, {kOwnChair});
    Hooks().OnGameMessage(on.data(), on.size());
    ASSERT_EQ(scene->GetAutoPlayState(), 1);
    // Ends automatic play without a message from the server, so the scene has to send the cancel
    // itself.
    scene->OnCommand53();
    EXPECT_EQ(scene->GetAutoPlayState(), 0);
    const auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].head.id, 229510u);
    EXPECT_EQ(ReadI32Le(&requests[0].data[8]), 19840330) << "the cancel";
    // Already off: nothing more to tell.
    scene->OnCommand53();
    scene->ShowTimedTip();
    // Neither call sends another cancel, because automatic play was already off. The one counted
    // is the request from above.
    EXPECT_EQ(CountRequests(229510), 1u);
}

TEST_F(SkMainGameTurnsTest, RestartWithinFiveSecondsIsRefusedLocally) {
    const auto on = GameMessage(19840329, {kOwnChair});
    Hooks().OnGameMessage(on.data(), on.size());
    const auto off = GameMessage(19840330, {kOwnChair});
    Hooks().OnGameMessage(off.data(), off.size());
    ASSERT_EQ(scene->GetAutoPlayState(), 0);
    engine.Step(240);  // 1.2 s
    // Switching automatic play on writes a chat line, so the list is emptied to leave the refusal
    // as its sole entry.
    app.lines.clear();
    scene->OnButtonCommand(SK_CMD_AUTO_PLAY);
    ASSERT_EQ(app.lines.size(), 1u);
    // About 3.8 of the five seconds remain after 1.2 s, and the line gives them as 4.
    EXPECT_NE(app.lines[0].find("4"), std::string::npos) << app.lines[0];
    EXPECT_EQ(CountRequests(229510), 0u);
}

TEST_F(SkMainGameTurnsTest, TimedPassGoesOutOnlyWhileItsTurnLasts) {
    // Two cards cannot answer three kings, so the scene passes by itself after a second.
    Deal(kOwnChair, Hand("34"));
    TableHolds("KKK", kRightChair);
    app.info.current = kOwnChair;
    scene->MoveClockToChair(kOwnChair, 20);
    scene->OnMyTurn();
    engine.Step(210);
    auto requests = Requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].head.id, 223000u);

    // Armed again, then the turn moves on before the second is up.
    scene->MoveClockToChair(kOwnChair, 20);
    scene->OnMyTurn();
    // The turn leaves the own chair before the second is up, so the armed pass must not go out.
    scene->MoveClockToChair(kLeftChair, 20);
    engine.Step(210);
    // The one pass counted is the one from the first turn.
    EXPECT_EQ(CountRequests(223000), 1u);
}

TEST_F(SkMainGameTurnsTest, ManyCardsShowThePassTipInstead) {
    // Four cards against a pair could have held an answer by number, though none of these beats
    // the kings. The scene shows the tip and leaves the pass to the player.
    Deal(kOwnChair, Hand("3456"));
    TableHolds("KK", kRightChair);
    app.info.current = kOwnChair;
    scene->MoveClockToChair(kOwnChair, 20);
    scene->OnMyTurn();
    EXPECT_TRUE(scene->GetPassTip()->IsShown());
    engine.Step(210);
    EXPECT_EQ(CountRequests(223000), 0u);
}

}  // namespace
