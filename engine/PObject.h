// The base of every scene object: a placed, sized, rotatable, layered node
// with flags, a name, an id from the object module, child links that follow
// it by per-link flags, and the event subscriptions the input module reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameEvent.h"
#include "engine/ObjectGeometry.h"

namespace Lumarex {

class GameCore;
class ObjectModule;
class CMavPic;

// Object flags.
enum : uint32_t {
    LUMAREX_OBJ_INPUT = 0x1,      // hit tests consider it
    LUMAREX_OBJ_CLIP = 0x2,       // the clip rectangle is in force
    LUMAREX_OBJ_ALPHA_HIT = 0x4,  // the hit test asks the picture's pixels
    LUMAREX_OBJ_TOP_LAYER = 0x40,
    LUMAREX_OBJ_DISABLED = 0x80,       // hit tests skip it
    LUMAREX_OBJ_SELECTABLE = 0x100,    // found by FindSelectableAncestor (keyboard focus)
    LUMAREX_OBJ_READY = 0x200,         // IsReady answers without asking the children
    LUMAREX_OBJ_CLIP_FOLLOWS = 0x400,  // with CLIP, the clip rectangle moves with it
    LUMAREX_OBJ_HIDDEN = 0x1000,       // not drawn (SetVisible)
    LUMAREX_OBJ_CURSOR_CLIP = 0x8000,  // with CLIP, the cursor is kept inside it while pressed
};

// Link flags: the parent's operation that a child linked with the bit follows.
enum : uint32_t {
    LUMAREX_LINK_OWNED = 0x1,  // deleted with the parent
    LUMAREX_LINK_ANGLE = 0x2,
    LUMAREX_LINK_ALPHA = 0x8,
    LUMAREX_LINK_INPUT = 0x10,
    LUMAREX_LINK_UPDATE = 0x20,
    LUMAREX_LINK_SCALE = 0x40,
    LUMAREX_LINK_SIZE = 0x80,
    LUMAREX_LINK_SHOW_HIDE = 0x1000,  // Hide remembers a shown child, Show brings it back
    LUMAREX_LINK_HIDDEN_MARK = 0x2000,
    LUMAREX_LINK_CLIP = 0x4000,
    LUMAREX_LINK_Z = 0x8000,
    LUMAREX_LINK_MOVE = 0x10000,
    LUMAREX_LINK_EVENTS = 0x20000,
    LUMAREX_LINK_SUBSCRIPTIONS = 0x40000,
    LUMAREX_LINK_SHOW = 0x80000,
    LUMAREX_LINK_HIDE = 0x100000,
    // Follows everything but input, subscriptions and the remembered show
    // and hide; widget bodies are linked with it.
    LUMAREX_LINK_FULL_FOLLOW = 0x1BC0EB,
};

inline constexpr uint32_t kMaxLayer = 1000000;
inline constexpr uint32_t kTopLayer = 1000100;
inline constexpr double kMaxZ = 999989.0;

// Object types (GetType).
enum : int32_t {
    kTypePObject = 1,
    kTypeBITObject = 2,
    kTypePlaneObject = 3,
    kTypeGui = 4,
};

class PObject {
public:
    PObject();
    // Frees subscriptions and name, leaves the parent, unlinks the children
    // and deletes the owned ones through the object module.
    virtual ~PObject();
    PObject(const PObject&) = delete;
    PObject& operator=(const PObject&) = delete;

    // Called by the object module at registration.
    virtual void Attach(GameCore* core, uint32_t id);
    // Registers `object` with the object module, this object its creator;
    // nothing (0) when this object is not registered.
    virtual int AddObject(PObject* object);
    // After registration; subclasses build their content here.
    virtual int OnAdded() { return 0; }
    virtual int GetType() { return kTypePObject; }

    virtual void MoveTo(double x, double y);
    virtual void MoveBy(double dx, double dy);
    virtual void SetSize(double width, double height);
    virtual void SetZ(double z);
    virtual void AddZ(double dz);
    // Just above the highest z of its layer (at least 1).
    virtual void BringToTop();
    virtual void Show();
    virtual void Hide();
    virtual void SetAlpha(double alpha);
    virtual void SetAngle(double degrees);
    virtual void RotateBy(double degrees);
    // Turns the centre about (ox, oy), then RotateBy.
    virtual void RotateAround(double ox, double oy, double degrees);
    virtual void ScaleBy(double sx, double sy);
    virtual void ScaleTo(double width, double height);
    virtual void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Clears (on) or sets (off) LUMAREX_OBJ_HIDDEN, then Update.
    virtual void SetVisible(bool on);
    virtual void SetGeometry(const ObjectGeometry& block) { geometry_ = block; }
    virtual void SetOwner(PObject* owner);
    // 0 for null, itself or one of its ancestors; a direct child keeps its
    // place and takes the new flags (0); otherwise the 1-based position.
    virtual int AddChild(PObject* child, uint32_t linkFlags);
    virtual uint32_t GetLinkFlags(uint32_t id);
    virtual void SetLinkFlags(uint32_t id, uint32_t flags);
    virtual void RemoveChild(uint32_t id);
    virtual bool HasChild(uint32_t id);
    // Its own id or that of any linked descendant.
    virtual bool HasDescendant(uint32_t id);
    virtual void RemoveAllChildren();
    virtual void ClearParent() { parent_ = nullptr; }
    // Leaves the old parent first.
    virtual void SetParent(PObject* parent);
    // OnEvent of every child linked LUMAREX_LINK_EVENTS.
    virtual void ForwardEvent(GameEvent* event);
    // A copy; null or empty text keeps the old name.
    virtual void SetName(const char* text);
    virtual void EnableInput(bool on);
    // Subscribes its own press, release and drag so that a drag moves it;
    // off removes the drag subscription only.
    virtual void EnableDrag(bool on);
    virtual void SetSelectable(bool on);
    virtual void SetFlags(uint32_t flags) { geometry_.flags = flags; }
    virtual void OrFlags(uint32_t bits) { geometry_.flags |= bits; }
    virtual void ClearFlags(uint32_t bits) { geometry_.flags &= ~bits; }
    // Cut to kMaxLayer.
    virtual void SetLayer(uint32_t layer);
    // The top layer for it and every descendant.
    virtual void MakeTopLayer();
    // Tells the object module at once (redraw, render order), then children
    // linked LUMAREX_LINK_UPDATE.
    virtual void Update();
    // The base handler: drag moves, show and hide, freeing data blocks and
    // the cursor clip while pressed. Answers 1.
    virtual int OnEvent(GameEvent* event);
    virtual int HandleEvent(GameEvent* /*event*/) { return 1; }
    virtual PObject* GetOwner() { return owner_; }
    virtual void GetGeometry(ObjectGeometry& out) { out = geometry_; }
    virtual uint32_t GetId() { return id_; }
    virtual PObject* GetParent() { return parent_; }
    virtual uint32_t GetUserValue(uint32_t /*word*/) { return 0; }
    // World coordinates: the clip rectangle, then the (turned) box or, with
    // LUMAREX_OBJ_ALPHA_HIT, the picture's pixels.
    virtual bool HitTest(double x, double y);
    virtual bool IsShown() { return geometry_.shown != 0; }
    virtual bool IsVisible() { return !(geometry_.flags & LUMAREX_OBJ_HIDDEN); }
    virtual bool IsInputEnabled() { return geometry_.flags & LUMAREX_OBJ_INPUT; }
    virtual bool IsDisabled() { return geometry_.flags & LUMAREX_OBJ_DISABLED; }
    virtual int IsReady();
    virtual bool IsSelectable() { return geometry_.flags & LUMAREX_OBJ_SELECTABLE; }
    virtual double GetX() { return geometry_.x; }
    virtual double GetY() { return geometry_.y; }
    virtual double GetZ() { return geometry_.z; }
    virtual double GetZAbove() { return geometry_.z + 0.0000001; }
    virtual double GetWidth() { return geometry_.width; }
    virtual double GetHeight() { return geometry_.height; }
    virtual double GetAlpha() { return geometry_.alpha; }
    virtual double GetAngle() { return geometry_.angle; }
    virtual void GetClipRect(RasterRect& out) { out = geometry_.clip; }
    virtual uint32_t GetFlags() { return geometry_.flags; }
    virtual uint32_t GetLayer() { return geometry_.layer; }
    virtual double GetLeft() { return geometry_.x - geometry_.width / 2; }
    virtual double GetRight() { return geometry_.x + geometry_.width / 2; }
    virtual double GetTop() { return geometry_.y - geometry_.height / 2; }
    virtual double GetBottom() { return geometry_.y + geometry_.height / 2; }
    // Null here; the picture of picture and plane objects.
    virtual CMavPic* GetPicture() { return nullptr; }
    virtual void OnOwnerAdded(PObject* /*object*/) {}

    bool IsAttached() const { return module_ != nullptr && id_ != 0; }
    GameCore* GetCore() const { return core_; }
    ObjectModule* GetObjectModule() const { return module_; }
    // The name, or null when none was set.
    const char* GetName() const { return name_.empty() ? nullptr : name_.c_str(); }
    // Outlives nothing: expires when the object is destroyed, so callers that
    // run code which may delete it can tell afterwards.
    std::weak_ptr<void> LifeToken() const { return life_; }

    // Subscriptions. An equal {code, event target, event code} is kept once.
    // Input codes also switch input on, update the object and reach the
    // children linked LUMAREX_LINK_SUBSCRIPTIONS.
    void AddEventSubscription(uint32_t code, const GameEvent& event);
    void RegisterEvent(uint32_t code, uint32_t target, uint32_t eventCode, uintptr_t data = 0,
                       uintptr_t param = 0);
    void ListenToSelf(uint32_t code);
    // Every subscription of the code (input codes: also in the subscribing
    // children); the input flag stays as it is.
    void UnregisterEvent(uint32_t code);
    GameEvent* FindEventSubscription(uint32_t code);
    // The first subscription of the code at list position `index` or later;
    // `index` becomes its position + 1. Null when there is none.
    GameEvent* NextEventSubscription(uint32_t code, size_t& index);
    size_t SubscriptionCount() const { return subscriptions_.size(); }

    // The link list, for the object module and the tests.
    size_t ChildCount() const { return children_.size(); }
    PObject* ChildAt(size_t index) const {
        return index < children_.size() ? children_[index].child : nullptr;
    }

protected:
    // Direct access for subclasses that keep the block in step themselves.
    ObjectGeometry& Geometry() { return geometry_; }

private:
    struct ChildLink {
        PObject* child;
        uint32_t flags;
    };
    struct Subscription {
        uint32_t code;
        GameEvent event;
    };

    // Removes the link to `child` (by identity, not id), clearing its parent.
    void UnlinkChild(PObject* child);
    bool IsSelfOrAncestor(const PObject* object) const;
    ChildLink* FindLink(uint32_t id);

    GameCore* core_ = nullptr;
    ObjectModule* module_ = nullptr;
    ObjectGeometry geometry_;
    uint32_t id_ = 0;
    PObject* parent_ = nullptr;
    PObject* owner_ = nullptr;
    std::vector<ChildLink> children_;
    std::vector<Subscription> subscriptions_;
    std::string name_;
    RasterRect savedCursorClip_;
    bool cursorClipSaved_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Lumarex
