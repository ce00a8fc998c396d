// What the board tests share: the engine as the host window loads it, on a
// 1280 x 720 headless window with the skin the build generates and a music
// module on the recording audio library; a root object that adds the boards;
// the user's pointer; and the composed frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/FontGlyphSource.h"
#include "engine/LumarexGui.h"
#include "engine/MusicModule.h"
#include "engine/ResourceModule.h"
#include "game/BoardTable.h"
#include "support/HostedEngine.h"
#include "support/RecordingAudio.h"

namespace boards_fixture {

using namespace Lumarex;

inline constexpr int32_t kWidth = 1280;
inline constexpr int32_t kHeight = 720;

// Every event it is handed.
class Recorder : public CLumarexGui {
public:
    int OnEvent(GameEvent* event) override {
        codes.push_back(event->code);
        return 1;
    }
    size_t Count(uint32_t code) const {
        size_t n = 0;
        for (uint32_t c : codes) {
            n += c == code;
        }
        return n;
    }
    std::vector<uint32_t> codes;
};

inline BoardTableView ThreeSeats(int32_t ownChair = 0) {
    BoardTableView view;
    view.ownChair = ownChair;
    view.chairCount = 3;
    view.names = {"东家", "南家", "西家"};
    view.gameArea = {0, 0, kWidth, kHeight};
    return view;
}

class BoardsTest : public testing::Test {
protected:
    // With the program's fonts, or glyphs that fill their cells.
    explicit BoardsTest(bool realFonts = false)
        : engine(kWidth, kHeight,
                 realFonts ? std::make_unique<FontGlyphSource>() : std::unique_ptr<GlyphSource>()) {
        testing_support::ResetRecordedAudio();
        MusicBackends backends;
        backends.openAudio = [](std::string&) { return testing_support::OpenRecordingAudio(); };
        engine.Core().LoadModule(std::make_unique<MusicModule>(std::move(backends)), true, false);
        engine.Core().SetIntProperty(5, 14);
        engine.Objects().AddObject(root, nullptr);
        engine.Objects().AddObject(scene, nullptr);
    }
    void SetUp() override {
        ASSERT_GT(engine.Resources().LoadPack(Pack("common.qor").c_str()), 0u);
        ASSERT_GT(engine.Resources().LoadPack(Pack("大分辨率对应.qor").c_str()), 0u);
        // The result sounds as the recording audio library names them.
        for (const char* name : {"Snd_win", "Snd_lose"}) {
            const std::string bytes = std::string("wave:") + name;
            auto block = std::make_unique<uint8_t[]>(bytes.size());
            std::memcpy(block.get(), bytes.data(), bytes.size());
            engine.Resources().AddMemory((std::string(name) + ".wav").c_str(), std::move(block),
                                         uint32_t(bytes.size()));
        }
    }
    static std::string Pack(const char* file) {
        return std::string(DIGPIT_TEST_PROGRAM_DIR) + "/skins/" + file;
    }

    template <class Board, class... Args>
    Board* Add(Args&&... args) {
        auto* board = new Board(std::forward<Args>(args)...);
        root->AddObject(board);
        return board;
    }

    // The names of the sounds played since the last call.
    std::vector<std::string> SoundsPlayed() {
        std::vector<std::string> played;
        for (const std::string& call : testing_support::RecordedAudio().Take()) {
            if (call.find(" play ") != std::string::npos) {
                played.push_back(call);
            }
        }
        return played;
    }

    void MoveMouse(int32_t x, int32_t y) {
        engine.Input().OnMouseMove(x, y, 0);
        engine.Render();
    }
    void ClickAt(double x, double y) {
        MoveMouse(int32_t(x), int32_t(y));
        engine.Input().OnLButtonDown(int32_t(x), int32_t(y), 1);
        engine.Render();
        engine.Input().OnLButtonUp(int32_t(x), int32_t(y), 0);
        engine.Render();
    }
    // A left drag by the user's pointer from (x, y) by (dx, dy).
    void DragBy(double x, double y, int32_t dx, int32_t dy) {
        MoveMouse(int32_t(x), int32_t(y));
        engine.Input().OnLButtonDown(int32_t(x), int32_t(y), 1);
        engine.Render();
        engine.Input().OnMouseMove(int32_t(x) + dx, int32_t(y) + dy, 1);
        engine.Render();
        engine.Input().OnLButtonUp(int32_t(x) + dx, int32_t(y) + dy, 0);
        engine.Render();
    }
    void RightClickAt(int32_t x, int32_t y) {
        MoveMouse(x, y);
        engine.Input().OnRButtonDown(x, y, 2);
        engine.Render();
        engine.Input().OnRButtonUp(x, y, 0);
        engine.Render();
    }
    void RunFor(int64_t ms) { engine.Step(int((ms + 4) / 5)); }
    // 0x00RRGGBB as the frame shows it.
    uint32_t ShownAt(int32_t x, int32_t y) {
        engine.Render();
        return engine.Frame().Pixel(x, y) & 0xFFFFFF;
    }

    testing_support::HostedEngine engine;
    CLumarexGui* root = new CLumarexGui();
    Recorder* scene = new Recorder();
};

}  // namespace boards_fixture
