// What the card and board tests share: the hosted engine with the skin the
// build writes, a running application of three or four chairs, a game frame
// that names character pictures and a main game ("MainGame") whose client
// rectangle is the game area, with the scene's events recorded; card sprites
// and seat boards of any kind added to it and dealt, the pictures they show,
// and the boxes they take on the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/BITObject.h"
#include "engine/FontGlyphSource.h"
#include "engine/GameBase.h"
#include "engine/ImageRecord.h"
#include "engine/PaintModule.h"
#include "engine/PpsCodec.h"
#include "gameframe/GameCard.h"
#include "gameframe/GamePlayer.h"
#include "platform/Display.h"
#include "qoFrameNT/FrameRootObject.h"
#include "qoFrameNT/GameWinApp.h"
#include "support/HostedEngine.h"

namespace table_fixture {

using namespace Lumarex;

inline std::string Pack(const char* file) {
    return std::string(DIGPIT_TEST_PROGRAM_DIR) + "/skins/" + file;
}

// The events it hears, in order.
class RecordingGame : public CGameBase {
public:
    struct Heard {
        uint32_t code;
        uintptr_t data;
    };
    int OnEvent(GameEvent* event) override {
        heard.push_back({event->code, event->data});
        return 1;
    }
    std::vector<Heard> heard;
};

// The frame: character pictures are "Character<id>Type<type>", the skin's
// or those a test paints over them.
class TestFrame : public FrameRootObject {
public:
    std::string MakeCharacterImagePath(int32_t characterId, int32_t type) override {
        if (!namesPictures) {
            return {};
        }
        return "Character" + std::to_string(characterId) + "Type" + std::to_string(type);
    }
    bool namesPictures = true;
    // Shows the box where it stands and keeps it.
    void PlaceNoticeBox(PObject* box) override {
        placed.push_back(box->GetId());
        box->Show();
        box->Update();
    }
    std::vector<uint32_t> placed;
    int OnEvent(GameEvent* event) override {
        heard.push_back({event->code, event->data});
        return 1;
    }
    std::vector<RecordingGame::Heard> heard;
};

class TableApp : public CSKGameWinApp {
public:
    TableApp() : CSKGameWinApp("dume", 21250, 3, 0) {}
    int32_t GetChairCount() override { return chairs; }
    int IsMatch() override { return match; }
    GameFrameHooks* GetGameFrame() override { return frame; }
    PObject* GetMainGame() override { return mainGame; }
    CGameInfo* GetGameInfo() override { return info; }
    CardSceneHooks* GetCardScene() override { return scene; }

    int32_t chairs = 3;
    int match = 0;
    TestFrame* frame = nullptr;
    PObject* mainGame = nullptr;
    CGameInfo* info = nullptr;
    CardSceneHooks* scene = nullptr;
};

// The application may be a test's own kind of TableApp.
template <class App>
class TableScreenTestOf : public testing::Test {
protected:
    // With the program's fonts (for pictures a player looks at), or glyphs
    // that fill their cells.
    explicit TableScreenTestOf(int32_t width = 1280, int32_t height = 720, bool realFonts = false)
        : engine(width, height,
                 realFonts ? std::make_unique<FontGlyphSource>() : std::unique_ptr<GlyphSource>()) {
        EXPECT_GT(engine.Resources().LoadPack(Pack("frame.qor").c_str()), 0u);
        EXPECT_GT(engine.Resources().LoadPack(Pack("common.qor").c_str()), 0u);
        EXPECT_GT(engine.Resources().LoadPack(Pack("大分辨率对应.qor").c_str()), 0u);
        frame = new TestFrame();
        engine.Objects().AddObject(frame, nullptr);
        app.frame = frame;
        mainGame = new RecordingGame();
        frame->AddObject(mainGame);
        mainGame->SetName("MainGame");
        app.mainGame = mainGame;
        SetGameArea(0, 0, width, height);
    }

    void SetGameArea(int32_t left, int32_t top, int32_t width, int32_t height) {
        mainGame->SetClientRect({left, top, left + width, top + height});
        frame->SetClientRect({0, 0, left + width, top + height});
    }

    // A picture whose pixel (x, y) of frame f is colour(f, x, y) (0xAARRGGBB).
    void AddPicture(const std::string& name, int32_t width, int32_t height, int32_t frames,
                    const std::function<uint32_t(int32_t, int32_t, int32_t)>& colour) {
        ImageRecord r;
        r.width = uint16_t(width);
        r.height = uint16_t(height * frames);
        r.frameCount = uint16_t(frames);
        r.flags = IMAGE_FLAG_ALPHA;
        r.pixelBytes = uint32_t(width * height * 4 * frames);
        r.pixels = new uint8_t[r.pixelBytes];
        uint8_t* p = r.pixels;
        for (int32_t f = 0; f < frames; ++f) {
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x, p += 4) {
                    const uint32_t c = colour(f, x, y);
                    p[0] = uint8_t(c);
                    p[1] = uint8_t(c >> 8);
                    p[2] = uint8_t(c >> 16);
                    p[3] = uint8_t(c >> 24);
                }
            }
        }
        std::vector<uint8_t> pps = EncodePpsImage(r, nullptr, PPS_TYPE_BEST_OF);
        FreeImageRecordData(r);
        auto block = std::make_unique<uint8_t[]>(pps.size());
        std::memcpy(block.get(), pps.data(), pps.size());
        engine.Resources().AddMemory((name + ".pps").c_str(), std::move(block),
                                     uint32_t(pps.size()));
    }

    // A seated player with a name and a character.
    void Seat(int32_t chair, int32_t userId, const std::string& name, int32_t character) {
        _tagUSER_DATA& record = app.PlayerRecord(chair);
        record.SetI32(0, userId);
        record.SetText(20, kUserNameWidth, name);
        record.SetI32(76, character);
        record.SetI32(144, chair);
    }

    // A picture of the skin (or one a test added) by name.
    PictureInfo Picture(const char* name, int32_t frame = 0) {
        PictureInfo info;
        engine.Paint().GetImageInfo(info, name, frame);
        EXPECT_NE(info.record, nullptr) << name;
        return info;
    }
    ImageRecord* Record(const char* name, int32_t frame = 0) { return Picture(name, frame).record; }
    // A picture object of the skin at (x, y), shown at depth z.
    BITObject* Place(const char* name, int32_t frame, int32_t x, int32_t y, double z) {
        BITObject* object = engine.Objects().CreateBITObject(Picture(name, frame), nullptr);
        object->MoveTo(x, y);
        object->SetZ(z);
        object->Show();
        object->Update();
        return object;
    }

    // A card sprite of the kind given, added to the main game.
    template <class Card>
    Card* MakeCard() {
        auto* card = new Card();
        EXPECT_NE(mainGame->AddObject(card), 0);
        return card;
    }
    // The card reset and given its place: state, seat view (its chair the
    // same), hand position and count, id and face.
    static void Deal(CGameCard* card, int32_t state, int32_t view, int32_t position, int32_t count,
                     int32_t id, bool face) {
        card->ResetCard();
        card->SetState(state);
        card->SetOwnerChair(view);
        card->SetOwnerView(view);
        card->SetHandIndex(position);
        card->SetHandCount(count);
        card->SetCardId(id);
        card->SetFaceShown(face);
    }
    // A new card of the game area's size class, dealt, its face shown when it
    // has an id.
    template <class Card>
    Card* DealtCard(int32_t view, int32_t state, int32_t position, int32_t count, int32_t id) {
        Card* card = MakeCard<Card>();
        card->SelectSizeClass();
        Deal(card, state, view, position, count, id, id >= 0);
        return card;
    }
    // The card's body shows frame `frame` of the picture `name`.
    void ExpectPicture(CGameCard* card, const char* name, int32_t frame) {
        CMavPic* picture = card->GetCardBody()->GetPicture();
        EXPECT_EQ(picture->GetImageRecord(), Record(name)) << name;
        EXPECT_EQ(picture->GetFrame(), frame) << name;
    }

    // A seat board of the kind given, drawn for a seat view, bound to a
    // chair and laid out.
    template <class Board>
    Board* MakeBoard(int32_t view, int32_t chair) {
        auto* board = new Board();
        mainGame->AddObject(board);
        EXPECT_TRUE(board->IsAttached());
        board->DrawNameBoard(view);
        board->SetChair(chair);
        board->LayoutBoard();
        return board;
    }
    // The plate's canvas shows frame `frame` of the plate picture left of the
    // small character picture (drawn from x = 80).
    bool PlateShowsFrame(CGamePlayer* board, int32_t frame) {
        PlaneObject* plate = board->GetPlate();
        PlaneObject* probe =
            mainGame->CreatePlane(plate->GetCanvasWidth(), plate->GetCanvasHeight(), 0xFF00FF);
        probe->DrawResource(mainGame->GetPicture(kPlatePicture, frame), 0, 0, -1, -1, 0.0, 1.0);
        const size_t stride = size_t(plate->GetCanvasWidth()) * 4;
        bool same = true;
        for (int32_t y = 0; y < plate->GetCanvasHeight(); ++y) {
            same = same && std::memcmp(plate->GetBits() + y * stride, probe->GetBits() + y * stride,
                                       80 * 4) == 0;
        }
        mainGame->DeleteObject(probe, false);
        return same;
    }

    // The object's box on the screen, its turn taken into account.
    static plat::DisplayRect Box(PObject* o) {
        const bool turned = int32_t(o->GetAngle()) % 180 != 0;
        const double w = turned ? o->GetHeight() : o->GetWidth();
        const double h = turned ? o->GetWidth() : o->GetHeight();
        return {int32_t(o->GetX() - w / 2), int32_t(o->GetY() - h / 2), int32_t(o->GetX() + w / 2),
                int32_t(o->GetY() + h / 2)};
    }
    static bool Inside(const plat::DisplayRect& outer, const plat::DisplayRect& inner) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }

    // Declared first: the engine, which owns every object, goes before it.
    App app;
    testing_support::HostedEngine engine;
    TestFrame* frame = nullptr;
    RecordingGame* mainGame = nullptr;
};

class TableScreenTest : public TableScreenTestOf<TableApp> {
protected:
    using TableScreenTestOf::TableScreenTestOf;
};

}  // namespace table_fixture
