// What the card and board tests share: the hosted engine with the skin the
// build writes, a running application of three or four chairs, a game frame
// that names character pictures and a main game ("MainGame") whose client
// rectangle is the game area, with the scene's events recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/FontGlyphSource.h"
#include "engine/GameBase.h"
#include "engine/ImageRecord.h"
#include "engine/PpsCodec.h"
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

class TableScreenTest : public testing::Test {
protected:
    // With the program's fonts (for pictures a player looks at), or glyphs
    // that fill their cells.
    explicit TableScreenTest(int32_t width = 1280, int32_t height = 720, bool realFonts = false)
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

    // Declared first: the engine, which owns every object, goes before it.
    TableApp app;
    testing_support::HostedEngine engine;
    TestFrame* frame = nullptr;
    RecordingGame* mainGame = nullptr;
};

}  // namespace table_fixture
