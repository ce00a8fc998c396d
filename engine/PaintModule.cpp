/*
 * Draws batches of items onto a working buffer inside dirty rectangles, shows the finished areas
 * through the display, and caches decoded pictures by hashed name. RenderFrame restores each area
 * from the background, sends the items through DrawObject and DrawImage, copies the result to the
 * finished buffer and has FlushBitmap present it. Pictures enter the cache through LoadImage,
 * which decodes resource bytes, or ImageFromObject, which copies a record; both end in StoreImage.
 * StoreImage gives the record a new serial, and RefreshPicture uses the key to bring a holder back
 * to the current record. Load has to come first, since it makes the pool the cached records live
 * in.
 */
#include "engine/PaintModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/GameCore.h"
#include "engine/MavPic.h"
#include "engine/ObjectModule.h"
#include "engine/PictureDecode.h"
#include "engine/Raster.h"
#include "engine/ResourceModule.h"
#include "engine/RunLog.h"
#include "platform/Display.h"

namespace Lumarex {
namespace {

// Names and extension must fit the 260-byte name buffers the callers know.
constexpr size_t kMaxResourceName = 259;
constexpr uint32_t kRefreshIntervalMs = 1000;

// `name` + ".imge", or false when that is too long.
bool PictureResourceName(const char* name, std::string& out) {
    if (name == nullptr) {
        return false;
    }
    out = name;
    out += ".imge";
    // The limit counts the extension, so `name` itself may have up to 254 characters: 254 + 5 =
    // 259 passes, 255 fails.
    return out.size() <= kMaxResourceName;
}

}  // namespace

// ---- the shared part ----

PaintModule::~PaintModule() {
    // A module deleted without Unload still frees its pictures.
    PaintModule::Unload();
}

int PaintModule::Load() {
    resources_ = static_cast<ResourceModule*>(FindModule(LUMAREX_MODULE_RESOURCE));
    if (resources_ == nullptr) {
        return 0;
    }
    // The display takes 32-bit frames whatever the screen; the toolkit
    // converts for the screen itself.
    bitsPerPixel_ = 32;
    // A second Load without Unload keeps the pool, because cached records live in its blocks.
    if (!poolMade_) {
        pool_.Create(sizeof(CachedImage), 64);
        poolMade_ = true;
    }
    return 1;
}

int PaintModule::Unload() {
    // The map holds only pointers, so each record's own blocks are freed before the map is cleared
    // and the pool goes. A second call finds an empty map and no pool, which lets the destructor
    // run this again after an explicit Unload.
    for (auto& [key, cached] : cache_) {
        FreeImageRecordData(cached->record);
    }
    cache_.clear();
    if (poolMade_) {
        pool_.Reset();
        pool_.Destroy();
        poolMade_ = false;
    }
    return 1;
}

std::optional<uint32_t> PaintModule::NextWork() {
    if (HasMessages()) {
        return NextTickTime();
    }
    return std::nullopt;
}

int PaintModule::Update() {
    DrainMessages();
    frameRate_.Count(GetLastTickTime());
    return 1;
}

int PaintModule::OnMessage(uint32_t type, uintptr_t data, uint32_t /*param*/) {
    switch (type) {
        case LUMAREX_MSG_RENDER_FRAME:
            RenderFrame(reinterpret_cast<RenderBatch*>(data));
            break;
        case LUMAREX_MSG_PRESENT:
            Present();
            break;
        case LUMAREX_MSG_FREE_IMAGE_RECORD:
            // The sender gives the record away with the message, as PlaneObject does with its
            // canvas. FreeImageRecord releases only the blocks inside, so the record itself, made
            // with `new`, is deleted after it.
            if (auto* record = reinterpret_cast<ImageRecord*>(data)) {
                FreeImageRecord(record);
                delete record;
            }
            break;
        default:
            break;
    }
    return 0;
}

ImageRecord* PaintModule::FindCached(const ResourceKey& key) {
    const auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second->record;
}

ImageRecord* PaintModule::GetImage(const char* resourceName) {
    if (resourceName == nullptr) {
        return nullptr;
    }
    const ResourceKey key = HashNameTriple(resourceName);
    if (ImageRecord* cached = FindCached(key)) {
        return cached;
    }
    // LoadImage reports only 1 or 0, so the record is looked up again after it. The cache keeps
    // ownership of what is returned; callers must not free it.
    return LoadImage(key) ? FindCached(key) : nullptr;
}

int PaintModule::LoadImageByName(const char* resourceName) {
    return resourceName ? LoadImage(HashNameTriple(resourceName)) : 0;
}

PictureInfo& PaintModule::GetImageInfo(PictureInfo& out, const char* name, int32_t frame) {
    out = PictureInfo{};
    out.tint = 0;
    std::string resource;
    if (!PictureResourceName(name, resource)) {
        return out;
    }
    ImageRecord* record = GetImage(resource.c_str());
    if (record == nullptr) {
        return out;
    }
    out.serial = record->serial;
    out.record = record;
    out.srcWidth = record->width;
    out.srcHeight = record->height;
    // Frame numbers wrap round the count, so frame 7 of a 3-frame picture becomes 1. A count of 0
    // skips the division and uses frame 0.
    out.frame = record->frameCount > 0 ? frame % int32_t(record->frameCount) : 0;
    out.tint = kNoTint;
    out.key = HashNameTriple(resource.c_str());
    return out;
}

void PaintModule::ImageFromObject(const PictureInfo& info, const char* name) {
    std::string resource;
    if (info.record == nullptr || !PictureResourceName(name, resource)) {
        return;
    }
    // StoreImage takes over the blocks of the record it is given, so the source is copied first;
    // storing info.record itself would leave two owners of the same pixels.
    ImageRecord copy;
    CopyImageRecord(copy, *info.record);
    StoreImage(HashNameTriple(resource.c_str()), copy);
}

int PaintModule::DecodeImage(const uint8_t* data, uint32_t length, uint32_t extKey,
                             ImageRecord& out) {
    return Lumarex::DecodeImage(data, length, extKey, out);
}

int PaintModule::DecodePps(const uint8_t* data, uint32_t length, ImageRecord& out) {
    return Lumarex::DecodePps(data, length, out);
}

void PaintModule::StoreImage(const ResourceKey& key, const ImageRecord& record) {
    const auto it = cache_.find(key);
    CachedImage* cached = nullptr;
    if (it != cache_.end()) {
        cached = it->second;
        // Only the old blocks are freed. The CachedImage stays where it is, so pointers handed out
        // by GetImage still reach a live record.
        FreeImageRecordData(cached->record);
    } else {
        void* block = poolMade_ ? pool_.Alloc(sizeof(CachedImage)) : nullptr;
        if (block == nullptr) {
            // The record's blocks belong to this method even when there is no room for them, so
            // they are freed here; the caller will not do it.
            ImageRecord unwanted = record;
            FreeImageRecordData(unwanted);
            return;
        }
        cached = new (block) CachedImage;
        cache_.emplace(key, cached);
    }
    cached->record = record;
    // The counter is raised first, so the first stored record gets 2. That leaves 0 and 1 for no
    // picture and for canvases such as PlaneObject's, which RefreshPicture leaves alone.
    cached->record.serial = ++serial_;
    cached->record.framesPerRow = 1;
    cached->storedAt = GetLastTickTime();
    cached->reserved = 0;
}

void PaintModule::FreeImage(const char* name) {
    std::string resource;
    if (!PictureResourceName(name, resource)) {
        return;
    }
    const auto it = cache_.find(HashNameTriple(resource.c_str()));
    if (it == cache_.end()) {
        return;
    }
    // The block goes back to the pool, which keeps its memory: a holder that
    // still points there reads a serial that no longer matches its own.
    FreeImageRecord(&it->second->record);
    pool_.Free(it->second);
    cache_.erase(it);
}

// The result tells DrawObject whether to draw now: 1 only after a fresh load, 0 when it is too
// early, the picture has no cached source, loading fails, or the holder was just pointed at a
// cached record.
int PaintModule::RefreshPicture(CMavPic* picture) {
    if (picture == nullptr || picture->GetSerial() <= 1) {
        return 0;
    }
    const uint32_t now = GetLastTickTime();
    if (now - picture->GetRefreshTime() < kRefreshIntervalMs) {
        return 0;
    }
    // Stamped before the lookup, so a picture that can't be loaded is tried once per interval and
    // not on each frame.
    picture->SetRefreshTime(now);
    if (ImageRecord* cached = FindCached(picture->Info().key)) {
        // Drawn with it from the next frame on.
        picture->SetImageRecord(cached);
        return 0;
    }
    ResourceKey key;
    picture->GetKey(key);
    if (!LoadImage(key)) {
        return 0;
    }
    picture->SetImageRecord(FindCached(key));
    return 1;
}

// ---- the back end ----

int PaintModuleGDI::Load() {
    const int loaded = PaintModule::Load();
    if (loaded == 1) {
        WriteRunLog("GDI PaintModule Load!");
    }
    return loaded;
}

int PaintModuleGDI::Unload() {
    buffers_.Release();
    width_ = height_ = 0;
    return PaintModule::Unload();
}

void PaintModuleGDI::Resize(int32_t width, int32_t height) {
    // The sizes are read back from the buffers, and only after they accept the change, so view
    // centring keeps to what they hold.
    if (buffers_.Resize(width, height)) {
        width_ = buffers_.Width();
        height_ = buffers_.Height();
    }
}

void PaintModuleGDI::RenderFrame(RenderBatch* batch) {
    if (batch == nullptr) {
        return;
    }
    viewX_ = batch->viewX;
    viewY_ = batch->viewY;
    // Each pixel of the dirty area is restored, drawn over and copied once,
    // and an item is drawn only where it meets the area, not whole.
    areas_.assign(batch->rects, batch->rects + std::max(batch->rectCount, 0));
    cover_.Make(areas_, width_, height_);
    for (RasterRect& area : areas_) {
        buffers_.CopyDirtyRect(area, buffers_.Background(), buffers_.Working());
    }
    // Makes DrawImage clip to areas_. Outside this loop areas_ still holds the rectangles of an
    // earlier batch, so a direct DrawImage uses the whole surface instead.
    composing_ = true;
    for (const RenderItem* item = batch->items; item != nullptr; item = item->next) {
        DrawObject(*item, item->picture);
    }
    composing_ = false;
    for (RasterRect& area : areas_) {
        buffers_.CopyDirtyRect(area, buffers_.Working(), buffers_.Finished());
    }
    FlushBitmap(areas_.data(), int32_t(areas_.size()));
    // The item list belongs to the batch, so it is freed only after the loop; the flush works from
    // the copied areas_.
    FreeRenderBatch(batch);
}

void PaintModuleGDI::DrawObject(const RenderItem& item, CMavPic* picture) {
    if (picture == nullptr) {
        return;
    }
    if (!picture->IsValid() && RefreshPicture(picture) == 0) {
        return;
    }
    DrawImage(item, picture);
}

void PaintModuleGDI::DrawImage(const RenderItem& item, CMavPic* picture) {
    const PictureInfo& info = picture->Info();
    const ImageRecord* record = picture->GetImageRecord();
    if (record == nullptr || buffers_.Empty()) {
        return;
    }
    DrawParams params;
    const RasterSurface surface = buffers_.Surface(buffers_.Working(), int32_t(bitsPerPixel_ / 8));
    const RasterRect whole{0, 0, surface.width, surface.height};
    // Frames are stacked vertically in the record, so the source row is frame times height plus
    // srcY: frame 2 of height 32 with srcY 4 starts at row 68.
    BlitImageInAreas(surface, BuildDrawParams(params, item), *record, info.srcX,
                     info.frame * int32_t(record->height) + info.srcY, info.srcWidth,
                     info.srcHeight, item.geometry.alpha, info.tint,
                     composing_ ? areas_.data() : &whole, composing_ ? areas_.size() : 1);
}

DrawParams& PaintModuleGDI::BuildDrawParams(DrawParams& out, const RenderItem& item) const {
    const ObjectGeometry& g = item.geometry;
    out = DrawParams{};
    out.angle = g.angle;
    // The view point maps to the middle of the window: with viewX_ 100 and a width of 800, an item
    // at x 130 lands at 430. Fractions are cut towards zero, and width_ / 2 is a whole-number
    // division, so a width of 801 also adds 400.
    out.screenX = int32_t(std::trunc(g.x - viewX_ + width_ / 2));
    out.screenY = int32_t(std::trunc(g.y - viewY_ + height_ / 2));
    out.sceneX = int32_t(std::trunc(g.x));
    out.sceneY = int32_t(std::trunc(g.y));
    out.width = int32_t(std::trunc(g.width));
    out.height = int32_t(std::trunc(g.height));
    // Half the diagonal: 6 by 8 gives sqrt(9 + 16) = 5. A zero or negative side gives 0.
    out.radius = (g.width > 0 && g.height > 0)
                     ? int32_t(std::trunc(std::sqrt((g.width / 2) * (g.width / 2) +
                                                    (g.height / 2) * (g.height / 2))))
                     : 0;
    out.flags = g.flags;
    out.clip = g.clip;
    return out;
}

void PaintModuleGDI::FlushBitmap(const RasterRect* rects, int32_t count) {
    if (buffers_.Empty() || count <= 0) {
        return;
    }
    shown_.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        shown_[size_t(i)] = {rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
    }
    plat::Display().Present(GetCore() ? GetCore()->GetWindowHandle() : 0, buffers_.FinishedView(),
                            shown_.data(), shown_.size());
}

void PaintModuleGDI::Present() {
    const RasterRect whole{0, 0, width_, height_};
    FlushBitmap(&whole, 1);
}

void PaintModuleGDI::DrawImageRect(const PictureInfo& info, int32_t x, int32_t y, int32_t width,
                                   int32_t height, double angle) {
    if (info.record == nullptr || buffers_.Empty()) {
        return;
    }
    DrawParams params;
    params.angle = angle;
    // The blitter takes a centre, not a corner: x 10 with width 5 gives 12. The target is the
    // background, so the drawing shows only once a later batch has a dirty rectangle over it.
    params.screenX = x + width / 2;
    params.screenY = y + height / 2;
    params.width = width;
    params.height = height;
    BlitImage(buffers_.Surface(buffers_.Background(), int32_t(bitsPerPixel_ / 8)), params,
              *info.record, info.srcX, info.frame * int32_t(info.record->height) + info.srcY,
              info.srcWidth, info.srcHeight, 1.0, info.tint);
}

uint32_t PaintModuleGDI::Clear(uint32_t colour) {
    return buffers_.Clear(colour);
}

void PaintModuleGDI::GetSurface(RasterSurface& out) {
    out = buffers_.Surface(buffers_.Background(), int32_t(bitsPerPixel_));
}

int PaintModuleGDI::LoadImage(const ResourceKey& key) {
    ResourceModule* resources = Resources();
    if (resources == nullptr || !resources->Exists(key)) {
        return 0;
    }
    ResourceEntry* entry = resources->LoadData(key);
    if (entry == nullptr) {
        return 0;
    }
    ImageRecord record;
    const int decoded = DecodeImage(entry->data.get(), entry->length, entry->extKey, record);
    // The raw bytes are dropped either way: a file is read again if the
    // picture is ever decoded again.
    entry->data.reset();
    if (!decoded) {
        return 0;
    }
    StoreImage(key, record);
    return 1;
}

void PaintModuleGDI::CopyImageRecord(ImageRecord& destination, const ImageRecord& source) {
    // The destination's old blocks go first, since the assignment overwrites the pointers to them.
    // Both arguments must be different records, or the source would be freed before it is copied.
    FreeImageRecordData(destination);
    destination = Lumarex::CopyImageRecord(source);
}

void PaintModuleGDI::FreeImageRecord(ImageRecord* record) {
    if (record != nullptr) {
        FreeImageRecordData(*record);
    }
}

}  // namespace Lumarex
