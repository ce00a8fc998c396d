// Engine module 1002: keeps every scene object (ids, names, the render list
// in drawing order), collects dirty rectangles and sends one render batch per
// tick to the paint module, answers hit tests for the input module, delivers
// engine events and steps the animation events. It owns the engine's text
// renderer, which its plane objects draw with.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "comm/BlockPool.h"
#include "engine/AnimationEvent.h"
#include "engine/BaseModule.h"
#include "engine/EngineLock.h"
#include "engine/GameEvent.h"
#include "engine/GlyphSource.h"
#include "engine/ObjectGeometry.h"
#include "engine/PictureInfo.h"
#include "engine/TextPainter.h"

namespace Lumarex {

class PObject;
class BITObject;
class PlaneObject;
class CMavPic;

// One object to draw: its geometry with x and y relative to the view's left
// and top (the clip rectangle stays in world coordinates), its picture.
struct RenderItem {
    ObjectGeometry geometry;
    CMavPic* picture = nullptr;
    RenderItem* next = nullptr;
};

// What the object module sends the paint module once per tick, which owns it
// from then on and frees it with FreeRenderBatch.
struct RenderBatch {
    int32_t viewX = 0;  // view centre
    int32_t viewY = 0;
    CBlockPool* itemPool = nullptr;  // where the items go back to
    RasterRect* rects = nullptr;     // window coordinates; new[]
    int32_t rectCount = 0;           // at least 1
    RenderItem* items = nullptr;     // drawing order
};

// Returns the items to their pool and frees the rectangles and the batch.
void FreeRenderBatch(RenderBatch* batch);

class ObjectModule : public BaseModule {
public:
    // Glyphs for the text renderer: the installed fonts without a source.
    explicit ObjectModule(std::unique_ptr<GlyphSource> glyphs = nullptr);
    ~ObjectModule() override;

    int Load() override;
    // Forgets the animations, unlinks every object and deletes them all.
    int Unload() override;
    // Messages, then animation events, then the render batch.
    int Update() override;
    // Work: messages waiting, dirty rectangles while the main window is not
    // minimised, or an animation event to start, step or finish.
    std::optional<uint32_t> NextWork() override;
    // Input between ticks: the waiting messages are handled (the input
    // events delivered) and what they changed is drawn at once.
    void DeliverNow() override;
    int GetId() override { return LUMAREX_MODULE_OBJECT; }
    const char* GetName() override { return "ObjectModule"; }
    // Never answers LUMAREX_RETURN_OK, so a SendMessage here reports false.
    int OnMessage(uint32_t type, uintptr_t data, uint32_t param) override;
    uint32_t GetQueueLimit() override { return 1048576; }

    // Registers an object (gives its id and z, calls OnAdded, whose answer
    // is answered). The module owns it from then on. An object registered
    // already is refused (0).
    virtual int AddObject(PObject* object, PObject* creator);
    virtual PObject* CreatePObject(PObject* creator);
    // Shows the picture, sized to it.
    virtual BITObject* CreateBITObject(const PictureInfo& picture, PObject* creator);
    // A canvas of that size (each side cut to 0..16384) cleared to `background`.
    virtual PlaneObject* CreatePlaneObject(int32_t width, int32_t height, uint32_t background,
                                           PObject* creator);
    // Stops its animations, then deletes it (with its owned children).
    virtual void DeleteObject(uint32_t id);
    // Window coordinates: the input-enabled object on top at the point.
    virtual PObject* HitTest(int32_t x, int32_t y);
    // The object or its nearest ancestor with LUMAREX_OBJ_SELECTABLE; 0 none.
    virtual uint32_t FindSelectableAncestor(uint32_t id);
    // The first registered object of that name (case-sensitive).
    virtual PObject* FindObjectByName(const char* name);
    virtual PObject* GetObject(uint32_t id);
    virtual void SetViewSize(int32_t width, int32_t height);
    virtual void SetViewCentre(int32_t x, int32_t y);
    // The whole view is dirty, and rendered at once.
    virtual void InvalidateAll();
    // Highest z of the layer's registered objects; 0.0 when none is above 0.
    virtual double MaxZOfLayer(uint32_t layer);
    // 0-based place in the render list, -1 when absent.
    virtual int32_t RenderIndexOf(uint32_t id);
    virtual int IsRenderListSorted();
    // The z an object of layer 0 must exceed to win a hit test.
    virtual void SetHitZThreshold(double z) { hitZThreshold_ = z; }
    virtual void SetFullRedraw(int32_t flag) { fullRedraw_ = flag; }
    // Zeroed with a fresh id; null before Load.
    virtual AnimationEvent* NewAnimationEvent();
    virtual EventGroup* NewGroup();
    // Redraws where it was and is, and keeps the render order.
    virtual void UpdateObject(PObject* object);
    // Delivery to the target's OnEvent; 0 when it is not registered.
    virtual int SendEvent(GameEvent* event);
    // A copy delivered on the next tick; 1 when queued.
    virtual int PostEvent(const GameEvent* event);
    virtual int SendHandleEvent(GameEvent* event);

    void GetViewRect(RasterRect& out) const { out = view_; }
    uint32_t GetObjectCount() const { return uint32_t(objects_.size()); }
    // Animation events in the list that are not stopped.
    uint32_t CountActiveEvents() const;
    TextPainter& GetTextPainter() { return painter_; }
    const std::vector<RasterRect>& DirtyRects() const { return dirty_; }
    // Counts the changes of what the scene shows (every dirty rectangle), so
    // the input module can tell whether objects may have moved under the
    // pointer since it last looked.
    uint64_t ChangeSerial() const { return changeSerial_; }
    size_t RenderListSize() const { return renderList_.size(); }
    // The destructor of an object that was deleted without DeleteObject
    // takes it out of the books.
    void ForgetObject(PObject* object);
    // Every registered object in registration order (the test channel's
    // object tree); `visit` must not register or delete objects.
    void ForEachObject(const std::function<void(PObject&)>& visit) const;

private:
    struct Node {
        PObject* object = nullptr;
        uint32_t id = 0;
        ObjectGeometry cached;
        // Where the cached geometry can meet a rectangle at all: its bounds
        // at angle 0, else a square that holds the turned bounds square.
        RasterRect reach;
        bool inRenderList = false;
        // The grid cells it is filed under while in the render list (cell
        // coordinates, inclusive), or whether it is filed as wide instead.
        RasterRect cells;
        bool wide = false;
        uint32_t stamp = 0;  // the last render that took it as a candidate
        // The render order key as of the last insertion.
        uint32_t layer = 0;
        double z = 0.0;
    };
    struct RenderOrder {
        bool operator()(const Node* a, const Node* b) const;
    };

    Node* FindNode(const PObject* object);
    // Reads the object's geometry into the node.
    static void Cache(Node& node);
    void RemoveFromRenderList(Node& node);
    void InsertInRenderList(Node& node);
    bool MeetsView(const ObjectGeometry& g) const;
    void AddDirtyRect(const RasterRect& rect);
    void Render();
    void RebuildRenderList();
    void DeleteAllObjects();
    // The render list's nodes filed by the view cells they reach, so that a
    // render looks only at the objects near its dirty rectangles.
    void FileInGrid(Node& node);
    void UnfileFromGrid(Node& node);
    // Render-list nodes that may meet a dirty rectangle, in drawing order;
    // false when that would be most of the list (walk the list instead).
    bool CollectCandidates(std::vector<Node*>& out);
    // Animation events and groups.
    void AddEvent(AnimationEvent* event);
    void RunEvents();
    // When the first animation event that can run is due; none: nothing.
    std::optional<uint32_t> NextAnimationStep() const;
    void FinishEvent(AnimationEvent* event, bool stopped);
    void CountOff(EventGroup* group);
    void GroupFinished(EventGroup* group);
    void ActivateGroup(EventGroup* group);
    void CloseGroup(EventGroup* group);
    void ReleaseGroup(EventGroup* group);
    void BeginGroup(EventGroup* group);
    void NextGroup(EventGroup* group);
    void EndGroup();
    void StopEvent(uint64_t id);
    void StopGroup(EventGroup* group);
    void StopObjectEvents(uint32_t objectId);
    bool IsFreshGroup(EventGroup* group) const;
    void ForgetAnimations();

    uint32_t idCounter_ = 0;
    std::map<uint32_t, std::unique_ptr<Node>> objects_;  // id order is registration order
    std::unordered_map<const PObject*, Node*> byPointer_;
    std::set<Node*, RenderOrder> renderList_;
    EngineLock renderLock_;
    CBlockPool eventPool_;
    CBlockPool itemPool_;
    CBlockPool groupPool_;
    CBlockPool animationPool_;
    bool pools_ = false;
    int32_t viewX_ = 0;
    int32_t viewY_ = 0;
    RasterRect view_;
    std::vector<RasterRect> dirty_;
    uint64_t changeSerial_ = 0;
    std::unordered_map<uint64_t, std::vector<Node*>> grid_;
    std::vector<Node*> wide_;  // nodes that reach too many cells to file
    std::vector<Node*> candidates_;
    uint32_t renderStamp_ = 0;
    TextPainter painter_;
    int32_t fullRedraw_ = 0;

    uint64_t serial_ = 0;
    EventGroup* currentGroup_ = nullptr;
    AnimationEvent* firstEvent_ = nullptr;
    AnimationEvent* lastEvent_ = nullptr;
    // Groups taken from the pool and not yet given back, and whether each is
    // in use (begun) yet; stale group pointers from callers are refused.
    std::unordered_map<EventGroup*, bool> groups_;
    double hitZThreshold_ = -9999999.99999;
};

}  // namespace Lumarex
