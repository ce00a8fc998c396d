// The QR popup: the server's QR code (notification 211920) behind an entry
// button at the table's right side, in a small popup with a close button
// and, when the server asks for it, a button that opens its site in the
// browser. One popup serves every code: a later code replaces the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/BITObject.h"
#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "engine/RasterSurface.h"
#include "widgets/QoStandButton.h"

// The body of notification 211920.
inline constexpr size_t kQRNoticeSize = 524;
inline constexpr size_t kQRSiteButtonOffset = 0;
inline constexpr size_t kQRShowOffset = 4;
inline constexpr size_t kQRTextOffset = 8;
inline constexpr size_t kQRLinkFlagOffset = 264;
inline constexpr size_t kQRLinkOffset = 268;
inline constexpr size_t kQRTextField = 256;

namespace Lumarex {

enum : uint32_t {
    ERWEIMA_CMD_TOGGLE = 80000110,  // the entry button
    ERWEIMA_CMD_CLOSE = 80000111,
    ERWEIMA_CMD_SITE = 80000112,
};

inline constexpr const char* kQRImageResource = "QRCode_Image.bmp";
inline constexpr const char* kQRImagePicture = "QRCode_Image";

class CModuleErWeiMa : public CLumarexGui {
public:
    CModuleErWeiMa() = default;

    // Names the module "module_erweima", by which the scene's notification
    // hook finds it.
    int OnAdded() override;
    // Every event is the module's own: none goes to the base.
    int OnEvent(GameEvent* event) override;

    // The notification's body; a record shorter than 524 bytes is dropped.
    void OnQRCode(const uint8_t* data, size_t length);
    // Re-places the entry button and the popup (the scene's every layout).
    virtual void Layout();
    // The picture of the text under "QRCode_Image.bmp"; false when the text
    // cannot be encoded (the popup then shows no code).
    bool MakeQRImage(const std::string& text);
    CQoStandButton* CreateButton(const char* picture, uint32_t code, double depth);
    void TogglePopup();

    // Where the table is: the main game's client rectangle. Without a source
    // the object named "MainGame" is asked, else the screen.
    void SetClientRectSource(std::function<RasterRect()> source) {
        rectSource_ = std::move(source);
    }
    // Opens a checked http or https link; without one the application's
    // OpenWebPage (signed, on its worker thread).
    void SetPageOpener(std::function<bool(const std::string&)> opener) {
        opener_ = std::move(opener);
    }

    CQoStandButton* GetEntryButton() const { return entry_; }
    CQoStandButton* GetCloseButton() const { return close_; }
    CQoStandButton* GetSiteButton() const { return site_; }
    PlaneObject* GetPopup() const { return popup_; }
    BITObject* GetQRPicture() const { return picture_; }
    const std::string& GetSiteLink() const { return link_; }

private:
    RasterRect ClientRect();
    void BuildPopup();
    void OpenSite();

    CQoStandButton* entry_ = nullptr;
    PlaneObject* popup_ = nullptr;
    BITObject* picture_ = nullptr;
    CQoStandButton* close_ = nullptr;
    CQoStandButton* site_ = nullptr;
    std::string link_;
    std::function<RasterRect()> rectSource_;
    std::function<bool(const std::string&)> opener_;
};

}  // namespace Lumarex
