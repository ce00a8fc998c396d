// A headless engine for tests: a core on a manual clock with the object
// module, a paint stand-in that keeps every render batch it receives, and an
// input stand-in that takes back the input events it hands the object
// module. Frames run in 5 ms steps as the host window's timer runs them.
//
//   testing_support::EngineHarness engine;            // 800 x 600 view
//   auto* plane = engine.Objects().CreatePlaneObject(40, 20, 0xFFFFFF, nullptr);
//   plane->MoveTo(100, 100); plane->Show(); plane->Update();
//   engine.Step();                                   // one 5 ms frame
//   engine.LastBatch().items ...
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameCore.h"
#include "engine/GlyphSource.h"
#include "engine/ImageRecord.h"
#include "engine/InputState.h"
#include "engine/MavTimer.h"
#include "engine/ObjectModule.h"
#include "engine/PObject.h"
#include "platform/PixelSurface.h"

namespace testing_support {

// Milliseconds that the test sets or advances.
class ManualClock : public Lumarex::ClockSource {
public:
    int64_t Counter() override { return ms; }
    int64_t Frequency() override { return 1000; }
    uint32_t TickCount() override { return uint32_t(ms); }
    int64_t ms = 0;
};

// Glyphs that fill their whole cell (full coverage) and are counted, so text
// lands on known pixels without fonts.
class BoxGlyphs : public Lumarex::GlyphSource {
public:
    void SelectFont(const char*, int32_t size, int32_t, bool, bool) override { size_ = size; }
    void DrawGlyph(const char* bytes, int32_t count, int32_t cellWidth,
                   const plat::PixelSurface& bitmap) override {
        drawn->append(bytes, size_t(count));
        const int32_t rows = std::min(size_, bitmap.height);
        const int32_t cols = std::min(cellWidth, bitmap.width);
        for (int32_t y = 0; y < rows; ++y) {
            uint8_t* row = bitmap.Row(y);
            for (int32_t x = 0; x < cols; ++x) {
                row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            }
        }
    }
    // What was drawn, shared with the harness (the module owns the source).
    std::shared_ptr<std::string> drawn = std::make_shared<std::string>();

private:
    int32_t size_ = 0;
};

// One received render batch, copied: the rectangles and, per item, its
// geometry and picture.
struct BatchRecord {
    int32_t viewX = 0;
    int32_t viewY = 0;
    std::vector<RasterRect> rects;
    std::vector<Lumarex::RenderItem> items;
};

// Module 1003 as far as the object module needs it: takes each batch (and
// frees it as the paint module does) and frees the canvas records it is sent.
class BatchRecorder : public Lumarex::BaseModule {
public:
    int Update() override { return 1; }
    int GetId() override { return Lumarex::LUMAREX_MODULE_PAINT; }
    const char* GetName() override { return "PaintModule"; }
    int OnMessage(uint32_t type, uintptr_t data, uint32_t) override {
        if (type == Lumarex::LUMAREX_MSG_RENDER_FRAME) {
            auto* batch = reinterpret_cast<Lumarex::RenderBatch*>(data);
            BatchRecord record{batch->viewX, batch->viewY, {}, {}};
            record.rects.assign(batch->rects, batch->rects + batch->rectCount);
            for (const Lumarex::RenderItem* item = batch->items; item; item = item->next) {
                record.items.push_back(*item);
                record.items.back().next = nullptr;
            }
            batches.push_back(std::move(record));
            Lumarex::FreeRenderBatch(batch);
        } else if (type == Lumarex::LUMAREX_MSG_FREE_IMAGE_RECORD) {
            auto* record = reinterpret_cast<Lumarex::ImageRecord*>(data);
            Lumarex::FreeImageRecordData(*record);
            delete record;
        }
        return 0;
    }
    std::vector<BatchRecord> batches;
};

// Module 1005 as far as the object module needs it: takes back the input
// events it was handed with LUMAREX_MSG_FREE_INPUT_EVENT.
class InputStandIn : public Lumarex::BaseModule {
public:
    // An input event and the state its param points to, in one block.
    struct Delivery {
        Lumarex::GameEvent event;
        Lumarex::InputState state;
    };
    int Update() override {
        DrainMessages();
        return 1;
    }
    int GetId() override { return Lumarex::LUMAREX_MODULE_INPUT; }
    const char* GetName() override { return "InputModule"; }
    int OnMessage(uint32_t type, uintptr_t data, uint32_t) override {
        if (type == Lumarex::LUMAREX_MSG_FREE_INPUT_EVENT) {
            delete reinterpret_cast<Delivery*>(data);
            ++freed;
        }
        return 0;
    }
    int freed = 0;
};

class EngineHarness {
public:
    static constexpr int64_t kFrameMs = 5;

    explicit EngineHarness(int32_t viewWidth = 800, int32_t viewHeight = 600,
                           std::unique_ptr<Lumarex::GlyphSource> glyphs = nullptr) {
        if (!glyphs) {
            auto boxes = std::make_unique<BoxGlyphs>();
            drawn_ = boxes->drawn;
            glyphs = std::move(boxes);
        }
        core_ = std::make_unique<Lumarex::GameCore>(std::make_unique<Lumarex::CMavTimer>(clock_));
        auto objects = std::make_unique<Lumarex::ObjectModule>(std::move(glyphs));
        objects_ = objects.get();
        core_->LoadModule(std::move(objects), true, false);
        auto paint = std::make_unique<BatchRecorder>();
        paint_ = paint.get();
        core_->LoadModule(std::move(paint), true, true);
        auto input = std::make_unique<InputStandIn>();
        input_ = input.get();
        core_->LoadModule(std::move(input), true, true);
        // As the host window keeps it: the view centred on half the client size.
        objects_->SetViewCentre(viewWidth / 2, viewHeight / 2);
        objects_->SetViewSize(viewWidth, viewHeight);
    }
    // Messages still queued are handled first, so that the input events and
    // posted copies they carry are freed.
    ~EngineHarness() {
        for (int i = 0; i < 6 && core_->QueuedMessages() > 0; ++i) {
            Step();
        }
        core_.reset();
    }
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    Lumarex::GameCore& Core() { return *core_; }
    Lumarex::ObjectModule& Objects() { return *objects_; }
    // Engine time of the last frame (it starts at 0 with the harness).
    uint32_t Now() const { return uint32_t(clock_.ms); }

    // n engine frames, the clock 5 ms further before each.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock_.ms += kFrameMs;
            core_->Run();
        }
    }
    // One frame at engine time `ms` (which must not go back).
    void RunAt(int64_t ms) {
        clock_.ms = ms;
        core_->Run();
    }
    // Frames until at least ms have passed.
    void RunFor(int64_t ms) { Step(int((ms + kFrameMs - 1) / kFrameMs)); }
    // Frames until the object module has ticked once more (its interval is
    // 10 ms, so every third 5 ms frame).
    void NextModuleTick() {
        const uint32_t last = objects_->GetLastTickTime();
        for (int i = 0; i < 10 && objects_->GetLastTickTime() == last; ++i) {
            Step();
        }
    }

    const std::vector<BatchRecord>& Batches() const { return paint_->batches; }
    const BatchRecord& LastBatch() const { return paint_->batches.back(); }
    void ClearBatches() { paint_->batches.clear(); }
    // Every character the text renderer drew, in order (default glyphs only).
    std::string DrawnText() const { return drawn_ ? *drawn_ : std::string(); }
    void ClearDrawnText() {
        if (drawn_) {
            drawn_->clear();
        }
    }

    // What the input module does when `code` happens on `object`: for an
    // input code one event per subscription (its param, when 0, pointing to
    // a copy of `state`), for any other code {its id, code, 0, 0}; each goes
    // to the object module for its next tick. Answers the number queued.
    int Input(Lumarex::PObject* object, uint32_t code, const Lumarex::InputState& state = {}) {
        if (!Lumarex::IsInputEventCode(code)) {
            Queue(Lumarex::MakeGameEvent(object->GetId(), code), state);
            return 1;
        }
        int queued = 0;
        size_t index = 0;
        while (const Lumarex::GameEvent* event = object->NextEventSubscription(code, index)) {
            Queue(*event, state);
            ++queued;
        }
        return queued;
    }
    int InputEventsFreed() const { return input_->freed; }

private:
    void Queue(const Lumarex::GameEvent& event, const Lumarex::InputState& state) {
        auto* delivery = new InputStandIn::Delivery{event, state};
        if (delivery->event.param == 0) {
            delivery->event.param = reinterpret_cast<uintptr_t>(&delivery->state);
        }
        core_->PostMessage(Lumarex::LUMAREX_MODULE_OBJECT, Lumarex::LUMAREX_MSG_DELIVER_INPUT_EVENT,
                           reinterpret_cast<uintptr_t>(delivery), 0);
    }

    ManualClock clock_;
    std::unique_ptr<Lumarex::GameCore> core_;
    Lumarex::ObjectModule* objects_ = nullptr;
    BatchRecorder* paint_ = nullptr;
    InputStandIn* input_ = nullptr;
    std::shared_ptr<std::string> drawn_;
};

}  // namespace testing_support
