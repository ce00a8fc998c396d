// Engine module 1003: composes the object module's render batches into frame
// buffers by dirty rectangles, keeps the cache of decoded pictures (keyed by
// resource key, with serials that tell picture holders when their record
// went stale), decodes pictures from the resource module's bytes, and hands
// finished frames to the display. UI thread only.
//
// `PaintModule` is the part every back end shares; `PaintModuleGDI` is the
// one the host window builds: its buffers, the composition and the present
// through the platform's display.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "comm/BlockPool.h"
#include "engine/BaseModule.h"
#include "engine/DirtyRegion.h"
#include "engine/FrameBuffers.h"
#include "engine/FrameRate.h"
#include "engine/ImageRecord.h"
#include "engine/PictureInfo.h"
#include "engine/RasterSurface.h"
#include "engine/ResourceKey.h"
#include "platform/Display.h"

namespace Lumarex {

class CMavPic;
class ResourceModule;
struct RenderBatch;
struct RenderItem;

// A cached picture: the record picture holders point to, and the module time
// it was stored at. Cached records live in pool blocks that stay valid while
// the module lives, so a holder can always read its record's serial.
struct CachedImage {
    ImageRecord record;
    uint32_t storedAt = 0;
    uint32_t reserved = 0;
};

class PaintModule : public BaseModule {
public:
    PaintModule() = default;
    ~PaintModule() override;

    // Finds the resource module (none: 0) and makes the record pool.
    int Load() override;
    // Frees every cached record and the pool.
    int Unload() override;
    // Drains the messages and counts the frame rate.
    int Update() override;
    // Work: messages waiting (frames are drawn when the object module sends
    // them, outside the tick).
    std::optional<uint32_t> NextWork() override;
    int GetId() override { return LUMAREX_MODULE_PAINT; }
    const char* GetName() override { return "PaintModule"; }
    // Every answer is 0, so a SendMessage here reports false.
    int OnMessage(uint32_t type, uintptr_t data, uint32_t param) override;
    uint32_t GetQueueLimit() override { return 999999; }

    virtual double GetFps() { return frameRate_.Fps(); }
    virtual void Resize(int32_t width, int32_t height) = 0;
    // Takes the batch and frees it.
    virtual void RenderFrame(RenderBatch* batch) = 0;
    virtual void DrawObject(const RenderItem& item, CMavPic* picture) = 0;
    // The picture `name` + ".imge" at frame `frame` mod its frame count;
    // zero-filled when there is no such picture.
    virtual PictureInfo& GetImageInfo(PictureInfo& out, const char* name, int32_t frame);
    // The cached record of a resource name, decoded on first use; null when
    // there is no picture of that name.
    virtual ImageRecord* GetImage(const char* resourceName);
    virtual int LoadImage(const ResourceKey& key) = 0;
    virtual int LoadImageByName(const char* resourceName);
    // Caches a copy (with pixels) of the picture's record under `name` + ".imge".
    virtual void ImageFromObject(const PictureInfo& info, const char* name);
    virtual void DrawImageRect(const PictureInfo& info, int32_t x, int32_t y, int32_t width,
                               int32_t height, double angle) = 0;
    // The background becomes the colour (0x00BBGGRR); answers the pixel count.
    virtual uint32_t Clear(uint32_t colour) = 0;
    virtual void GetSurface(RasterSurface& out) = 0;
    virtual int32_t GetWidth() { return width_; }
    virtual int32_t GetHeight() { return height_; }
    virtual int DecodeImage(const uint8_t* data, uint32_t length, uint32_t extKey,
                            ImageRecord& out);
    virtual int DecodePps(const uint8_t* data, uint32_t length, ImageRecord& out);
    virtual void CopyImageRecord(ImageRecord& destination, const ImageRecord& source) = 0;
    virtual uint32_t GetImageSerial() { return serial_; }
    // Caches a record (taking its blocks) under a key with a new serial. A
    // key cached already keeps its block, which takes the new picture: its
    // holders see the serial change and refresh.
    virtual void StoreImage(const ResourceKey& key, const ImageRecord& record);
    virtual void FreeImage(const char* name);
    // A stale holder gets the current record of its key (1 when it had to be
    // decoded anew); at most once a second per holder.
    virtual int RefreshPicture(CMavPic* picture);
    // Frees the record's blocks and zero-fills it; the record itself stays.
    virtual void FreeImageRecord(ImageRecord* record) = 0;
    // Shows the whole finished frame (the host window's paint request); a
    // back end without a window has nothing to show.
    virtual void Present() {}

    size_t CachedImageCount() const { return cache_.size(); }
    uint32_t GetBitsPerPixel() const { return bitsPerPixel_; }

protected:
    // The cached record of a key, or null.
    ImageRecord* FindCached(const ResourceKey& key);
    ResourceModule* Resources() const { return resources_; }

    uint32_t bitsPerPixel_ = 32;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t viewX_ = 0;
    int32_t viewY_ = 0;

private:
    ResourceModule* resources_ = nullptr;
    FrameRate frameRate_;
    uint32_t serial_ = 1;  // cached records have serials from 2 up
    std::map<ResourceKey, CachedImage*> cache_;
    CBlockPool pool_;
    bool poolMade_ = false;
};

class PaintModuleGDI : public PaintModule {
public:
    PaintModuleGDI() = default;

    int Load() override;
    int Unload() override;
    void Resize(int32_t width, int32_t height) override;
    void RenderFrame(RenderBatch* batch) override;
    void DrawObject(const RenderItem& item, CMavPic* picture) override;
    int LoadImage(const ResourceKey& key) override;
    void DrawImageRect(const PictureInfo& info, int32_t x, int32_t y, int32_t width, int32_t height,
                       double angle) override;
    uint32_t Clear(uint32_t colour) override;
    void GetSurface(RasterSurface& out) override;
    void CopyImageRecord(ImageRecord& destination, const ImageRecord& source) override;
    void FreeImageRecord(ImageRecord* record) override;

    virtual void DrawImage(const RenderItem& item, CMavPic* picture);
    void Present() override;
    // Shows the rectangles of the finished frame.
    virtual void FlushBitmap(const RasterRect* rects, int32_t count);

    // The draw parameters of an item, centred on the view.
    DrawParams& BuildDrawParams(DrawParams& out, const RenderItem& item) const;
    FrameBuffers& Buffers() { return buffers_; }

private:
    FrameBuffers buffers_;
    // The frame's dirty rectangles, overlapping none; items are drawn only
    // inside them while a batch is composed.
    std::vector<RasterRect> areas_;
    DisjointCover cover_;
    bool composing_ = false;
    std::vector<plat::DisplayRect> shown_;  // the rectangles handed to the display
};

}  // namespace Lumarex
