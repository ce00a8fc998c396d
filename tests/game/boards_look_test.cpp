// The boards as a player sees them, on the table's felt: the result box, the
// info box, the settings board, the card counter with a seat board and the
// open QR popup, drawn with the program's fonts and written to boards.png
// beside the test for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "BoardsFixture.h"
#include "comm/LittleEndian.h"
#include "game/GameInfoBox.h"
#include "game/GameResultBox.h"
#include "game/GameSetBoard.h"
#include "game/ModuleErWeiMa.h"
#include "game/QoCardMaster.h"
#include "support/PictureFiles.h"
#include "tools/tableroom/DumeRoom.h"

namespace {

using namespace Lumarex;
using namespace boards_fixture;

// Builds the boards of a finished hand together on one screen, checks that each is shown and lies
// inside it, and saves the picture. A hand played by the table room supplies the data: its result
// fills the info box and the result box, its deal and actions fill the card counter. The settings
// board and the QR popup get values made up here. All boards must be filled and placed before the
// render, since the checks and the saved frame come after it.
class BoardsLookTest : public BoardsTest {
protected:
    BoardsLookTest() : BoardsTest(true) {}
    void SetUp() override {
        BoardsTest::SetUp();
        ASSERT_GT(engine.Resources().LoadPack(Pack("frame.qor").c_str()), 0u);
    }
};

TEST_F(BoardsLookTest, EveryBoardOnTheTableStaysOnTheScreen) {
    // The felt under everything.
    PlaneObject* felt = engine.Objects().CreatePlaneObject(kWidth, kHeight, 0x000000, nullptr);
    const PictureInfo tile = root->GetPicture("TablePatten");
    ASSERT_NE(tile.record, nullptr);
    // Steps by the tile's own size, so the last row and column may run past the edge; a tile of
    // zero size would never end the loop.
    for (int32_t y = 0; y < kHeight; y += tile.srcHeight) {
        for (int32_t x = 0; x < kWidth; x += tile.srcWidth) {
            felt->DrawPicture(tile, x, y, tile.srcWidth, tile.srcHeight, 0, 1.0);
        }
    }
    felt->MoveTo(kWidth / 2, kHeight / 2);
    felt->SetZ(1);
    felt->Update();

    DumeRoom room(DumeRoomSettings{}, 9u);
    const HandLog* log = room.PlayHand();
    ASSERT_NE(log, nullptr);
    // Room for 195 words of four bytes; the result is written word by word in little-endian order,
    // and words past its end stay zero.
    std::vector<uint8_t> bytes(780);
    for (size_t i = 0; i < log->result.size(); ++i) {
        WriteU32Le(bytes.data() + 4 * i, uint32_t(log->result[i]));
    }
    const auto words = ResultWords(bytes.data());
    _tagGAME_TABLE_INFO info{};
    InitGameData(&info);
    info.state.nBankerChair = log->banker;
    info.state.nBid = log->bid;
    info.state.nBaseScore = 5;
    // Word 176 of the result, at byte 704, carries the bomb count, so the table info agrees with
    // the result the boxes show.
    info.nBombCount = words[176];
    const std::array<int32_t, 3> configured{1, 1, 1};
    const BoardTableView table = ThreeSeats(0);
    // Both boxes get this same input, so their figures come from one hand.
    const HandResultInput input{words, &info, configured, table};
    const RasterRect client{0, 0, 1000, kHeight};

    auto* infoBox = Add<CGameInfoBox>();
    infoBox->ShowValues(MakeInfoBoxValues(input), client);
    auto* result = Add<CGameResultBox>();
    result->ShowResult(input, client, 0);

    GameSettings settings;
    settings.music = 1;
    auto* setBoard = Add<CGameSetBoard>(settings, [] {});
    setBoard->MoveTo(160, 450);
    setBoard->Show();
    setBoard->Update();

    auto* counter = new CQoCardMaster();
    counter->SetTableSource([] { return ThreeSeats(0); });
    root->AddObject(counter);
    // The counter starts with the whole deck and loses the own cards, leaving those the player
    // can't see: a deal of 16 leaves 36.
    for (CardId card = 0; card < 52; ++card) {
        counter->AddCard(card);
    }
    for (CardId card : log->deal[0]) {
        counter->RemoveCard(card);
    }
    // Chair 1 starts with 16 face-down cards; each card it plays in the log then leaves the
    // counter and is added to its seat board by id.
    for (int i = 0; i < 16; ++i) {
        counter->AddPlayerCard(1, kHiddenCard);
    }
    for (const HandAction& action : log->actions) {
        for (CardId card : action.cards) {
            if (action.chair == 1) {
                counter->RemoveCard(card);
                counter->AddPlayerCard(1, card);
            }
        }
    }
    counter->Show();
    counter->PlaceAll();
    counter->Draw();
    // A plain plane takes the place of the player's name plate; its name ends in the chair number,
    // and it is made before the seat board of chair 1 is shown.
    PObject* plate = engine.Objects().CreatePlaneObject(80, 24, 0x406040, nullptr);
    plate->SetName("玩家姓名板1");
    plate->MoveTo(900, 600);
    counter->ShowPlayerBoard(1);

    auto* qr = Add<CModuleErWeiMa>();
    qr->SetClientRectSource([] { return RasterRect{0, 0, kWidth, kHeight}; });
    std::vector<uint8_t> notice(kQRNoticeSize, 0);
    WriteU32Le(notice.data() + kQRSiteButtonOffset, 1);
    WriteU32Le(notice.data() + kQRShowOffset, 1);
    const char text[] = "https://m.example.com/digpit";
    // The size of the array includes the closing zero, so the text is ended inside the notice.
    std::copy(text, text + sizeof text, notice.begin() + kQRTextOffset);
    qr->OnQRCode(notice.data(), notice.size());
    // The popup starts closed, so a single toggle after the notice opens it.
    qr->TogglePopup();
    engine.Render();

    // The casts give the list one element type. A missing board ends the test at once, while one
    // off the screen only marks it failed, so the picture is still written.
    for (PObject* board :
         {static_cast<PObject*>(infoBox), static_cast<PObject*>(result),
          static_cast<PObject*>(setBoard), static_cast<PObject*>(counter),
          static_cast<PObject*>(counter->GetBoard(1)), static_cast<PObject*>(qr->GetPopup())}) {
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->IsShown());
        EXPECT_GE(board->GetLeft(), 0);
        EXPECT_GE(board->GetTop(), 0);
        EXPECT_LE(board->GetRight(), kWidth);
        EXPECT_LE(board->GetBottom(), kHeight);
    }

    const plat::FrameCopy frame = engine.Frame();
    ASSERT_TRUE(fixtures::WriteOpaquePng("boards.png", frame.pixels.data(), uint32_t(kWidth),
                                         uint32_t(kHeight)));
}

}  // namespace
