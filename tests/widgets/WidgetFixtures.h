// What the widget tests share: the engine as the host window loads it (with
// a music module on the recording audio library), a root object that adds
// the widgets, pictures whose frames are solid colours, an event recorder,
// the pointer and keys as the user gives them, and the composed frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ImageRecord.h"
#include "engine/LumarexGui.h"
#include "engine/MusicModule.h"
#include "engine/PpsCodec.h"
#include "support/HostedEngine.h"
#include "support/RecordingAudio.h"

namespace widget_fixtures {

using namespace Lumarex;

// Every event it is handed, with a copy of the doubles its data points to
// where the code carries some.
class Recorder : public CLumarexGui {
public:
    struct Heard {
        uint32_t code;
        uintptr_t data;
        std::vector<double> values;
    };
    int OnEvent(GameEvent* event) override {
        Heard heard{event->code, event->data, {}};
        if (doubles > 0 && event->data != 0 && event->code >= 19840362 && event->code <= 19840374) {
            const auto* p = reinterpret_cast<const double*>(event->data);
            heard.values.assign(p, p + (event->code == 19840374 ? 1 : doubles));
        }
        heard_.push_back(heard);
        if (onEvent) {
            onEvent(*event);
        }
        return 1;
    }
    std::vector<uint32_t> Codes() const {
        std::vector<uint32_t> codes;
        for (const Heard& h : heard_) {
            codes.push_back(h.code);
        }
        return codes;
    }
    size_t Count(uint32_t code) const {
        size_t n = 0;
        for (const Heard& h : heard_) {
            n += h.code == code;
        }
        return n;
    }
    const std::vector<Heard>& Heard_() const { return heard_; }
    void Clear() { heard_.clear(); }

    int doubles = 3;  // scroll events carry three doubles, a release one
    std::function<void(const GameEvent&)> onEvent;

private:
    std::vector<Heard> heard_;
};

using Codes = std::vector<uint32_t>;

// 0x00BBGGRR of what the frame shows at (x, y).
inline uint32_t Colour(uint32_t argb) {
    return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

// Each channel within `slack` of the expected one (text is blended).
inline bool Near(uint32_t colour, uint32_t expected, int slack = 3) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((colour >> shift) & 0xFF), b = int((expected >> shift) & 0xFF);
        if (a - b > slack || b - a > slack) {
            return false;
        }
    }
    return true;
}

class WidgetTest : public testing::Test {
protected:
    WidgetTest() {
        testing_support::ResetRecordedAudio();
        MusicBackends backends;
        backends.openAudio = [](std::string&) { return testing_support::OpenRecordingAudio(); };
        auto music = std::make_unique<MusicModule>(std::move(backends));
        music_ = music.get();
        engine.Core().LoadModule(std::move(music), true, false);
        engine.Core().SetIntProperty(5, 14);
        engine.Objects().AddObject(root, nullptr);
        engine.Objects().AddObject(owner, nullptr);
    }

    // A picture of `width` x `height` whose frame n is filled with colours[n]
    // (0x00BBGGRR, opaque; kHole leaves the frame's left half clear).
    static constexpr uint32_t kHole = 0xFFFFFFFF;
    void AddPicture(const std::string& name, int32_t width, int32_t height,
                    const std::vector<uint32_t>& colours) {
        ImageRecord r;
        r.width = uint16_t(width);
        r.height = uint16_t(height);
        r.frameCount = uint16_t(colours.size());
        r.flags = IMAGE_FLAG_ALPHA;
        r.pixelBytes = uint32_t(width * height * 4 * colours.size());
        r.pixels = new uint8_t[r.pixelBytes];
        uint8_t* p = r.pixels;
        for (uint32_t c : colours) {
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x, p += 4) {
                    const bool clear = c == kHole && x < width / 2;
                    const uint32_t colour = c == kHole ? 0x00FF00 : c;
                    p[0] = uint8_t(colour >> 16);
                    p[1] = uint8_t(colour >> 8);
                    p[2] = uint8_t(colour);
                    p[3] = clear ? 0 : 255;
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
    // A picture of `frames` frames whose pixels `paint` gives as 0xAABBGGRR
    // (alpha in the top byte) for (frame, x, y), with a delay per frame when
    // `delayMs` is above 0.
    void AddPainted(const std::string& name, int32_t width, int32_t height, int32_t frames,
                    const std::function<uint32_t(int32_t, int32_t, int32_t)>& paint,
                    uint32_t delayMs = 0) {
        ImageRecord r;
        r.width = uint16_t(width);
        r.height = uint16_t(height);
        r.frameCount = uint16_t(frames);
        r.flags = IMAGE_FLAG_ALPHA;
        r.pixelBytes = uint32_t(width * height * 4 * frames);
        r.pixels = new uint8_t[r.pixelBytes];
        if (delayMs > 0) {
            r.flags |= IMAGE_FLAG_DELAYS;
            r.frameDelays = new uint32_t[size_t(frames)];
            std::fill(r.frameDelays, r.frameDelays + frames, delayMs);
        }
        uint8_t* p = r.pixels;
        for (int32_t f = 0; f < frames; ++f) {
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x, p += 4) {
                    const uint32_t c = paint(f, x, y);
                    p[0] = uint8_t(c >> 16);
                    p[1] = uint8_t(c >> 8);
                    p[2] = uint8_t(c);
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
    // A sound whose bytes are its name, for the recording audio library.
    void AddSound(const std::string& name) {
        const std::string bytes = "wave:" + name;
        auto block = std::make_unique<uint8_t[]>(bytes.size());
        std::memcpy(block.get(), bytes.data(), bytes.size());
        engine.Resources().AddMemory((name + ".wav").c_str(), std::move(block),
                                     uint32_t(bytes.size()));
    }
    std::vector<std::string> SoundsPlayed() {
        std::vector<std::string> played;
        for (const std::string& call : testing_support::RecordedAudio().Take()) {
            // "@<time> play <channel>(wave:<name>)"
            const size_t at = call.find(" play ");
            const size_t name = call.find("wave:");
            if (at != std::string::npos && name != std::string::npos) {
                played.push_back(call.substr(name + 5, call.find(')', name) - name - 5));
            }
        }
        return played;
    }

    template <class Widget>
    Widget* Add() {
        auto* widget = new Widget();
        root->AddObject(widget);
        return widget;
    }

    // The user's pointer and keys, then frames until the object module
    // delivered what they caused.
    void MoveMouse(int32_t x, int32_t y, uint32_t flags = 0) {
        engine.Input().OnMouseMove(x, y, flags);
        Deliver();
    }
    void Press(int32_t x, int32_t y) {
        engine.Input().OnLButtonDown(x, y, 1);
        Deliver();
    }
    void Release(int32_t x, int32_t y) {
        engine.Input().OnLButtonUp(x, y, 0);
        Deliver();
    }
    void ClickAt(int32_t x, int32_t y) {
        MoveMouse(x, y);
        Press(x, y);
        Release(x, y);
    }
    void Key(uint32_t code) {
        engine.Input().OnKeyDown(code, 1, 0);
        engine.Input().OnKeyUp(code, 1, 0);
        Deliver();
    }
    void Deliver() { engine.Render(); }
    // The composed colour (0x00BBGGRR) at (x, y) after a render.
    uint32_t ShownAt(int32_t x, int32_t y) {
        engine.Render();
        return Colour(engine.Frame().Pixel(x, y));
    }
    // Pixels of the rectangle (right and bottom exclusive) shown near `colour`.
    int CountShown(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
        engine.Render();
        const plat::FrameCopy frame = engine.Frame();
        int n = 0;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) {
                n += Near(Colour(frame.Pixel(x, y)), colour);
            }
        }
        return n;
    }
    // Engine time forward by ms, in frames.
    void RunFor(int64_t ms) { engine.Step(int((ms + 4) / 5)); }
    PictureInfo Picture(const char* name, int32_t frame = 0) {
        return root->GetPicture(name, frame);
    }

    testing_support::HostedEngine engine{400, 300};
    CLumarexGui* root = new CLumarexGui();
    Recorder* owner = new Recorder();
    MusicModule* music_ = nullptr;
};

}  // namespace widget_fixtures
