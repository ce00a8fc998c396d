/*
 * Keeps the scene's objects under ids, delivers events to them and turns their changes into render
 * batches for the paint module. Each object has a node with a copy of its geometry; comparing that
 * copy with the object's present state yields dirty rectangles in world coordinates. Nodes that
 * meet the view stand in a sorted render list and in a grid of cells, which lets Render find those
 * near the dirty rectangles. Both depend on the view, so moving or resizing it rebuilds them.
 * Update drains messages, runs animations and then renders, so that changes from the first two
 * reach the same frame.
 */
#include "engine/ObjectModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/AppMainWindow.h"
#include "engine/BITObject.h"
#include "engine/FontGlyphSource.h"
#include "engine/GameCore.h"
#include "engine/Geometry.h"
#include "engine/PlaneObject.h"

namespace Lumarex {
namespace {

std::unique_ptr<GlyphSource> GlyphsOrFonts(std::unique_ptr<GlyphSource> glyphs) {
    if (glyphs) {
        return glyphs;
    }
    return std::make_unique<FontGlyphSource>();
}

// Holds the render lock for a scope.
class RenderLockScope {
public:
    explicit RenderLockScope(EngineLock& lock) : lock_(lock) { lock_.Enter(); }
    ~RenderLockScope() { lock_.Leave(); }
    // A copy would leave the lock a second time for a single entry.
    RenderLockScope(const RenderLockScope&) = delete;
    RenderLockScope& operator=(const RenderLockScope&) = delete;

private:
    EngineLock& lock_;
};

// A z that is not a number sorts first, so the order stays a strict one.
double OrderZ(double z) {
    return std::isnan(z) ? -HUGE_VAL : z;
}

// Caps a canvas at 16384 by 16384, which is 2^28 pixels, so the pixel count fits in 32 bits.
constexpr int32_t kMaxCanvasSide = 16384;

// Grid cells are 64 pixels square; a node reaching more cells than this is
// filed as wide and taken as a candidate of every render.
constexpr int kCellShift = 6;
// As an example, 32 by 32 cells, an area 2048 pixels square, is the largest square still filed
// cell by cell.
constexpr int64_t kMaxCellsPerNode = 1024;

// The inner casts keep negative cells apart. Cell (0, -1) gives 0x00000000FFFFFFFF; without the
// cast of cy its sign would fill the upper half too, and the key would equal that of (-1, -1).
uint64_t CellKey(int32_t cx, int32_t cy) {
    return uint64_t(uint32_t(cx)) << 32 | uint32_t(cy);
}

// The cells a rectangle covers (inclusive); false for an empty rectangle.
bool CellRange(const RasterRect& r, RasterRect& cells) {
    if (r.left >= r.right || r.top >= r.bottom) {
        return false;
    }
    // Right and bottom are exclusive, hence the - 1: a rectangle from 0 to 64 covers cell 0 alone,
    // one from 0 to 65 covers cells 0 and 1. The shift rounds down, so pixel -1 falls in cell -1,
    // where a division would put it in cell 0.
    cells = {r.left >> kCellShift, r.top >> kCellShift, (r.right - 1) >> kCellShift,
             (r.bottom - 1) >> kCellShift};
    return true;
}

// Both ends are inclusive, and the empty range {0, 0, -1, -1} counts as 0. The 64-bit arithmetic
// keeps the product of two large sides from overflowing.
int64_t CellCount(const RasterRect& c) {
    return (int64_t(c.right) - c.left + 1) * (int64_t(c.bottom) - c.top + 1);
}

}  // namespace

void FreeRenderBatch(RenderBatch* batch) {
    if (batch == nullptr) {
        return;
    }
    // The next pointer is read before the item goes back to the pool. Render makes no items
    // without a pool, so a batch with a null itemPool has none to return.
    for (RenderItem* item = batch->items; item != nullptr;) {
        RenderItem* next = item->next;
        if (batch->itemPool != nullptr) {
            batch->itemPool->Free(item);
        }
        item = next;
    }
    delete[] batch->rects;
    delete batch;
}

// Sorts by layer, then z, then id. Ids are unique, so two different nodes never compare equal,
// which a sorted set would take for duplicates. The layer and z used are the node's own copies,
// which must not change while it is in the render list.
bool ObjectModule::RenderOrder::operator()(const Node* a, const Node* b) const {
    if (a->layer != b->layer) {
        return a->layer < b->layer;
    }
    const double za = OrderZ(a->z);
    const double zb = OrderZ(b->z);
    if (za != zb) {
        return za < zb;
    }
    return a->id < b->id;
}

ObjectModule::ObjectModule(std::unique_ptr<GlyphSource> glyphs)
    : painter_(GlyphsOrFonts(std::move(glyphs))) {}

ObjectModule::~ObjectModule() {
    // Without an Unload (never loaded) the objects still go.
    ForgetAnimations();
    DeleteAllObjects();
    if (pools_) {
        for (CBlockPool* pool : {&eventPool_, &itemPool_, &groupPool_, &animationPool_}) {
            pool->Reset();
            pool->Destroy();
        }
    }
}

int ObjectModule::Load() {
    if (!pools_) {
        eventPool_.Create(sizeof(GameEvent), 64);
        itemPool_.Create(sizeof(RenderItem), 64);
        groupPool_.Create(sizeof(EventGroup), 64);
        animationPool_.Create(sizeof(AnimationEvent), 64);
        pools_ = true;
    }
    return 1;
}

int ObjectModule::Unload() {
    ForgetAnimations();
    if (pools_) {
        for (CBlockPool* pool : {&eventPool_, &itemPool_, &groupPool_, &animationPool_}) {
            pool->Reset();
            pool->Destroy();
        }
        // From here PostEvent refuses, so an object that posts an event while it is deleted below
        // cannot reach a destroyed pool.
        pools_ = false;
    }
    DeleteAllObjects();
    return 1;
}

void ObjectModule::DeleteAllObjects() {
    for (auto& [id, node] : objects_) {
        node->object->RemoveAllChildren();
    }
    // DeleteObject erases the entry it is given, so the loop takes the first one afresh each time
    // and holds no iterator.
    while (!objects_.empty()) {
        DeleteObject(objects_.begin()->first);
    }
}

int ObjectModule::Update() {
    DrainMessages();
    RunEvents();
    Render();
    return 1;
}

// Dirty rectangles count as work only while the window is not minimised. Render leaves them alone
// until then, and ticking for them would achieve nothing.
std::optional<uint32_t> ObjectModule::NextWork() {
    if (HasMessages() || (!dirty_.empty() && !IsAppMainWndIconic())) {
        return NextTickTime();
    }
    return NextAnimationStep();
}

// Leaves out RunEvents, so animations do not advance between ticks.
void ObjectModule::DeliverNow() {
    DrainMessages();
    Render();
}

int ObjectModule::OnMessage(uint32_t type, uintptr_t data, uint32_t param) {
    switch (type) {
        case LUMAREX_MSG_DELETE_OBJECT: {
            // A posted deletion may find its object gone; with the id given,
            // also a new object that took over the address is left alone.
            const Node* node = FindNode(reinterpret_cast<const PObject*>(data));
            if (node != nullptr && (param == 0 || node->id == param)) {
                DeleteObject(node->id);
            }
            return 0;
        }
        // The counterpart of PostEvent: the pooled copy goes back after delivery, whether or not
        // its target still exists.
        case LUMAREX_MSG_DELIVER_POOLED_EVENT: {
            auto* copy = reinterpret_cast<GameEvent*>(data);
            SendEvent(copy);
            eventPool_.Free(copy);
            return 1;
        }
        case LUMAREX_MSG_SEND_EVENT:
            return SendEvent(reinterpret_cast<GameEvent*>(data));
        case LUMAREX_MSG_POST_EVENT:
            PostEvent(reinterpret_cast<const GameEvent*>(data));
            return 1;
        case LUMAREX_MSG_DELIVER_AND_FREE_EVENT: {
            // A GameEvent made with new. (Its free function cannot travel in
            // the 32-bit param on this build, so the event is deleted.)
            auto* event = reinterpret_cast<GameEvent*>(data);
            SendEvent(event);
            delete event;
            return 0;
        }
        // The event belongs to the input module, which is told to free it once the delivery is
        // over.
        case LUMAREX_MSG_DELIVER_INPUT_EVENT:
            SendEvent(reinterpret_cast<GameEvent*>(data));
            PostMessage(LUMAREX_MODULE_INPUT, LUMAREX_MSG_FREE_INPUT_EVENT, data, 0);
            return 0;
        case LUMAREX_MSG_UPDATE_OBJECT:
            UpdateObject(reinterpret_cast<PObject*>(data));
            return 0;
        case LUMAREX_MSG_ADD_ANIMATION:
            AddEvent(reinterpret_cast<AnimationEvent*>(data));
            return 0;
        case LUMAREX_MSG_BEGIN_GROUP:
            BeginGroup(reinterpret_cast<EventGroup*>(data));
            return 0;
        case LUMAREX_MSG_NEXT_GROUP:
            NextGroup(reinterpret_cast<EventGroup*>(data));
            return 0;
        case LUMAREX_MSG_END_GROUP:
            EndGroup();
            return 0;
        case LUMAREX_MSG_STOP_EVENT:
            // The low word of the id; the high word is its sign extension.
            StopEvent(uint64_t(int64_t(int32_t(uint32_t(data)))));
            return 0;
        case LUMAREX_MSG_STOP_GROUP: {
            auto* group = reinterpret_cast<EventGroup*>(data);
            // The group may be gone by the time the message arrives, so the pointer is only
            // compared with the known groups at first. Its id is read after it has been found, and
            // a param other than 0 must match that id.
            const auto it = groups_.find(group);
            if (it != groups_.end() && it->second && (param == 0 || uint32_t(group->id) == param)) {
                StopGroup(group);
            }
            return 0;
        }
        case LUMAREX_MSG_STOP_OBJECT_EVENTS:
            StopObjectEvents(uint32_t(data));
            return 0;
        case LUMAREX_MSG_INVALIDATE_ALL:
            InvalidateAll();
            return 0;
        default:
            return 0;
    }
}

void ObjectModule::Cache(Node& node) {
    node.object->GetGeometry(node.cached);
    const ObjectGeometry& g = node.cached;
    node.reach = GetRotatedBounds(g);
    if (g.angle != 0.0) {
        // The bounds square turned about the centre stays within sqrt(2)
        // times its half side (plus rounding).
        const double r = (double(node.reach.right) - node.reach.left) * 0.7072 + 2.0;
        // With a bounds side of 100, r is 72.72, just over the half diagonal of 70.71. The 2 added
        // pixels also cover the truncation, which can pull an edge inwards by less than one.
        node.reach = {TruncToInt(g.x - r), TruncToInt(g.y - r), TruncToInt(g.x + r),
                      TruncToInt(g.y + r)};
    }
}

// Only the address is looked up and the object is never touched, so a pointer to a deleted object
// may be passed.
ObjectModule::Node* ObjectModule::FindNode(const PObject* object) {
    const auto it = byPointer_.find(object);
    return it == byPointer_.end() ? nullptr : it->second;
}

bool ObjectModule::MeetsView(const ObjectGeometry& g) const {
    return g.shown != 0 && !(g.flags & LUMAREX_OBJ_HIDDEN) && RectsMeet(GetObjectBounds(g), view_);
}

int ObjectModule::AddObject(PObject* object, PObject* creator) {
    if (object == nullptr || FindNode(object) != nullptr) {
        return 0;
    }
    auto node = std::make_unique<Node>();
    node->object = object;
    node->id = ++idCounter_;
    object->Attach(GetCore(), node->id);
    // Later objects start above earlier ones of the same layer: id 1 gets z -9999, id 2 gets
    // -9998. This replaces any z set before, and it comes ahead of Cache so that the stored copy
    // has it.
    object->SetZ(double(node->id) - 10000.0);
    Cache(*node);
    Node* raw = node.get();
    objects_.emplace(raw->id, std::move(node));
    byPointer_.emplace(object, raw);
    if (MeetsView(raw->cached)) {
        RenderLockScope lock(renderLock_);
        AddDirtyRect(RectIntersection(GetObjectBounds(raw->cached), view_));
        InsertInRenderList(*raw);
    }
    // The new object gets the creator's owner, not the creator itself, and keeps its own when the
    // creator has none.
    if (creator != nullptr) {
        if (PObject* owner = creator->GetOwner()) {
            object->SetOwner(owner);
        }
    }
    // Called last, when the object can already be found by id and by pointer. Its answer becomes
    // the result of AddObject.
    return object->OnAdded();
}

PObject* ObjectModule::CreatePObject(PObject* creator) {
    auto* object = new PObject();
    AddObject(object, creator);
    return object;
}

BITObject* ObjectModule::CreateBITObject(const PictureInfo& picture, PObject* creator) {
    auto* object = new BITObject();
    // Set before the object is added, so the geometry cached there already reflects the picture.
    object->SetPicture(picture, true);
    AddObject(object, creator);
    return object;
}

PlaneObject* ObjectModule::CreatePlaneObject(int32_t width, int32_t height, uint32_t background,
                                             PObject* creator) {
    auto* object = new PlaneObject();
    object->Create(std::clamp(width, 0, kMaxCanvasSide), std::clamp(height, 0, kMaxCanvasSide),
                   background, &painter_);
    AddObject(object, creator);
    return object;
}

void ObjectModule::DeleteObject(uint32_t id) {
    StopObjectEvents(id);
    const auto it = objects_.find(id);
    if (it == objects_.end()) {
        return;
    }
    // The node leaves both maps first but lives on in this local, because the render list and the
    // grid still hold its raw pointer. Once they have let go, the object is deleted outside the
    // lock. A ForgetObject call from its destructor finds no node and does nothing.
    std::unique_ptr<Node> node = std::move(it->second);
    objects_.erase(it);
    byPointer_.erase(node->object);
    {
        RenderLockScope lock(renderLock_);
        if (node->inRenderList) {
            AddDirtyRect(GetObjectBounds(node->cached));
            RemoveFromRenderList(*node);
        }
    }
    delete node->object;
}

// Takes the same steps as DeleteObject but leaves the object itself alone, for one whose life ends
// elsewhere. An unknown object is ignored.
void ObjectModule::ForgetObject(PObject* object) {
    Node* node = FindNode(object);
    if (node == nullptr) {
        return;
    }
    StopObjectEvents(node->id);
    RenderLockScope lock(renderLock_);
    if (node->inRenderList) {
        AddDirtyRect(GetObjectBounds(node->cached));
        RemoveFromRenderList(*node);
    }
    byPointer_.erase(object);
    objects_.erase(node->id);
}

void ObjectModule::ForEachObject(const std::function<void(PObject&)>& visit) const {
    // The visitor must not delete objects, since the loop stands on the entry being visited.
    for (const auto& [id, node] : objects_) {
        if (node->object != nullptr) {
            visit(*node->object);
        }
    }
}

PObject* ObjectModule::GetObject(uint32_t id) {
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second->object;
}

PObject* ObjectModule::FindObjectByName(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (const auto& [id, node] : objects_) {
        const char* own = node->object->GetName();
        if (own != nullptr && std::strcmp(own, name) == 0) {
            return node->object;
        }
    }
    return nullptr;
}

// The search starts with the object itself, so a selectable one answers its own id. 0 means that
// nothing up the parent chain is selectable, or that the id is unknown.
uint32_t ObjectModule::FindSelectableAncestor(uint32_t id) {
    for (PObject* object = GetObject(id); object != nullptr; object = object->GetParent()) {
        if (object->IsSelectable()) {
            return object->GetId();
        }
    }
    return 0;
}

void ObjectModule::UpdateObject(PObject* object) {
    Node* node = FindNode(object);
    if (node == nullptr) {
        return;
    }
    RenderLockScope lock(renderLock_);
    // A copy by value, since Cache overwrites the stored geometry. The old place is redrawn only
    // if the placement changed, the new place in any case, because the content may differ at the
    // same spot.
    const ObjectGeometry before = node->cached;
    Cache(*node);
    const ObjectGeometry& current = node->cached;
    if (!IsSamePlacement(before, current)) {
        AddDirtyRect(GetObjectBounds(before));
    }
    AddDirtyRect(GetObjectBounds(current));
    if (MeetsView(current)) {
        // Layer, z and cells may all have changed, and a sorted entry cannot be moved in place.
        // The removal still finds the node because Cache does not touch its sort keys or its
        // recorded cells.
        RemoveFromRenderList(*node);
        InsertInRenderList(*node);
    } else {
        RemoveFromRenderList(*node);
    }
}

void ObjectModule::InsertInRenderList(Node& node) {
    // These copies are the sort keys. Kept apart from the cached geometry, they let Cache refresh
    // that at any time without upsetting the order of the list.
    node.layer = node.cached.layer;
    node.z = node.cached.z;
    node.inRenderList = true;
    renderList_.insert(&node);
    FileInGrid(node);
}

void ObjectModule::RemoveFromRenderList(Node& node) {
    if (node.inRenderList) {
        renderList_.erase(&node);
        node.inRenderList = false;
        UnfileFromGrid(node);
    }
}

void ObjectModule::FileInGrid(Node& node) {
    node.wide = false;
    // An empty range: until real cells are stored, UnfileFromGrid has nothing to walk for this
    // node.
    node.cells = {0, 0, -1, -1};
    RasterRect cells;
    // Clipping to the view keeps a huge object that barely shows from filling cells nobody will
    // ask for.
    if (!CellRange(RectIntersection(node.reach, view_), cells)) {
        return;
    }
    if (CellCount(cells) > kMaxCellsPerNode) {
        node.wide = true;
        wide_.push_back(&node);
        return;
    }
    node.cells = cells;
    for (int32_t cy = cells.top; cy <= cells.bottom; ++cy) {
        for (int32_t cx = cells.left; cx <= cells.right; ++cx) {
            grid_[CellKey(cx, cy)].push_back(&node);
        }
    }
}

void ObjectModule::UnfileFromGrid(Node& node) {
    // The last entry fills the gap, which changes the order within a cell. That does no harm,
    // because CollectCandidates sorts what it gathers.
    auto drop = [&node](std::vector<Node*>& list) {
        const auto it = std::find(list.begin(), list.end(), &node);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    if (node.wide) {
        drop(wide_);
        node.wide = false;
        return;
    }
    // Walks the cells recorded at filing; the node's reach may have been refreshed since and could
    // give others.
    for (int32_t cy = node.cells.top; cy <= node.cells.bottom; ++cy) {
        for (int32_t cx = node.cells.left; cx <= node.cells.right; ++cx) {
            const auto it = grid_.find(CellKey(cx, cy));
            if (it != grid_.end()) {
                drop(it->second);
                // Empty cells are erased so that the size of grid_ is the number of filled cells,
                // which CollectCandidates compares against.
                if (it->second.empty()) {
                    grid_.erase(it);
                }
            }
        }
    }
    node.cells = {0, 0, -1, -1};
}

// Gathers the nodes filed near the dirty rectangles, in render order. On false the search was
// given up, out may be half filled, and the caller must use the whole render list.
bool ObjectModule::CollectCandidates(std::vector<Node*>& out) {
    out.clear();
    const uint32_t stamp = ++renderStamp_;
    // Past half of the list the search no longer pays: with 100 nodes listed it gives up once 51
    // are gathered.
    const size_t enough = renderList_.size() / 2;
    auto take = [&](Node* node) {
        // A node filed in several cells is met several times; the stamp of this search lets it in
        // once.
        if (node->stamp != stamp) {
            node->stamp = stamp;
            out.push_back(node);
        }
    };
    for (Node* node : wide_) {
        take(node);
    }
    for (const RasterRect& rect : dirty_) {
        RasterRect cells;
        if (!CellRange(RectIntersection(rect, view_), cells)) {
            continue;
        }
        if (CellCount(cells) > int64_t(grid_.size())) {
            return false;  // the rectangle covers more cells than are filled
        }
        for (int32_t cy = cells.top; cy <= cells.bottom; ++cy) {
            for (int32_t cx = cells.left; cx <= cells.right; ++cx) {
                const auto it = grid_.find(CellKey(cx, cy));
                if (it == grid_.end()) {
                    continue;
                }
                for (Node* node : it->second) {
                    take(node);
                }
                if (out.size() > enough) {
                    return false;
                }
            }
        }
    }
    // Nodes were found cell by cell, but they must be painted from the lowest layer and z upwards.
    std::sort(out.begin(), out.end(), RenderOrder{});
    return true;
}

void ObjectModule::AddDirtyRect(const RasterRect& rect) {
    if (!RectsMeet(rect, view_)) {
        return;
    }
    // Counts each change that meets the view, even one that the stored rectangles already cover.
    ++changeSerial_;
    NoteWork();
    if (dirty_.empty()) {
        dirty_.push_back(RectIntersection(rect, view_));
        return;
    }
    for (RasterRect& stored : dirty_) {
        const RasterRect u = RectUnion(stored, rect);
        if (RectEqual(u, rect)) {
            stored = rect;
            return;
        }
        if (RectEqual(u, stored)) {
            return;
        }
        // Two rectangles of the same columns or the same rows become one, including any gap
        // between them: {0, 0, 10, 10} and {0, 20, 10, 30} merge into {0, 0, 10, 30}. Drawing the
        // gap as well costs less than a longer list.
        if ((stored.left == rect.left && stored.right == rect.right) ||
            (stored.top == rect.top && stored.bottom == rect.bottom)) {
            stored = u;
            return;
        }
    }
    dirty_.push_back(rect);
}

void ObjectModule::Render() {
    // A minimised window keeps its dirty rectangles, and they are drawn once it is restored.
    if (dirty_.empty() || IsAppMainWndIconic()) {
        return;
    }
    RenderBatch* batch = nullptr;
    {
        RenderLockScope lock(renderLock_);
        batch = new RenderBatch;
        batch->viewX = viewX_;
        batch->viewY = viewY_;
        batch->itemPool = pools_ ? &itemPool_ : nullptr;
        const bool full = fullRedraw_ != 0;
        if (full) {
            batch->rects = new RasterRect[1]{
                RasterRect{0, 0, view_.right - view_.left, view_.bottom - view_.top}};
            batch->rectCount = 1;
        } else {
            batch->rects = new RasterRect[dirty_.size()];
            batch->rectCount = int32_t(dirty_.size());
            for (size_t i = 0; i < dirty_.size(); ++i) {
                const RasterRect& r = dirty_[i];
                // From world to view coordinates: with the view's left edge at 100, a dirty edge
                // at 150 becomes 50.
                batch->rects[i] = {r.left - view_.left, r.top - view_.top, r.right - view_.left,
                                   r.bottom - view_.top};
            }
        }
        // Only the objects filed near the dirty rectangles are looked at,
        // unless they are most of the list anyway.
        const bool near = !full && CollectCandidates(candidates_);
        if (!near) {
            candidates_.assign(renderList_.begin(), renderList_.end());
        }
        RenderItem** tail = &batch->items;
        for (const Node* node : candidates_) {
            CMavPic* picture = node->object->GetPicture();
            if (picture == nullptr || batch->itemPool == nullptr) {
                continue;
            }
            // The cheap test of the upright reach comes first and spares most objects the exact
            // test against the turned rectangle.
            const bool meets =
                full || std::any_of(dirty_.begin(), dirty_.end(), [node](const RasterRect& r) {
                    return RectsMeet(node->reach, r) && RectHitsRotatedRect(r, node->cached);
                });
            if (!meets) {
                continue;
            }
            auto* item = static_cast<RenderItem*>(itemPool_.Alloc(sizeof(RenderItem)));
            // An object that gets no item is left out of this batch; the others are still drawn.
            if (item == nullptr) {
                continue;
            }
            new (item) RenderItem{node->cached, picture, nullptr};
            // Only the centre moves to view coordinates. The clip rectangle in the copied geometry
            // stays in world coordinates.
            item->geometry.x -= view_.left;
            item->geometry.y -= view_.top;
            *tail = item;
            // Appending at the tail keeps the candidates' order, so later items are painted over
            // earlier ones.
            tail = &item->next;
        }
        dirty_.clear();
    }
    // Without a paint module nobody would take the batch.
    if (FindModule(LUMAREX_MODULE_PAINT) == nullptr) {
        FreeRenderBatch(batch);
        return;
    }
    SendMessage(LUMAREX_MODULE_PAINT, LUMAREX_MSG_RENDER_FRAME, MessageData(batch), 0);
}

PObject* ObjectModule::HitTest(int32_t x, int32_t y) {
    RenderLockScope lock(renderLock_);
    // The point comes in view coordinates, while objects are tested in world coordinates.
    const double wx = double(x) + view_.left;
    const double wy = double(y) + view_.top;
    uint32_t bestLayer = 0;
    // The threshold matters on layer 0 only, where an object must lie above it to be hit. On a
    // higher layer the first hit is taken whatever its z, and its z then becomes the mark to beat.
    double bestZ = hitZThreshold_;
    PObject* result = nullptr;
    for (const Node* node : renderList_) {
        PObject* object = node->object;
        if (!object->IsInputEnabled() || object->IsDisabled() || !object->HitTest(wx, wy)) {
            continue;
        }
        const uint32_t layer = object->GetLayer();
        const double z = object->GetZ();
        if (layer > bestLayer || (layer == bestLayer && z > bestZ)) {
            bestLayer = layer;
            bestZ = z;
            result = object;
        }
    }
    return result;
}

void ObjectModule::SetViewSize(int32_t width, int32_t height) {
    // For an odd size the extra pixel goes to the left and top: a width of 5 reaches from 3 before
    // the centre to 2 after it, a width of 4 from 2 to 2.
    view_.left = viewX_ - (width + 1) / 2;
    view_.right = view_.left + width;
    view_.top = viewY_ - (height + 1) / 2;
    view_.bottom = view_.top + height;
    RebuildRenderList();
}

void ObjectModule::SetViewCentre(int32_t x, int32_t y) {
    const int32_t dx = x - viewX_;
    const int32_t dy = y - viewY_;
    // Shifts the edges by the distance moved, which keeps the size and the rounding chosen in
    // SetViewSize.
    view_ = {view_.left + dx, view_.top + dy, view_.right + dx, view_.bottom + dy};
    viewX_ = x;
    viewY_ = y;
    RebuildRenderList();
}

void ObjectModule::RebuildRenderList() {
    RenderLockScope lock(renderLock_);
    // The containers are cleared as a whole below, so the marks of each node are reset directly
    // instead of unfiling nodes one by one.
    for (auto& [id, node] : objects_) {
        node->inRenderList = false;
        node->wide = false;
        node->cells = {0, 0, -1, -1};
    }
    renderList_.clear();
    grid_.clear();
    wide_.clear();
    for (auto& [id, node] : objects_) {
        // Reads each object's geometry anew, so changes not yet reported through UpdateObject are
        // picked up here as well.
        Cache(*node);
        if (MeetsView(node->cached)) {
            InsertInRenderList(*node);
            AddDirtyRect(RectIntersection(GetObjectBounds(node->cached), view_));
        }
    }
}

void ObjectModule::InvalidateAll() {
    AddDirtyRect(view_);
    // Draws at once and does not wait for the next tick.
    Render();
}

double ObjectModule::MaxZOfLayer(uint32_t layer) {
    // The answer is never below 0. The z given by AddObject is negative up to id 9999, so a layer
    // holding only such objects answers 0, just as an empty one does.
    double best = 0.0;
    for (const auto& [id, node] : objects_) {
        PObject* object = node->object;
        if (object->GetLayer() == layer && object->GetZ() > best) {
            best = object->GetZ();
        }
    }
    return best;
}

// Counts from the bottom of the drawing order; -1 means the object is not in the render list. The
// cost grows with the length of the list.
int32_t ObjectModule::RenderIndexOf(uint32_t id) {
    int32_t index = 0;
    for (const Node* node : renderList_) {
        if (node->id == id) {
            return index;
        }
        ++index;
    }
    return -1;
}

int ObjectModule::IsRenderListSorted() {
    const Node* previous = nullptr;
    for (const Node* node : renderList_) {
        // Compares the cached geometry and not the sort keys, so it notices a node whose geometry
        // was refreshed without the node being inserted again.
        if (previous != nullptr && (node->cached.layer < previous->cached.layer ||
                                    (node->cached.layer == previous->cached.layer &&
                                     node->cached.z < previous->cached.z))) {
            return 0;
        }
        previous = node;
    }
    return 1;
}

int ObjectModule::SendEvent(GameEvent* event) {
    if (event == nullptr) {
        return 0;
    }
    // Events name their target by id, so one sent to a deleted object finds nothing and answers 0.
    PObject* target = GetObject(event->target);
    return target ? target->OnEvent(event) : 0;
}

// The event is copied, so the caller may reuse or drop its own at once. The copy belongs to the
// posted message from then on. 0 means nothing was posted.
int ObjectModule::PostEvent(const GameEvent* event) {
    if (event == nullptr || !pools_ || GetCore() == nullptr) {
        return 0;
    }
    auto* copy = static_cast<GameEvent*>(eventPool_.Alloc(sizeof(GameEvent)));
    if (copy == nullptr) {
        return 0;
    }
    *new (copy) GameEvent = *event;
    PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_DELIVER_POOLED_EVENT, MessageData(copy), 0);
    return 1;
}

// Calls HandleEvent on the target directly, where SendEvent goes through OnEvent.
int ObjectModule::SendHandleEvent(GameEvent* event) {
    if (event == nullptr) {
        return 0;
    }
    PObject* target = GetObject(event->target);
    return target ? target->HandleEvent(event) : 0;
}

}  // namespace Lumarex
