/*
 * Makes a shell and its body answer as one object. Overrides first ask Body(), which checks the
 * stored pointer against the shell's own link list, then call either the body or the PObject
 * version. Structural calls go to a linked body whatever its link flags, while the getters for
 * place, size, alpha, angle, clip and visibility go through Following(), which also wants the link
 * to carry the bits for that property. Calls spelled PObject:: act on the shell itself, and
 * SetBody needs that while an old body is still in place.
 */
#include "engine/LumarexGui.h"

namespace Lumarex {

// Replaces the body in a fixed order: unlink the old one, link the new one, copy its geometry, and
// only then store body_. Until that last step Body() answers null, so nothing is forwarded half
// way. A null object leaves the shell without a body and copies no geometry.
void CLumarexGui::SetBody(PObject* object, uint32_t linkFlags) {
    if (PObject* old = Body()) {
        // Qualified because body_ is still set here: the override would forward the call and look
        // for the id among the old body's own children.
        PObject::RemoveChild(old->GetId());
        body_ = nullptr;
    }
    if (object != nullptr) {
        PObject::AddChild(object, linkFlags | LUMAREX_LINK_SUBSCRIPTIONS);
        // The shell's changes reach the body as differences (moves, z steps,
        // scale ratios), so the shell takes the body's place first: a
        // MoveTo or SetZ on the shell then puts the body exactly there.
        ObjectGeometry& own = Geometry();
        own.x = object->GetX();
        own.y = object->GetY();
        own.z = object->GetZ();
        own.width = object->GetWidth();
        own.height = object->GetHeight();
    }
    // Marks the shell, not the body. With a body linked, GetFlags() answers the body's flags, so
    // this bit does not show there.
    PObject::OrFlags(LUMAREX_OBJ_DISABLED);
    body_ = object;
    Update();
}

// The input switch lands on the body when there is one, but the event carries the shell's id and
// goes to the shell's OnEvent.
int CLumarexGui::Enable(bool enable) {
    EnableInput(enable);
    Update();
    GameEvent event =
        MakeGameEvent(GetId(), enable ? LUMAREX_EVENT_ENABLED : LUMAREX_EVENT_DISABLED);
    return OnEvent(&event);
}

PObject* CLumarexGui::GetBody() {
    PObject* body = Body();
    return body ? body : this;
}

PObject* CLumarexGui::Body() {
    // A body deleted on its own has left the link list: it is forgotten
    // without being looked at.
    if (body_ != nullptr) {
        // Compares addresses only, so a stale pointer is never dereferenced. The cost is one pass
        // over the shell's links per call.
        for (size_t i = 0; i < ChildCount(); ++i) {
            if (ChildAt(i) == body_) {
                return body_;
            }
        }
        body_ = nullptr;
    }
    return nullptr;
}

// All the bits must be present, not just one: asking for move and size on a link that has only
// move answers null, and the caller then uses the shell's own value.
PObject* CLumarexGui::Following(uint32_t bits) {
    PObject* body = Body();
    if (body == nullptr) {
        return nullptr;
    }
    return (PObject::GetLinkFlags(body->GetId()) & bits) == bits ? body : nullptr;
}

// Body() has to run before body_ is used, because it clears a pointer that is no longer linked.
// The same order holds in the forwards below.
int CLumarexGui::AddChild(PObject* child, uint32_t linkFlags) {
    return Body() ? body_->AddChild(child, linkFlags) : PObject::AddChild(child, linkFlags);
}
// An id that is not among the body's children is looked up in the shell's own links, so the body's
// own id answers the link between shell and body.
uint32_t CLumarexGui::GetLinkFlags(uint32_t id) {
    return Body() && body_->HasChild(id) ? body_->GetLinkFlags(id) : PObject::GetLinkFlags(id);
}
void CLumarexGui::SetLinkFlags(uint32_t id, uint32_t flags) {
    Body() ? body_->SetLinkFlags(id, flags) : PObject::SetLinkFlags(id, flags);
}
// With a body, this removes from the body's children; the body itself is unlinked through SetBody.
void CLumarexGui::RemoveChild(uint32_t id) {
    Body() ? body_->RemoveChild(id) : PObject::RemoveChild(id);
}
void CLumarexGui::RemoveAllChildren() {
    Body() ? body_->RemoveAllChildren() : PObject::RemoveAllChildren();
}
void CLumarexGui::EnableInput(bool on) {
    Body() ? body_->EnableInput(on) : PObject::EnableInput(on);
}
void CLumarexGui::EnableDrag(bool on) {
    Body() ? body_->EnableDrag(on) : PObject::EnableDrag(on);
}
void CLumarexGui::SetFlags(uint32_t flags) {
    Body() ? body_->SetFlags(flags) : PObject::SetFlags(flags);
}
void CLumarexGui::OrFlags(uint32_t bits) {
    Body() ? body_->OrFlags(bits) : PObject::OrFlags(bits);
}
void CLumarexGui::ClearFlags(uint32_t bits) {
    Body() ? body_->ClearFlags(bits) : PObject::ClearFlags(bits);
}
void CLumarexGui::SetLayer(uint32_t layer) {
    Body() ? body_->SetLayer(layer) : PObject::SetLayer(layer);
}
void CLumarexGui::MakeTopLayer() {
    Body() ? body_->MakeTopLayer() : PObject::MakeTopLayer();
}
// A hit depends on both place and extent, so the body decides only when it follows the shell in
// both.
bool CLumarexGui::HitTest(double x, double y) {
    PObject* body = Following(LUMAREX_LINK_SIZE | LUMAREX_LINK_MOVE);
    return body ? body->HitTest(x, y) : PObject::HitTest(x, y);
}
// Showing and hiding are separate link bits; a body that follows just one of them may differ from
// the shell, so the shell's own state is answered.
bool CLumarexGui::IsShown() {
    PObject* body = Following(LUMAREX_LINK_SHOW | LUMAREX_LINK_HIDE);
    return body ? body->IsShown() : PObject::IsShown();
}
bool CLumarexGui::IsInputEnabled() {
    return Body() ? body_->IsInputEnabled() : PObject::IsInputEnabled();
}
int CLumarexGui::IsReady() {
    return Body() ? body_->IsReady() : PObject::IsReady();
}
double CLumarexGui::GetX() {
    PObject* body = Following(LUMAREX_LINK_MOVE);
    return body ? body->GetX() : PObject::GetX();
}
double CLumarexGui::GetY() {
    PObject* body = Following(LUMAREX_LINK_MOVE);
    return body ? body->GetY() : PObject::GetY();
}
double CLumarexGui::GetZ() {
    PObject* body = Following(LUMAREX_LINK_Z);
    return body ? body->GetZ() : PObject::GetZ();
}
double CLumarexGui::GetZAbove() {
    PObject* body = Following(LUMAREX_LINK_Z);
    return body ? body->GetZAbove() : PObject::GetZAbove();
}
double CLumarexGui::GetWidth() {
    PObject* body = Following(LUMAREX_LINK_SIZE);
    return body ? body->GetWidth() : PObject::GetWidth();
}
double CLumarexGui::GetHeight() {
    PObject* body = Following(LUMAREX_LINK_SIZE);
    return body ? body->GetHeight() : PObject::GetHeight();
}
double CLumarexGui::GetAlpha() {
    PObject* body = Following(LUMAREX_LINK_ALPHA);
    return body ? body->GetAlpha() : PObject::GetAlpha();
}
double CLumarexGui::GetAngle() {
    PObject* body = Following(LUMAREX_LINK_ANGLE);
    return body ? body->GetAngle() : PObject::GetAngle();
}
void CLumarexGui::GetClipRect(RasterRect& out) {
    PObject* body = Following(LUMAREX_LINK_CLIP);
    body ? body->GetClipRect(out) : PObject::GetClipRect(out);
}
uint32_t CLumarexGui::GetFlags() {
    return Body() ? body_->GetFlags() : PObject::GetFlags();
}
uint32_t CLumarexGui::GetLayer() {
    return Body() ? body_->GetLayer() : PObject::GetLayer();
}
double CLumarexGui::GetLeft() {
    PObject* body = Following(LUMAREX_LINK_SCALE | LUMAREX_LINK_MOVE);
    return body ? body->GetLeft() : PObject::GetLeft();
}
double CLumarexGui::GetRight() {
    PObject* body = Following(LUMAREX_LINK_SIZE | LUMAREX_LINK_MOVE);
    return body ? body->GetRight() : PObject::GetRight();
}
double CLumarexGui::GetTop() {
    PObject* body = Following(LUMAREX_LINK_SCALE | LUMAREX_LINK_MOVE);
    return body ? body->GetTop() : PObject::GetTop();
}
double CLumarexGui::GetBottom() {
    PObject* body = Following(LUMAREX_LINK_SIZE | LUMAREX_LINK_MOVE);
    return body ? body->GetBottom() : PObject::GetBottom();
}

}  // namespace Lumarex
