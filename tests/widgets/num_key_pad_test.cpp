// The protection-password key pad: its number, the shuffle of its digits,
// typing through its keys, the limits, and what its receivers are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "widgets/NoticeBoxFixtures.h"
#include "widgets/NumKeyPad.h"
#include "widgets/PasswordNumber.h"
#include "widgets/QoTimerDlg.h"

using namespace widget_fixtures;

namespace {

// A pad whose shuffle seed the test sets; its boards are recorded.
class TestPad : public CNumKeyPad {
public:
    uint32_t seed = 7;
    std::vector<std::string> notices;

protected:
    uint32_t ShuffleSeed() override { return seed; }
    // Recorded only: a board would lie over the keys the test presses.
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
};

class NumKeyPadTest : public NoticeBoxTest {
protected:
    NumKeyPadTest() {
        AddPicture("系统通知框_按钮", 80, 30, {0x30A030, 0x30B030, 0x30C030, 0x808080});
        AddPicture("InputBoxBkg", 160, 24, {0xF0F0F0});
        pad = Add<TestPad>();
        pad->Open(123456);
        pad->MoveTo(200, 150);
        pad->Update();
    }
    // Types `digits` by clicking the keys that show them.
    void Type(const std::string& digits) {
        for (char c : digits) {
            const auto& shown = pad->GetDigits();
            const auto at = std::find(shown.begin(), shown.end(), c - '0');
            ASSERT_NE(at, shown.end());
            ClickOn(pad->GetKey(int32_t(at - shown.begin())));
        }
    }
    // Shown as its owner shows it: the digits shuffle, then the update.
    void ShowPad() {
        pad->Show();
        pad->Update();
    }
    // A receiver by the name the pad delivers to.
    Recorder* Receiver(const char* name) {
        auto* receiver = Add<Recorder>();
        receiver->SetName(name);
        return receiver;
    }

    TestPad* pad = nullptr;
};

}  // namespace

TEST(PasswordNumber, GroupsFromTheStartAndAddsBothPartsOfTheServerValue) {
    const struct {
        const char* typed;
        int32_t serverValue;
        int32_t number;
    } cases[] = {
        {"12345678", 0, 1234 + 5678},                          // two groups of 4
        {"123456789", 0, 1234 + 5678 + 9},                     // 4, 4, 1
        {"123456789012", 0, 1234 + 5678 + 9012},               // three of 4
        {"1234567890123456", 0, 1234 + 5678 + 9012 + 3456},    // four of 4
        {"1234567890123", 0, 1234 + 5678 + 9012 + 3},          // 4, 4, 4, 1
        {"0000000012340000", 0, 1234},                         // leading zeros
        {"12345678", 123456, 1234 + 5678 + 3456 + 12},         // value mod and div
        {"12345678", -123456, 1234 + 5678 - 3456 - 12},        // toward zero
        {"99999999", INT32_MAX, 9999 + 9999 + 3647 + 214748},  // no overflow here
        {"9999999999999999", INT32_MIN, 4 * 9999 - 3648 - 214748},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PasswordNumber(c.typed, c.serverValue), c.number) << c.typed;
    }
}

TEST_F(NumKeyPadTest, OpensWithItsNameTitleTwelveKeysAndAnEmptyDisplay) {
    EXPECT_STREQ(pad->GetName(), "NumKeyPadDlg");
    EXPECT_EQ(pad->GetTitle(), "请输入保护密码");
    EXPECT_EQ(pad->GetServerValue(), 123456);
    EXPECT_EQ(pad->GetContentRect().Width(), 190);
    EXPECT_EQ(pad->GetContentRect().Height(), 180);
    for (int32_t place = 0; place < kKeyPadPlaces; ++place) {
        ASSERT_NE(pad->GetKey(place), nullptr) << place;
        EXPECT_EQ(pad->GetKey(place)->GetWidth(), 34);
        EXPECT_EQ(pad->GetKey(place)->GetHeight(), 30);
    }
    // Three rows of four, 44 apart across and 41 down.
    EXPECT_EQ(pad->GetKey(1)->GetX() - pad->GetKey(0)->GetX(), 44);
    EXPECT_EQ(pad->GetKey(4)->GetY() - pad->GetKey(0)->GetY(), 41);
    EXPECT_EQ(pad->GetKey(11)->GetY() - pad->GetKey(0)->GetY(), 82);
    ASSERT_NE(pad->GetDisplay(), nullptr);
    EXPECT_EQ(pad->GetTypedLength(), 0u);
}

TEST_F(NumKeyPadTest, EveryShowingShufflesFromTheArrangementBefore) {
    std::array<int32_t, 10> before = pad->GetDigits();
    ShowPad();
    const std::array<int32_t, 10> first = pad->GetDigits();
    EXPECT_NE(first, before);
    std::set<int32_t> distinct(first.begin(), first.end());
    EXPECT_EQ(distinct.size(), 10u);  // ten different digits on the keys

    // The same seed (two showings in one second) draws the same swaps, each
    // applied to what the showing before left.
    std::array<int32_t, 10> expected = first;
    std::mt19937 random(pad->seed);
    for (size_t i = 0; i < expected.size(); ++i) {
        std::swap(expected[i], expected[random() % expected.size()]);
    }
    pad->Hide();
    ShowPad();
    EXPECT_EQ(pad->GetDigits(), expected);
}

TEST_F(NumKeyPadTest, TypesThroughTheShuffledKeysAndHandsOnlyTheNumberOn) {
    Recorder* take = Receiver("TakeDepositDlg");
    pad->seed = 99;
    ShowPad();
    Type("1234567");
    EXPECT_EQ(pad->GetTypedLength(), 7u);
    ClickOn(pad->GetKey(kKeyPadConfirm));
    // Seven digits are too few: the board says so and the pad stays open.
    ASSERT_EQ(pad->notices.size(), 1u);
    EXPECT_EQ(pad->notices[0], "保护密码至少要有8位,不能超过16位。");
    EXPECT_TRUE(pad->IsShown());
    EXPECT_EQ(take->Count(SAFEBOX_CMD_PASSWORD_READY), 0u);

    Type("89");
    ClickOn(pad->GetKey(kKeyPadBackspace));
    EXPECT_EQ(pad->GetTypedLength(), 8u);
    ClickOn(pad->GetKey(kKeyPadConfirm));
    EXPECT_EQ(pad->GetPasswordNumber(), 1234 + 5678 + 3456 + 12);
    EXPECT_EQ(take->Count(SAFEBOX_CMD_PASSWORD_READY), 1u);
    EXPECT_FALSE(pad->IsShown());
    EXPECT_EQ(pad->GetTypedLength(), 0u);  // wiped once the number is made
}

TEST_F(NumKeyPadTest, SixteenDigitsAtMostAndBackspaceOnNothingDoesNothing) {
    ShowPad();
    ClickOn(pad->GetKey(kKeyPadBackspace));
    EXPECT_EQ(pad->GetTypedLength(), 0u);
    for (int i = 0; i < 17; ++i) {
        pad->PressDigit(i % 10);
    }
    EXPECT_EQ(pad->GetTypedLength(), 16u);
    pad->PressDigit(10);  // no digit place
    pad->PressDigit(-1);
    EXPECT_EQ(pad->GetTypedLength(), 16u);
}

TEST_F(NumKeyPadTest, TheInputBarModeTellsTheInputBarAndAMissingReceiverIsNoFault) {
    // Eight presses of the first key, whatever digit it shows now.
    const auto typeEight = [&] {
        ShowPad();
        const std::string typed(8, char('0' + pad->GetDigits()[0]));
        for (int i = 0; i < 8; ++i) {
            pad->PressDigit(0);
        }
        return PasswordNumber(typed, pad->GetServerValue());
    };
    pad->SetMode(kKeyPadForInputBar);
    int32_t number = typeEight();
    pad->Confirm();  // no object named "InputBar" yet: the number is kept
    EXPECT_FALSE(pad->IsShown());
    EXPECT_EQ(pad->GetPasswordNumber(), number);

    Recorder* bar = Receiver("InputBar");
    Recorder* take = Receiver("TakeDepositDlg");
    number = typeEight();
    pad->Confirm();
    EXPECT_EQ(bar->Count(SAFEBOX_CMD_INPUTBAR_PASSWORD), 1u);
    EXPECT_EQ(take->Count(SAFEBOX_CMD_PASSWORD_READY), 0u);
    EXPECT_EQ(pad->GetPasswordNumber(), number);

    pad->SetMode(5);  // no receiver for another mode
    typeEight();
    pad->Confirm();
    EXPECT_EQ(bar->Count(SAFEBOX_CMD_INPUTBAR_PASSWORD), 1u);
    EXPECT_EQ(take->Count(SAFEBOX_CMD_PASSWORD_READY), 0u);
    EXPECT_FALSE(pad->IsShown());
}

TEST_F(NumKeyPadTest, ClosingWipesTheTyping) {
    ShowPad();
    pad->PressDigit(3);
    pad->PressDigit(4);
    EXPECT_EQ(pad->GetTypedLength(), 2u);
    ClickOn(pad->GetKey(kKeyPadBackspace));
    EXPECT_EQ(pad->GetTypedLength(), 1u);
    ClickOn(pad->GetKey(kKeyPadBackspace));
    EXPECT_EQ(pad->GetTypedLength(), 0u);
    pad->PressDigit(5);
    pad->Close();
    EXPECT_EQ(pad->GetTypedLength(), 0u);
    EXPECT_FALSE(pad->IsShown());
}
