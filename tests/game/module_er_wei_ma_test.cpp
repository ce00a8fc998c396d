/*
 * Checks the notice popup that shows a QR code, and the helpers that encode a text and turn it
 * into a bitmap. A notice is laid out as raw record bytes, handed to the module's handler and
 * followed by one rendered frame; after that the tests read the module's objects, click its
 * buttons or look at screen pixels. The picture is judged against a matrix made directly with
 * libqrencode, by decoding the engine's copy back into modules. Opened pages are collected in a
 * list instead of reaching a browser. The tests lean on the module keeping its popup and entry
 * button from one notice to the next.
 */
#include "game/ModuleErWeiMa.h"

#include <gtest/gtest.h>
#include <qrencode.h>

#include <cstring>
#include <string>
#include <vector>

#include "BoardsFixture.h"
#include "comm/LittleEndian.h"
#include "engine/PaintModule.h"
#include "game/QRImage.h"

namespace {

using namespace Lumarex;
using namespace boards_fixture;

// The values of one notice before they are laid out as bytes. The defaults ask for a site button
// and a shown code, without a link.
struct Notice {
    int32_t siteButton = 1;
    int32_t show = 1;
    std::string text;
    int32_t linkFlag = 0;
    std::string link;
    bool fullText = false;  // the text field filled without its zero
    bool fullLink = false;
};

// Takes the arguments in the order of the fields, so a test can stop after the last value it cares
// about. The two full flags come last because they replace the strings given before them.
Notice N(int32_t siteButton, int32_t show, std::string text, int32_t linkFlag = 0,
         std::string link = "", bool fullText = false, bool fullLink = false) {
    return Notice{siteButton, show, std::move(text), linkFlag, std::move(link), fullText, fullLink};
}

// Writes each value at its own offset into a zeroed record, so a shorter string is ended by the
// zeros already there. Numbers go in as little-endian 32-bit values whatever the host's byte
// order.
std::vector<uint8_t> Record(const Notice& n) {
    std::vector<uint8_t> bytes(kQRNoticeSize, 0);
    WriteU32Le(bytes.data() + kQRSiteButtonOffset, uint32_t(n.siteButton));
    WriteU32Le(bytes.data() + kQRShowOffset, uint32_t(n.show));
    // At most 255 bytes are copied, so a longer test string is cut rather than running on into the
    // following field.
    std::memcpy(bytes.data() + kQRTextOffset, n.text.data(), std::min<size_t>(n.text.size(), 255));
    // Overwrites the field from end to end after the copy, so no zero is left in it to end the
    // text.
    if (n.fullText) {
        std::memset(bytes.data() + kQRTextOffset, 'q', kQRTextField);
    }
    WriteU32Le(bytes.data() + kQRLinkFlagOffset, uint32_t(n.linkFlag));
    std::memcpy(bytes.data() + kQRLinkOffset, n.link.data(), std::min<size_t>(n.link.size(), 255));
    if (n.fullLink) {
        std::memset(bytes.data() + kQRLinkOffset, 'h', kQRTextField);
    }
    return bytes;
}

// libqrencode's own matrix of the text, as the popup asks for it.
std::vector<uint8_t> ReferenceModules(const std::string& text, int32_t& width) {
    // Version 0 lets the library pick the smallest symbol that fits, and the last argument keeps
    // upper and lower case apart. Level and mode decide the matrix too, so the comparison holds
    // only while the module encodes with the same settings.
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    EXPECT_NE(code, nullptr);
    if (code == nullptr) {
        width = 0;
        return {};
    }
    width = code->width;
    std::vector<uint8_t> dark(size_t(width) * size_t(width));
    for (size_t i = 0; i < dark.size(); ++i) {
        // In libqrencode's module bytes bit 0 is the colour, 1 for dark; the higher bits tell the
        // module's role and must be masked off before comparing.
        dark[i] = code->data[i] & 1;
    }
    // The matrix bytes belong to the code object, so they are copied out before it is freed.
    QRcode_free(code);
    return dark;
}

// Holds the module under test and the pages it asked to open. A test sends notices and clicks
// through the helpers here, then compares the module's state.
class QRPopupTest : public BoardsTest {
protected:
    // The base set-up has to run first, since the module is added to the engine it prepares. The
    // client area is fixed at 1000 px wide, which the expected positions are counted from, and the
    // opener records the address and reports success.
    void SetUp() override {
        BoardsTest::SetUp();
        module = Add<CModuleErWeiMa>();
        module->SetClientRectSource([] { return RasterRect{0, 0, 1000, kHeight}; });
        module->SetPageOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // Renders a frame after the notice, so the clicks and pixel reads that follow meet the updated
    // scene.
    void Send(const Notice& n) {
        const std::vector<uint8_t> bytes = Record(n);
        module->OnQRCode(bytes.data(), bytes.size());
        engine.Render();
    }
    // On a null button the assertion leaves only this helper; the calling test goes on and is
    // still marked as failed.
    void Click(CQoStandButton* button) {
        ASSERT_NE(button, nullptr);
        ClickAt(button->GetX(), button->GetY());
    }
    // The modules read back from the decoded picture: the centre pixel of
    // each 8 x 8 block, dark when black.
    std::vector<uint8_t> ModulesOfPicture(int32_t& width) {
        PictureInfo info;
        engine.Paint().GetImageInfo(info, kQRImagePicture, 0);
        width = 0;
        // Without a picture the width stays 0 and the result is empty, so the caller's comparison
        // with the reference fails as well instead of reading through a null record.
        if (info.record == nullptr) {
            ADD_FAILURE() << "no QR picture";
            return {};
        }
        const ImageRecord& r = *info.record;
        EXPECT_EQ(r.width, r.height);
        EXPECT_EQ(r.width % kQRModulePixels, 0);
        width = r.width / kQRModulePixels;
        std::vector<uint8_t> dark(size_t(width) * size_t(width));
        for (int32_t row = 0; row < width; ++row) {
            for (int32_t col = 0; col < width; ++col) {
                // Every pixel of the block agrees with its centre.
                const auto at = [&](int32_t x, int32_t y) {
                    // Pixels are four bytes each, row after row. The casts make the offset a
                    // size_t before it is multiplied.
                    return r.pixels + (size_t(y) * r.width + size_t(x)) * 4;
                };
                // Four pixels into the block each way: the module in row 2, column 3 is sampled at
                // x 28, y 20.
                const uint8_t* centre = at(col * 8 + 4, row * 8 + 4);
                for (int32_t y = 0; y < 8; ++y) {
                    for (int32_t x = 0; x < 8; ++x) {
                        const uint8_t* p = at(col * 8 + x, row * 8 + y);
                        // Compares the three colour bytes and leaves the fourth out.
                        EXPECT_TRUE(p[0] == centre[0] && p[1] == centre[1] && p[2] == centre[2])
                            << row << "," << col;
                    }
                }
                EXPECT_TRUE(centre[0] == 0 || centre[0] == 0xFF);
                dark[size_t(row) * size_t(width) + size_t(col)] = centre[0] == 0 ? 1 : 0;
            }
        }
        return dark;
    }

    CModuleErWeiMa* module = nullptr;
    std::vector<std::string> opened;
};

TEST(QRImage, TwentyFiveModulesMakeA200PixelBitmap) {
    // 20 bytes need version 2 at level L: 25 modules a side.
    const std::optional<QRMatrix> matrix = EncodeQRText("https://example.com/");
    ASSERT_TRUE(matrix.has_value());
    // A QR symbol of version v has 17 + 4v modules a side, so version 2 gives 25.
    EXPECT_EQ(matrix->width, 25);
    const std::vector<uint8_t> bmp = MakeQRBitmap(*matrix);
    // Eight pixels a module make 200 a side. A row takes 200 x 3 = 600 bytes, already a multiple
    // of four and so without padding; 200 rows and the 54 header bytes make 120054.
    ASSERT_EQ(bmp.size(), 120054u);
    EXPECT_EQ(ReadU16Le(bmp.data()), 0x4D42);
    EXPECT_EQ(ReadU32Le(bmp.data() + 2), 120054u);
    EXPECT_EQ(ReadU32Le(bmp.data() + 10), 54u);
    EXPECT_EQ(ReadU32Le(bmp.data() + 14), 40u);
    EXPECT_EQ(ReadI32Le(bmp.data() + 18), 200);
    // A negative height stores the rows from the top down, which is why the first pixel byte, at
    // 54, belongs to the top-left module.
    EXPECT_EQ(ReadI32Le(bmp.data() + 22), -200);
    EXPECT_EQ(ReadU16Le(bmp.data() + 26), 1);
    EXPECT_EQ(ReadU16Le(bmp.data() + 28), 24);
    EXPECT_EQ(ReadU32Le(bmp.data() + 30), 0u);
    // The top-left module is the finder pattern's dark corner.
    EXPECT_EQ(bmp[54], 0);
    EXPECT_FALSE(EncodeQRText("").has_value());
    EXPECT_FALSE(EncodeQRText(std::string(4000, 'x')).has_value());  // beyond version 40
}

TEST_F(QRPopupTest, ThePictureReadsBackModuleByModuleAsLibqrencodeEncodedIt) {
    const std::string text = "https://m.example.com/digpit?room=301&table=7";
    Send(N(1, 1, text));
    ASSERT_NE(module->GetEntryButton(), nullptr);
    EXPECT_EQ(module->GetName(), std::string("module_erweima"));
    EXPECT_EQ(module->GetEntryButton()->GetX(), 1000 - 35);
    EXPECT_EQ(module->GetEntryButton()->GetY(), 130);
    PlaneObject* popup = module->GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(popup->GetWidth(), 190);
    // The entry button stands at 965, 130, so the popup comes to 850, 270 and the picture, 44
    // higher, to 850, 226.
    EXPECT_EQ(popup->GetX(), 1000 - 35 - 115);
    EXPECT_EQ(popup->GetY(), 130 + 140);
    int32_t width = 0;
    int32_t shownWidth = 0;
    const std::vector<uint8_t> reference = ReferenceModules(text, width);
    const std::vector<uint8_t> shown = ModulesOfPicture(shownWidth);
    EXPECT_EQ(shownWidth, width);
    EXPECT_EQ(shown, reference);
    BITObject* picture = module->GetQRPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 112);
    EXPECT_EQ(picture->GetHeight(), 112);
    EXPECT_EQ(picture->GetX(), popup->GetX());
    EXPECT_EQ(picture->GetY(), popup->GetY() - 44);
    // The entry button opens the popup with its code; the close button shuts it.
    Click(module->GetEntryButton());
    EXPECT_TRUE(popup->IsShown());
    EXPECT_TRUE(picture->IsShown());
    // On the screen: the code's top-left finder corner is dark, its quiet
    // zone... the picture is drawn at 112 px over the popup.
    const double scale = 112.0 / (8.0 * width);
    const int32_t left = int32_t(picture->GetLeft());
    const int32_t top = int32_t(picture->GetTop());
    // The text's 45 bytes give 29 modules, or 232 px drawn at 112. The scale is about 0.48, so the
    // probe lands one pixel in from the corner, inside the first module. The limit of 0x40 accepts
    // a dark shade that is not pure black.
    EXPECT_LT(ShownAt(left + int32_t(scale * 4), top + int32_t(scale * 4)) & 0xFF, 0x40);
    Click(module->GetCloseButton());
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(picture->IsShown());
}

TEST_F(QRPopupTest, ASecondCodeReusesThePopupAndReplacesThePicture) {
    Send(N(1, 1, "first code"));
    PlaneObject* popup = module->GetPopup();
    CQoStandButton* entry = module->GetEntryButton();
    Click(entry);
    ASSERT_TRUE(popup->IsShown());
    const std::string second = "https://example.org/a-second-and-longer-code/0123456789";
    // The new code also changes the picture's size: 10 bytes fit 21 modules, or 168 px, while
    // these 55 need 33, or 264 px.
    Send(N(0, 1, second));
    EXPECT_EQ(module->GetPopup(), popup);
    EXPECT_EQ(module->GetEntryButton(), entry);
    EXPECT_TRUE(popup->IsShown());  // an open popup shows the new code at once
    // The picture is asked for again after the second notice, because the object from the first
    // one has been replaced.
    ASSERT_NE(module->GetQRPicture(), nullptr);
    EXPECT_TRUE(module->GetQRPicture()->IsShown());
    int32_t width = 0;
    int32_t shownWidth = 0;
    const std::vector<uint8_t> reference = ReferenceModules(second, width);
    EXPECT_EQ(ModulesOfPicture(shownWidth), reference);
    EXPECT_EQ(shownWidth, width);
    // This code has no site button.
    ASSERT_NE(module->GetSiteButton(), nullptr);
    // The site button still exists as an object; without the flag it is taken out of the popup's
    // children and hidden.
    EXPECT_FALSE(popup->HasChild(module->GetSiteButton()->GetId()));
    EXPECT_FALSE(module->GetSiteButton()->IsShown());
    // Only one picture object is left in the popup.
    size_t pictures = 0;
    for (size_t i = 0; i < popup->ChildCount(); ++i) {
        pictures += popup->ChildAt(i)->GetType() == kTypeBITObject;
    }
    EXPECT_EQ(pictures, 1u);
}

TEST_F(QRPopupTest, TheSiteLinkOpensOnlyAsAWebPage) {
    struct Case {
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"https://www.example.com/app", true}, {"http://example.com", true},
        {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
        {"-oProxyCommand=x", false},           {"example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        opened.clear();
        Send(N(1, 1, "code", 1, c.link));
        // The link is stored as sent, even when it will be refused. The choice is made at the
        // click, where http and https addresses reach the opener and the others leave the list
        // empty.
        EXPECT_EQ(module->GetSiteLink(), c.link);
        Click(module->GetEntryButton());
        ASSERT_TRUE(module->GetPopup()->IsShown());
        Click(module->GetSiteButton());
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        // Closing here lets the next case start from a hidden popup.
        Click(module->GetCloseButton());
    }
}

TEST_F(QRPopupTest, BoundedTextsAndTheLinkOnlyNotice) {
    Send(N(1, 1, "code", 1, "https://example.com/one"));
    // Show flag 0 with the link flag: only the link changes.
    PlaneObject* popup = module->GetPopup();
    BITObject* picture = module->GetQRPicture();
    Send(N(1, 0, "ignored", 1, "https://example.com/two"));
    EXPECT_EQ(module->GetSiteLink(), "https://example.com/two");
    EXPECT_EQ(module->GetPopup(), popup);
    EXPECT_EQ(module->GetQRPicture(), picture);
    // A link filling its whole field without its end is not taken.
    Send(N(1, 0, "", 1, "", false, true));
    EXPECT_EQ(module->GetSiteLink(), "https://example.com/two");
    // A text without its end gives no picture; the popup stays.
    Send(N(1, 1, "", 0, "", true));
    EXPECT_EQ(module->GetPopup(), popup);
    EXPECT_EQ(module->GetQRPicture(), nullptr);
    // A short record is dropped whole.
    std::vector<uint8_t> bytes = Record(N(1, 1, "short", 1, "https://example.com/three"));
    // One byte short is enough for refusal: neither the new link nor the new text is taken, so the
    // picture stays absent from the step before.
    module->OnQRCode(bytes.data(), bytes.size() - 1);
    EXPECT_EQ(module->GetSiteLink(), "https://example.com/two");
    EXPECT_EQ(module->GetQRPicture(), nullptr);
    // Every event is the module's own.
    GameEvent other = MakeGameEvent(module->GetId(), LUMAREX_EVENT_HIDE);
    EXPECT_EQ(module->OnEvent(&other), 1);
}

TEST_F(QRPopupTest, LayoutFollowsTheClientRectangle) {
    module->Layout();  // nothing yet
    EXPECT_EQ(module->GetEntryButton(), nullptr);
    Send(N(0, 1, "code"));
    // The source is replaced after the objects exist, so the new places come from the Layout call:
    // entry at 765, 170 and popup at 650, 310.
    module->SetClientRectSource([] { return RasterRect{0, 40, 800, 600}; });
    module->Layout();
    EXPECT_EQ(module->GetEntryButton()->GetX(), 800 - 35);
    EXPECT_EQ(module->GetEntryButton()->GetY(), 40 + 130);
    EXPECT_EQ(module->GetPopup()->GetX(), 800 - 35 - 115);
    EXPECT_EQ(module->GetPopup()->GetY(), 40 + 130 + 140);
    EXPECT_FALSE(module->GetPopup()->HasChild(module->GetSiteButton()->GetId()));
}

}  // namespace
