/*
 * Implements a scene node whose changes spread down a tree of child links. An operation changes
 * the node's own geometry block and repeats itself on the children whose link flags ask for it, so
 * a whole subtree follows one call. Parent pointers and child lists mirror each other and are
 * changed together through AddChild, SetParent and UnlinkChild. Registration, deletion and redraw
 * go through the object module found in Attach, so an object must be attached before those take
 * effect. Event subscriptions are kept in a list beside the links and can spread to children in
 * the same way.
 */
#include "engine/PObject.h"

#include <algorithm>

#include "engine/CoreMessage.h"
#include "engine/CursorClip.h"
#include "engine/GameCore.h"
#include "engine/Geometry.h"
#include "engine/InputState.h"
#include "engine/MavPic.h"
#include "engine/ObjectModule.h"

namespace Lumarex {

PObject::PObject() = default;

// The order matters: leave the parent, cut the child links, delete the owned children through the
// module, then have the module forget this object. Owned children are deleted by message only when
// this object and the child both have ids.
PObject::~PObject() {
    if (parent_ != nullptr) {
        parent_->UnlinkChild(this);
    }
    // With the list moved to a local, children_ is already empty while children are being deleted,
    // so nothing can find a stale link through this object.
    std::vector<ChildLink> links;
    links.swap(children_);
    // Every child forgets this parent before any is deleted, so that a
    // child's destructor never reaches back into this one.
    struct Owned {
        PObject* child;
        uint32_t id;
    };
    std::vector<Owned> owned;
    for (const ChildLink& link : links) {
        link.child->ClearParent();
        if (link.flags & LUMAREX_LINK_OWNED) {
            // The id is copied while the child is certainly alive; later the pointer may dangle,
            // and then it is only compared as an address after a lookup by id.
            owned.push_back({link.child, link.child->GetId()});
        }
    }
    if (module_ != nullptr && id_ != 0) {
        for (const Owned& o : owned) {
            // A child that an earlier deletion took along is no longer there.
            if (o.id != 0 && module_->GetObject(o.id) == o.child) {
                module_->OnMessage(LUMAREX_MSG_DELETE_OBJECT, MessageData(o.child), o.id);
            }
        }
    }
    if (module_ != nullptr) {
        module_->ForgetObject(this);
    }
}

void PObject::Attach(GameCore* core, uint32_t id) {
    core_ = core;
    // A null core, or a module that is not an ObjectModule, leaves module_ null. IsAttached then
    // stays false and the calls guarded by it do nothing.
    module_ = core ? dynamic_cast<ObjectModule*>(core->FindModule(LUMAREX_MODULE_OBJECT)) : nullptr;
    id_ = id;
}

int PObject::AddObject(PObject* object) {
    if (!IsAttached() || object == nullptr) {
        return 0;
    }
    return module_->AddObject(object, this);
}

// Going through MoveBy makes linked children keep their offset: moving from x 100 to 130 passes on
// 30, so a child at 120 ends at 150.
void PObject::MoveTo(double x, double y) {
    MoveBy(x - geometry_.x, y - geometry_.y);
}

void PObject::MoveBy(double dx, double dy) {
    geometry_.x += dx;
    geometry_.y += dy;
    // Both flags are needed: a rectangle that is not in force is left where it is, even if it is
    // marked to follow.
    if ((geometry_.flags & LUMAREX_OBJ_CLIP_FOLLOWS) && (geometry_.flags & LUMAREX_OBJ_CLIP)) {
        RasterRect& c = geometry_.clip;
        c = {TruncToInt(c.left + dx), TruncToInt(c.top + dy), TruncToInt(c.right + dx),
             TruncToInt(c.bottom + dy)};
    }
    // The loop uses an index and reads the size again each turn, because the virtual call may
    // change children_ and would invalidate an iterator. The other loops that pass an operation on
    // do the same.
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_MOVE) {
            children_[i].child->MoveBy(dx, dy);
        }
    }
}

// Children linked with the size bit take the same absolute size, unlike ScaleBy, which multiplies
// the size they have.
void PObject::SetSize(double width, double height) {
    geometry_.width = width;
    geometry_.height = height;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_SIZE) {
            children_[i].child->SetSize(width, height);
        }
    }
}

void PObject::SetZ(double z) {
    AddZ(z - geometry_.z);
}

// The cap holds for each object separately, and children receive the full dz. From 999980, adding
// 20 stops this object at 999989, while a child at 5 goes to 25. The comparison also sends a NaN
// sum to the cap.
void PObject::AddZ(double dz) {
    const double z = geometry_.z + dz;
    geometry_.z = z < kMaxZ ? z : kMaxZ;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_Z) {
            children_[i].child->AddZ(dz);
        }
    }
}

// Negative maxima count as 0, so a layer whose highest z is -5 gives 1 and one at 40 gives 41.
// Linked children shift by the same difference through SetZ.
void PObject::BringToTop() {
    if (IsAttached()) {
        SetZ(std::max(module_->MaxZOfLayer(geometry_.layer), 0.0) + 1.0);
    }
}

// A child is shown either because its link always follows Show or because Hide marked it. A child
// that was already hidden when the parent was hidden carries no mark, and with the remembering
// link alone it stays hidden.
void PObject::Show() {
    geometry_.shown = 1;
    for (size_t i = 0; i < children_.size(); ++i) {
        uint32_t& flags = children_[i].flags;
        bool show = flags & LUMAREX_LINK_SHOW;
        if ((flags & LUMAREX_LINK_SHOW_HIDE) && (flags & LUMAREX_LINK_HIDDEN_MARK)) {
            // The mark is used up here, so a child that is later hidden on its own is not brought
            // back by another Show.
            flags &= ~LUMAREX_LINK_HIDDEN_MARK;
            show = true;
        }
        if (show) {
            children_[i].child->Show();
        }
    }
}

void PObject::Hide() {
    geometry_.shown = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        uint32_t& flags = children_[i].flags;
        PObject* child = children_[i].child;
        bool hide = flags & LUMAREX_LINK_HIDE;
        // Only a child shown at this moment is marked. A second Hide finds it hidden and leaves
        // the earlier mark in place, so the next Show still restores it.
        if ((flags & LUMAREX_LINK_SHOW_HIDE) && child->IsShown()) {
            flags |= LUMAREX_LINK_HIDDEN_MARK;
            hide = true;
        }
        if (hide) {
            child->Hide();
        }
    }
}

void PObject::SetAlpha(double alpha) {
    geometry_.alpha = alpha;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_ALPHA) {
            children_[i].child->SetAlpha(alpha);
        }
    }
}

void PObject::SetAngle(double degrees) {
    RotateBy(degrees - geometry_.angle);
}

// Angles add up without wrapping, so 350 plus 20 is stored as 370. Linked children are moved about
// this object's centre as well as turned.
void PObject::RotateBy(double degrees) {
    geometry_.angle += degrees;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_ANGLE) {
            children_[i].child->RotateAround(geometry_.x, geometry_.y, degrees);
        }
    }
}

void PObject::RotateAround(double ox, double oy, double degrees) {
    const GeoPoint c = RotateCentre(geometry_.x, geometry_.y, ox, oy, degrees);
    geometry_.x = c.x;
    geometry_.y = c.y;
    RotateBy(degrees);
}

// Only sizes change; the children's centres stay where they are.
void PObject::ScaleBy(double sx, double sy) {
    geometry_.width *= sx;
    geometry_.height *= sy;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_SCALE) {
            children_[i].child->ScaleBy(sx, sy);
        }
    }
}

// Negative sizes become 0. Growing from 100 x 50 to 200 x 100 scales linked children by 2 and 2,
// so a 40 x 20 child becomes 80 x 40. If either old side is 0, the children take the new size
// itself.
void PObject::ScaleTo(double width, double height) {
    width = std::max(width, 0.0);
    height = std::max(height, 0.0);
    const double oldWidth = geometry_.width;
    const double oldHeight = geometry_.height;
    // Children follow by the ratio, which a zero size does not have.
    const bool ratio = oldWidth != 0.0 && oldHeight != 0.0;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_SCALE) {
            if (ratio) {
                children_[i].child->ScaleBy(width / oldWidth, height / oldHeight);
            } else {
                children_[i].child->ScaleTo(width, height);
            }
        }
    }
    geometry_.width = width;
    geometry_.height = height;
}

// Setting a rectangle also puts it in force. Linked children get the same rectangle, replacing
// their own rather than being cut to it.
void PObject::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    geometry_.clip = {left, top, right, bottom};
    geometry_.flags |= LUMAREX_OBJ_CLIP;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_CLIP) {
            children_[i].child->SetClipRect(left, top, right, bottom);
        }
    }
}

// This bit is separate from the shown state of Show and Hide, so neither call undoes the other.
// Children do not inherit the bit; they are only updated if linked for it.
void PObject::SetVisible(bool on) {
    if (on) {
        geometry_.flags &= ~LUMAREX_OBJ_HIDDEN;
    } else {
        geometry_.flags |= LUMAREX_OBJ_HIDDEN;
    }
    Update();
}

// Null is ignored, so an owner can be replaced but not cleared here. An object may own itself, and
// then no OnOwnerAdded call is made.
void PObject::SetOwner(PObject* owner) {
    if (owner == nullptr) {
        return;
    }
    owner_ = owner;
    if (owner != this) {
        owner->OnOwnerAdded(this);
    }
}

bool PObject::IsSelfOrAncestor(const PObject* object) const {
    for (const PObject* p = this; p != nullptr; p = p->parent_) {
        if (p == object) {
            return true;
        }
    }
    return false;
}

int PObject::AddChild(PObject* child, uint32_t linkFlags) {
    // A link to an ancestor would make every followed operation recurse for ever.
    if (child == nullptr || IsSelfOrAncestor(child)) {
        return 0;
    }
    for (ChildLink& link : children_) {
        if (link.child == child) {
            // The new flags replace the old ones whole, including a remembered hidden mark.
            link.flags = linkFlags;
            return 0;
        }
    }
    // SetParent takes the child out of its former parent's list before it enters this one, so it
    // is never linked from two lists.
    child->SetParent(this);
    // The flag alone is not enough: SetLayer can lower the layer and leave the flag set, and then
    // new children keep their own layer.
    if ((geometry_.flags & LUMAREX_OBJ_TOP_LAYER) && geometry_.layer == kTopLayer) {
        child->MakeTopLayer();
    }
    children_.push_back({child, linkFlags});
    return int(children_.size());
}

// The result points into children_ and is good only until a link is added or removed. The first
// match wins, which matters for id 0, shared by children not yet registered.
PObject::ChildLink* PObject::FindLink(uint32_t id) {
    for (ChildLink& link : children_) {
        if (link.child->GetId() == id) {
            return &link;
        }
    }
    return nullptr;
}

// 0 can mean either no such child or a link without flags; HasChild tells them apart.
uint32_t PObject::GetLinkFlags(uint32_t id) {
    const ChildLink* link = FindLink(id);
    return link ? link->flags : 0;
}

void PObject::SetLinkFlags(uint32_t id, uint32_t flags) {
    if (ChildLink* link = FindLink(id)) {
        link->flags = flags;
    }
}

// Only the link goes; the child is not deleted, even if the link was marked as owned.
void PObject::RemoveChild(uint32_t id) {
    if (ChildLink* link = FindLink(id)) {
        UnlinkChild(link->child);
    }
}

void PObject::UnlinkChild(PObject* child) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const ChildLink& l) { return l.child == child; });
    // The parent pointer is cleared only if a link was found, so a child of some other parent is
    // left untouched.
    if (it != children_.end()) {
        children_.erase(it);
        child->ClearParent();
    }
}

bool PObject::HasChild(uint32_t id) {
    return FindLink(id) != nullptr;
}

bool PObject::HasDescendant(uint32_t id) {
    if (GetId() == id) {
        return true;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].child->HasDescendant(id)) {
            return true;
        }
    }
    return false;
}

// Owned children survive this too: they lose their parent and nothing deletes them.
void PObject::RemoveAllChildren() {
    std::vector<ChildLink> links;
    links.swap(children_);
    for (const ChildLink& link : links) {
        link.child->ClearParent();
    }
}

// Sets the child's side only; the entry in the new parent's list is made by AddChild. Calling it
// directly with the current parent would remove the existing link.
void PObject::SetParent(PObject* parent) {
    if (parent_ != nullptr) {
        parent_->UnlinkChild(this);
    }
    parent_ = parent;
}

void PObject::ForwardEvent(GameEvent* event) {
    // Taken before the first handler runs, because members cannot be read once this object is
    // gone, while the local token still can.
    const std::weak_ptr<void> alive = LifeToken();
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_EVENTS) {
            children_[i].child->OnEvent(event);
            if (alive.expired()) {
                return;  // a handler deleted this object
            }
        }
    }
}

void PObject::SetName(const char* text) {
    if (text != nullptr && text[0] != '\0') {
        name_ = text;
    }
}

void PObject::EnableInput(bool on) {
    if (on) {
        geometry_.flags |= LUMAREX_OBJ_INPUT;
    } else {
        geometry_.flags &= ~LUMAREX_OBJ_INPUT;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_INPUT) {
            children_[i].child->EnableInput(on);
        }
    }
}

// Press and release come back under their own codes so that OnEvent can confine and free the
// cursor, while a drag arrives as a drag move. The target is the id at the time of the call, so
// the object should be registered first. Repeated calls add nothing, as equal subscriptions are
// dropped.
void PObject::EnableDrag(bool on) {
    if (!on) {
        UnregisterEvent(LUMAREX_EVENT_DRAG);
        return;
    }
    const uint32_t self = GetId();
    RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, self, LUMAREX_EVENT_LBUTTON_DOWN);
    RegisterEvent(LUMAREX_EVENT_LBUTTON_UP, self, LUMAREX_EVENT_LBUTTON_UP);
    RegisterEvent(LUMAREX_EVENT_DRAG, self, LUMAREX_EVENT_DRAG_MOVE);
}

void PObject::SetSelectable(bool on) {
    if (on) {
        geometry_.flags |= LUMAREX_OBJ_SELECTABLE;
    } else {
        geometry_.flags &= ~LUMAREX_OBJ_SELECTABLE;
    }
}

// The cap of 1000000 lies below the top layer, 1000100, so only MakeTopLayer reaches that one. The
// top layer flag is not cleared here.
void PObject::SetLayer(uint32_t layer) {
    geometry_.layer = std::min(layer, kMaxLayer);
}

void PObject::MakeTopLayer() {
    geometry_.flags |= LUMAREX_OBJ_TOP_LAYER;
    geometry_.layer = kTopLayer;
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i].child->MakeTopLayer();
    }
}

// An object that is not attached sends no message but still passes the update on to its children.
void PObject::Update() {
    if (IsAttached()) {
        module_->OnMessage(LUMAREX_MSG_UPDATE_OBJECT, MessageData(this), 0);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_UPDATE) {
            children_[i].child->Update();
        }
    }
}

int PObject::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    const uint32_t clipBoth = LUMAREX_OBJ_CLIP | LUMAREX_OBJ_CURSOR_CLIP;
    const bool cursorClip = (geometry_.flags & clipBoth) == clipBoth;
    switch (event->code) {
        case LUMAREX_EVENT_LBUTTON_DOWN:
            if (cursorClip) {
                if (CursorClipper* clipper = GetCursorClipper()) {
                    // The clip in force before the press is kept so that the release can put it
                    // back.
                    savedCursorClip_ = clipper->GetClip();
                    cursorClipSaved_ = true;
                    clipper->ConfineToClient(geometry_.clip);
                }
            }
            break;
        case LUMAREX_EVENT_LBUTTON_UP:
            // A release with no saved press leaves the cursor alone.
            if (cursorClip && cursorClipSaved_) {
                if (CursorClipper* clipper = GetCursorClipper()) {
                    clipper->Restore(savedCursorClip_);
                }
                cursorClipSaved_ = false;
            }
            break;
        case LUMAREX_EVENT_DRAG:
        case LUMAREX_EVENT_DRAG_MOVE:
            // The parameter carries a pointer to the input state as an integer; 0 means there is
            // none, and the drag is ignored.
            if (const auto* state = reinterpret_cast<const InputState*>(event->param)) {
                MoveBy(state->dx, state->dy);
                Update();
            }
            break;
        case LUMAREX_EVENT_SHOW:
            Show();
            Update();
            break;
        case LUMAREX_EVENT_HIDE:
            Hide();
            Update();
            break;
        case LUMAREX_EVENT_FREE_DATA:
        case LUMAREX_EVENT_FREE_DATA2:
            // The block was made with new[] of bytes; cleared so that a
            // second receiver of the same record cannot free it again.
            delete[] reinterpret_cast<uint8_t*>(event->data);
            event->data = 0;
            break;
        default:
            break;
    }
    return 1;
}

bool PObject::HitTest(double x, double y) {
    const ObjectGeometry& g = geometry_;
    // Left and top edges are inside, right and bottom are outside: a clip from 10 to 20 takes 10
    // but not 20.
    if ((g.flags & LUMAREX_OBJ_CLIP) &&
        !(x >= g.clip.left && x < g.clip.right && y >= g.clip.top && y < g.clip.bottom)) {
        return false;
    }
    const RasterRect box = GetRotatedBounds(g);
    const bool inBox = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
    double px = x;
    double py = y;
    // For a turned object the point is rotated instead of the box, so the tests below can work
    // with the plain width and height. The bounds test decides only for an angle of 0.
    if (g.angle != 0.0) {
        const IntPoint back =
            RotatePoint(TruncToInt(x), TruncToInt(y), TruncToInt(g.x), TruncToInt(g.y), g.angle, 0);
        px = back.x;
        py = back.y;
    } else if (!inBox) {
        return false;
    }
    // Coordinates from the box's left and top edges, offset by half a unit. With width 100 and
    // centre 200, x 150 gives 0.5 and x 249 gives 99.5.
    const double lx = (g.width + 1) * 0.5 + (px - g.x);
    const double ly = (g.height + 1) * 0.5 + (py - g.y);
    if (!(g.flags & LUMAREX_OBJ_ALPHA_HIT)) {
        // At angle 0 the bounds test has already accepted the point.
        return g.angle == 0.0 || (lx >= 0 && lx < g.width && ly >= 0 && ly <= g.height);
    }
    CMavPic* picture = GetPicture();
    if (picture == nullptr) {
        return false;
    }
    const int32_t pw = picture->GetWidth();
    const int32_t ph = picture->GetHeight();
    if (pw == 0 || ph == 0) {
        return false;
    }
    // Drawn units per picture pixel: a 100 pixel picture drawn 200 wide gives 2, so 50.5 in the
    // box becomes 25.25 in the picture. The zero checks before and after keep both divisions
    // defined.
    const double sx = g.width / pw;
    const double sy = g.height / ph;
    if (sx == 0.0 || sy == 0.0) {
        return false;
    }
    return picture->HitTest(TruncToInt(lx / sx), TruncToInt(ly / sy));
}

int PObject::IsReady() {
    if (!(geometry_.flags & LUMAREX_OBJ_READY)) {
        for (size_t i = 0; i < children_.size(); ++i) {
            if (children_[i].child->IsReady() != 0) {
                break;
            }
        }
    }
    return 1;
}

// Data and parameter are not part of the comparison, so a repeat with other values keeps the first
// ones. A repeat also returns before input is switched on or children are reached.
void PObject::AddEventSubscription(uint32_t code, const GameEvent& event) {
    for (const Subscription& s : subscriptions_) {
        if (s.code == code && s.event.target == event.target && s.event.code == event.code) {
            return;
        }
    }
    subscriptions_.push_back({code, event});
    if (!IsInputEventCode(code)) {
        return;
    }
    EnableInput(true);
    Update();
    // Children receive the event unchanged, target included, so input on a child is reported to
    // the same receiver as input on this object.
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_SUBSCRIPTIONS) {
            children_[i].child->AddEventSubscription(code, event);
        }
    }
}

void PObject::RegisterEvent(uint32_t code, uint32_t target, uint32_t eventCode, uintptr_t data,
                            uintptr_t param) {
    AddEventSubscription(code, MakeGameEvent(target, eventCode, data, param));
}

// The target is the id held now, so this belongs after registration.
void PObject::ListenToSelf(uint32_t code) {
    AddEventSubscription(code, MakeGameEvent(GetId(), code));
}

// All targets of the code are dropped, and subscribing children also lose those they registered
// themselves. The children are visited even if nothing was removed here.
void PObject::UnregisterEvent(uint32_t code) {
    std::erase_if(subscriptions_, [code](const Subscription& s) { return s.code == code; });
    if (!IsInputEventCode(code)) {
        return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].flags & LUMAREX_LINK_SUBSCRIPTIONS) {
            children_[i].child->UnregisterEvent(code);
        }
    }
}

GameEvent* PObject::FindEventSubscription(uint32_t code) {
    size_t index = 0;
    return NextEventSubscription(code, index);
}

// Start with index 0 and pass it back unchanged to walk all matches. For codes 5, 7, 5 a search
// for 5 returns the first entry with index 1, then the third with index 3, then null with index
// still 3. The pointer is into the list, so adding or removing subscriptions may invalidate it.
GameEvent* PObject::NextEventSubscription(uint32_t code, size_t& index) {
    for (size_t i = index; i < subscriptions_.size(); ++i) {
        if (subscriptions_[i].code == code) {
            index = i + 1;
            return &subscriptions_[i].event;
        }
    }
    return nullptr;
}

}  // namespace Lumarex
