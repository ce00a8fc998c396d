/*
 * Holds the list of what the skin consists of: a row for each picture with its pack, name,
 * painter, size and frame count, and a row for each sound with its pack, name, kind and pitch.
 * Most rows are written out in constant arrays; chat faces and spoken words are generated from
 * short lists. The two Build functions join both sorts into one vector, and PictureTable and
 * SoundTable keep that vector from their first call on. Nothing is painted here: a row only
 * carries the painter that is to be called with it.
 */
#include "tools/skingen/SkinTable.h"

#include "tools/skingen/Painters.h"

namespace skingen {

// Gives the relative path of a pack, with Windows separators. The returned strings are literals,
// so callers may keep the pointer. A new Pack value needs a case here, and leaving out a default
// lets compilers warn when one is missing.
const char* PackPath(Pack pack) {
    switch (pack) {
        case Pack::Frame:
            return "skins\\frame.qor";
        case Pack::Common:
            return "skins\\common.qor";
        case Pack::ChatBox:
            return "skins\\聊天框资源包.qor";
        case Pack::Face:
            return "skins\\qoface_pomo.qor";
        case Pack::Faces:
            return "skins\\qofaces_pomo.qor";
        case Pack::FemaleSound:
            return "skins\\FemaleSound.qor";
        case Pack::MaleSound:
            return "skins\\MaleSound.qor";
        case Pack::Large:
            return "skins\\大分辨率对应.qor";
    }
    // Reached only for a number that is none of the listed packs. Callers get an empty path, not a
    // null pointer, so they can test its first character or build a string from it.
    return "";
}

namespace {

// Accents of buttons and glyphs (0xRRGGBB).
constexpr uint32_t kOrange = 0xE08A1E, kGreen = 0x3E9A5A, kBlue = 0x3A7BD5, kRed = 0xC8343A,
                   kPurple = 0x8A4FC8, kSlate = 0x6F8580, kGold = 0xE9C46A, kWhite = 0xF4F4F4,
                   kCyan = 0x7FD4FF, kClockRed = 0xFF6A4A;

// Twelve characters, matching the 12 frames given in each PaintDigits row. The plus is at position
// 10 and the minus at 11, after the digits at their own values. Adding a character here means
// changing the frame count in all those rows.
constexpr const char* kDigits = "0123456789+-";

using P = PictureSpec;
// Short forms that keep a row on one line. A row reads pack, name, painter, width, height, frames,
// text, colour; the size is that of a single frame. Text and colour mean what the painter makes of
// them: a caption and an accent for PaintButton, but a direction for PaintArrowButton, where 0 to
// 3 stand for up, down, left and right, and a symbol number for PaintReplayButton. In PaintWord
// rows the frame count equals the number of characters in the text, not its bytes. Fields left off
// at the end take the defaults of PictureSpec.
constexpr Pack F = Pack::Frame, C = Pack::Common, X = Pack::ChatBox, L = Pack::Large;

// The window frame, its caption buttons and the table under the scene.
const P kFrameRows[] = {
    {F, "Frame_Top", PaintFrameBar, 64, 30, 1, "", 0},
    {F, "Frame_Bottom", PaintFrameBar, 64, 4, 1, "", 1},
    {F, "Frame_Left", PaintFrameBar, 4, 64, 1, "", 2},
    {F, "Frame_Right", PaintFrameBar, 4, 64, 1, "", 3},
    {F, "FramePatternLeft", PaintFrameOrnament, 240, 30, 1, "", 0},
    {F, "FramePatternRight", PaintFrameOrnament, 240, 30, 1, "", 1},
    {F, "FramePatternMiddle", PaintFrameOrnament, 160, 30, 1, "", 2},
    {F, "GameIcon", PaintGameIcon, 20, 20, 1},
    {F, "btnFrameClose", PaintButton, 30, 22, 4, "×", kRed},
    {F, "btnFrameFit", PaintButton, 30, 22, 4, "□", kSlate},
    {F, "btnFrameMax", PaintButton, 30, 22, 4, "■", kSlate},
    {F, "btnFrameMin", PaintButton, 30, 22, 4, "－", kSlate},
    {F, "btnSet2", PaintButton, 52, 22, 4, "设置", kGreen},
    {F, "btnHelp2", PaintButton, 52, 22, 4, "帮助", kGreen},
    {F, "btnShop2", PaintButton, 52, 22, 4, "商城", kOrange},
    {F, "左右分隔条_bg", PaintSplitter, 8, 100, 1},
    {F, "箭头右", PaintArrowButton, 8, 60, 2, "", 3},
    {F, "箭头左", PaintArrowButton, 8, 60, 2, "", 2},
    {F, "TablePatten", PaintFelt, 256, 256, 1},
    {F, "TableHalo", PaintTableHalo, 512, 512, 1},
    {F, "TableCornerLT", PaintTableCorner, 220, 220, 1, "", 0},
    {F, "TableCornerRT", PaintTableCorner, 220, 220, 1, "", 1},
    {F, "TableCornerLB", PaintTableCorner, 220, 220, 1, "", 2},
    {F, "TableCornerRB", PaintTableCorner, 220, 220, 1, "", 3},
    {F, "bit_SystemBar", PaintColumnSlices, 260, 24, 3, "", 0x173C24},
};

// Widgets: scroll bars, the safe box.
const P kWidgetRows[] = {
    {C, "ScrollBar_VertBack", PaintScrollTrack, 14, 100, 1, "", 0},
    {C, "ScrollBar_VertBtn", PaintScrollThumb, 14, 40, 3, "", 0},
    {C, "ScrollBar_VertPattern", PaintScrollGrip, 10, 10, 1, "", 0},
    {C, "ScrollBar_VertUpBtn", PaintArrowButton, 14, 14, 4, "", 0},
    {C, "ScrollBar_VertDownBtn", PaintArrowButton, 14, 14, 4, "", 1},
    {C, "ScrollBar_HorzBack", PaintScrollTrack, 100, 14, 1, "", 1},
    {C, "ScrollBar_HorzBtn", PaintScrollThumb, 40, 14, 3, "", 1},
    {C, "ScrollBar_HorzPattern", PaintScrollGrip, 10, 10, 1, "", 1},
    {C, "ScrollBar_HorzLeftBtn", PaintArrowButton, 14, 14, 4, "", 2},
    {C, "ScrollBar_HorzRightBtn", PaintArrowButton, 14, 14, 4, "", 3},
    {C, "查看成绩", PaintButton, 96, 32, 4, "查看成绩", kBlue},
    {C, "退出", PaintButton, 96, 32, 4, "退出", kSlate},
    {C, "保险箱广告", PaintBanner, 340, 60, 1, "保 险 箱", 0x2D6A43},
    {C, "保险箱框线", PaintAmountFrame, 356, 60, 1},
    {C, "保险箱按钮", PaintBlankButton, 100, 30, 4, "", kOrange},
};

// The notice and ask boxes: templates, buttons, the head picture's plate.
const P kNoticeBoxRows[] = {
    {C, "系统信息框模板", PaintNoticeTemplate, 240, 150, 2, "", 0},
    {C, "系统通知框模板", PaintNoticeTemplate, 240, 150, 2, "", 1},
    {C, "系统信息框_确定", PaintButton, 80, 30, 4, "确定", kGreen},
    {C, "系统信息框_取消", PaintButton, 80, 30, 4, "取消", kSlate},
    {C, "系统信息框_关闭", PaintCloseButton, 20, 20, 4},
    {C, "系统通知框_按钮", PaintBlankButton, 80, 30, 4, "", kGreen},
    {C, "系统通知框_头像背景", PaintHeadPlate, 42, 42, 1},
    {C, "同意", PaintButton, 76, 28, 4, "同意", kGreen},
    {C, "拒绝", PaintButton, 76, 28, 4, "拒绝", kRed},
};

// The frame's boards, the user card, the match screens and the replay player.
const P kFrameBoardRows[] = {
    {C, "bit_systemboard", PaintPanel, 340, 220, 1, "系统提示"},
    {C, "bit_SureQuit", PaintLabel, 290, 40, 1, "确定要退出比赛吗？", kWhite},
    {C, "btn_gameset_ok", PaintButton, 64, 28, 4, "确定", kGreen},
    {C, "btn_gameset_cancel", PaintButton, 64, 28, 4, "取消", kSlate},
    {C, "bit_playerdetail", PaintPanel, 300, 300, 1},
    {C, "btn_redcrossEx", PaintButton, 28, 28, 4, "×", kRed},
    {C, "btn_buycharacter", PaintButton, 80, 28, 4, "购买形象", kOrange},
    {C, "btn_report_personal", PaintButton, 80, 28, 4, "举报", kSlate},
    {C, "animation_autoplaying", PaintPrompt, 300, 56, 8, "托管中，单击鼠标解除"},
    {C, "animation_WaitArrangeTable", PaintPrompt, 360, 60, 8, "正在分配座位，请稍候"},
    {C, "animation_MatchBegin", PaintBanner, 360, 90, 4, "比赛开始"},
    {C, "animation_MatchEnd", PaintBanner, 360, 90, 4, "比赛结束"},
    {C, "animation_NoSignUp", PaintBanner, 360, 90, 4, "您还没有报名"},
    {C, "btn_signup", PaintButton, 100, 40, 4, "报名", kOrange},
    {C, "btn_giveup", PaintButton, 100, 40, 4, "退赛", kSlate},
    {C, "word_waitmatchstart", PaintWord, 30, 42, 18, "比赛倒计时:天时分秒小报名费银两通宝"},
    {C, "digit_waitmatchstart", PaintDigits, 18, 42, 12, kDigits},
    {C, "word_washturn", PaintWord, 40, 42, 6, "定局淘汰第轮"},
    {C, "word_resttable", PaintWord, 26, 42, 11, "还有桌游戏中前名晋级，"},
    {C, "MatchResultDlg", PaintPanel, 400, 300, 1},
    {C, "digit_MatchRank", PaintDigits, 16, 30, 12, kDigits},
    {C, "char_第", PaintWord, 30, 30, 1, "第"},
    {C, "char_名", PaintWord, 30, 30, 1, "名"},
    {C, "btn_Award", PaintButton, 100, 36, 4, "领奖", kOrange},
    {C, "btn_ExChange", PaintButton, 100, 36, 4, "兑换", kBlue},
    {C, "bit_Washout", PaintBanner, 360, 90, 1, "您已被淘汰"},
    {C, "bit_SelfCancel", PaintBanner, 360, 90, 1, "您已退出报名"},
    {C, "bit_MatchEnd", PaintBanner, 360, 90, 1, "比赛已经结束"},
    {C, "bit_MatchLate", PaintBanner, 360, 90, 1, "比赛已开始，下次请早"},
    {C, "bit_SystemCancel", PaintBanner, 360, 90, 1, "比赛已取消"},
    {C, "bit_WaitSignUpCheck", PaintBanner, 360, 90, 1, "正在审核报名"},
    {C, "bit_SystemRejected", PaintBanner, 360, 90, 1, "报名未通过"},
    {C, "bit_MatchStarted", PaintBanner, 360, 90, 1, "比赛已经开始"},
};

// The card table: cards, seats, clock, texts and buttons of the card scene
// and of the dig-pit phases (black dig, bidding, doubling, play).
const P kTableRows[] = {
    {C, "bit_BkgPattern", PaintTableEmblem, 900, 520, 1},
    {C, "牌正面50x68", PaintCardFaces, 50, 68, 54},
    {C, "牌正面71x96", PaintCardFaces, 71, 96, 54},
    {C, "牌正面82x110", PaintCardFaces, 82, 110, 54},
    {C, "牌正面98x132", PaintCardFaces, 98, 132, 54},
    {C, "牌背面50x68", PaintCardBack, 50, 68, 1},
    {C, "牌背面71x96", PaintCardBack, 71, 96, 1},
    {C, "牌背面82x110", PaintCardBack, 82, 110, 1},
    {C, "牌背面98x132", PaintCardBack, 98, 132, 1},
    {C, "cardmark", PaintCardMark, 18, 18, 1, "底"},
    {C, "牌角", PaintCardBack, 24, 32, 1},
    {C, "PlayerBoardSmall", PaintNameplate, 208, 40, 3},
    {C, "Player_MatchScore", PaintBlankButton, 120, 20, 2, "", kBlue},
    {C, "digiti_Clock", PaintDigits, 16, 28, 12, kDigits, kClockRed},
    {C, "digit_Pen", PaintDigits, 14, 24, 12, kDigits},
    {C, "digit_Pen2", PaintDigits, 14, 24, 12, kDigits, kCyan},
    {C, "digit_restcard", PaintDigits, 9, 16, 12, kDigits, kWhite},
    {C, "word_zhang", PaintWord, 16, 16, 1, "张", kWhite},
    {C, "ScoreDigit", PaintDigits, 9, 16, 12, kDigits},
    {C, "ScoreUnite", PaintWord, 16, 16, 1, "分"},
    {C, "ScoreDigitMatch", PaintDigits, 9, 16, 12, kDigits, kCyan},
    {C, "ScoreUniteMatch", PaintWord, 16, 16, 1, "分", kCyan},
    {C, "digit_basescore", PaintDigits, 11, 20, 12, kDigits},
    {C, "str_分", PaintWord, 20, 20, 1, "分"},
    {C, "基础银_两", PaintWord, 20, 20, 1, "两"},
    {C, "倍数_倍", PaintWord, 20, 20, 1, "倍"},
    {C, "str_基础分", PaintLabel, 64, 22, 1, "基础分"},
    {C, "str_翻牌", PaintLabel, 64, 22, 1, "翻牌"},
    {C, "基础银", PaintLabel, 64, 22, 1, "基础银"},
    {C, "倍数", PaintLabel, 64, 22, 1, "倍数"},
    {C, "游戏信息框", PaintPanel, 250, 90, 1},
    {C, "比赛信息框", PaintPanel, 250, 110, 1},
    // The pass tip stands between the turn buttons and the hand: low enough
    // to touch neither.
    {C, "过牌提示", PaintPrompt, 300, 26, 12, "没有牌能大过上家"},
    {C, "waitsolo", PaintPrompt, 320, 56, 8, "等待其他玩家开始"},
    {C, "waitHeiWa", PaintPrompt, 320, 56, 8, "等待玩家黑挖"},
    {C, "底牌背景框_bg", PaintPanel, 250, 110, 1},
    {C, "slogan", PaintBanner, 200, 50, 1, "好运连连", 0x2D6A43},
    {C, "btn_StartGame", PaintButton, 110, 44, 4, "开始", kGreen},
    {C, "btnThrow", PaintButton, 74, 36, 4, "出牌", kOrange},
    {C, "btnPass", PaintButton, 74, 36, 4, "不出", kBlue},
    {C, "btnRemaind", PaintButton, 74, 36, 4, "提示", kGreen},
    {C, "btn_Sort1", PaintButton, 56, 26, 4, "单张", kSlate},
    {C, "btn_Sort2", PaintButton, 56, 26, 4, "对子", kSlate},
    {C, "btn_Sort3", PaintButton, 56, 26, 4, "三张", kSlate},
    {C, "btn_SortBomb", PaintButton, 56, 26, 4, "炸弹", kSlate},
    {C, "btn_SortBig", PaintButton, 56, 26, 4, "大小", kSlate},
    {C, "btn_SortSmall", PaintButton, 56, 26, 4, "小大", kSlate},
    {C, "btn_SortType", PaintButton, 56, 26, 4, "张数", kSlate},
    {C, "btn_AutoPlay", PaintButton, 49, 24, 4, "托管", kBlue},
    {C, "btn_CancelAutoPlay", PaintButton, 49, 24, 4, "取消", kRed},
    {C, "btn_CheckResult", PaintButton, 74, 30, 4, "成绩", kBlue},
    {C, "btn_AskCardView", PaintButton, 70, 28, 4, "看牌", kPurple},
    {C, "排序24_49", PaintButton, 49, 24, 4, "排序", kSlate},
    {C, "提示24_49", PaintButton, 49, 24, 4, "提示", kGreen},
    {C, "按钮_黑挖", PaintButton, 74, 36, 4, "黑挖", kRed},
    {C, "按钮_放弃", PaintButton, 74, 36, 4, "放弃", kSlate},
    {C, "叫庄1分", PaintButton, 76, 36, 4, "1分", kOrange},
    {C, "叫庄2分", PaintButton, 76, 36, 4, "2分", kOrange},
    {C, "叫庄3分", PaintButton, 76, 36, 4, "3分", kOrange},
    {C, "不叫庄", PaintButton, 76, 36, 4, "不叫", kBlue},
    {C, "文字_不叫", PaintLabel, 70, 32, 1, "不叫", kWhite},
    {C, "文字_1分", PaintLabel, 70, 32, 1, "1分"},
    {C, "文字_2分", PaintLabel, 70, 32, 1, "2分"},
    {C, "文字_3分", PaintLabel, 70, 32, 1, "3分"},
    {C, "文字_4分", PaintLabel, 70, 32, 1, "4分"},
    {C, "文字_不出", PaintLabel, 70, 32, 1, "不出", kWhite},
    {C, "不出", PaintLabel, 70, 32, 1, "不出", kWhite},
    {C, "buheiwa", PaintLabel, 90, 32, 1, "不黑挖", kWhite},
    {C, "加倍图标", PaintIcon, 24, 24, 1, "倍", kRed},
    {C, "超级加倍图标", PaintIcon, 24, 24, 1, "超", kPurple},
    {C, "铲子", PaintShovel, 40, 40, 4, "", 0},
    {C, "铲子_黑挖", PaintShovel, 40, 40, 4, "", 1},
    {C, "铲子_小", PaintShovel, 24, 24, 1, "", 0},
    {C, "bomb", PaintBomb, 160, 160, 8},
    {C, "huojian", PaintRocket, 120, 200, 8},
    {C, "animation_Ready", PaintPrompt, 80, 34, 4, "准备"},
    {C, "animation_AutoPlay", PaintIcon, 34, 34, 2, "托", kBlue},
    {C, "animation_Offline", PaintIcon, 34, 34, 2, "断", kSlate},
    {C, "bit_Duan", PaintGrades, 28, 30, 15},
    {C, "游戏结果框_四列", PaintResultBox, 504, 300, 1,
     "本局结果|玩家@90|输赢@246|得分@330|倍数@452"},
    {C, "结果框确定", PaintButton, 90, 36, 4, "确定", kGreen},
    {C, "结果框继续游戏", PaintButton, 120, 40, 4, "继续游戏", kOrange},
    {C, "结算框关闭", PaintButton, 28, 28, 4, "×", kRed},
    {C, "btn_Cardmaster", PaintButton, 24, 24, 4, "记", kPurple},
    {C, "bit_cardmaster", PaintPanel, 244, 92, 1},
    {C, "bit_cardmaster_player", PaintPanel, 150, 84, 1},
    {C, "btn_redcross", PaintButton, 22, 22, 4, "×", kRed},
    {C, "btn_popmenu", PaintButton, 22, 22, 4, "≡", kSlate},
    {C, "bit_cardrank", PaintCardRanks, 16, 13, 15},
    {C, "bit_gamesetboard", PaintLightBoard, 250, 226, 1, "游戏设置"},
    {C, "复选框", PaintCheckBox, 16, 16, 2},
    {C, "手机二维码_按钮", PaintIcon, 40, 40, 1, "码", kBlue},
    {C, "手机二维码_右上角", PaintPanel, 190, 284, 1, "手机扫一扫"},
    {C, "手机二维码_关闭", PaintButton, 22, 22, 4, "×", kRed},
    {C, "手机二维码_前去官网", PaintButton, 100, 30, 4, "前去官网", kOrange},
};

// The enlarged pictures of wide tables (client wider than 1400 pixels) and
// the enlarged button skins (screens from 1601 pixels).
const P kLargeRows[] = {
    {L, "放大版_开始按钮", PaintButton, 124, 50, 4, "开始", kGreen},
    {L, "放大版_按钮_出牌", PaintButton, 96, 46, 4, "出牌", kOrange},
    {L, "放大版_按钮__不出", PaintButton, 96, 46, 4, "不出", kBlue},
    {L, "放大版_按钮__提示", PaintButton, 96, 46, 4, "提示", kGreen},
    {L, "放大版_按钮__1分", PaintButton, 96, 46, 4, "1分", kOrange},
    {L, "放大版_按钮__2分", PaintButton, 96, 46, 4, "2分", kOrange},
    {L, "放大版_按钮__3分", PaintButton, 96, 46, 4, "3分", kOrange},
    {L, "放大版_按钮__不叫", PaintButton, 96, 46, 4, "不叫", kBlue},
    {L, "放大版_加倍按钮", PaintButton, 96, 46, 4, "加倍", kOrange},
    {L, "放大版_超级加倍按钮", PaintButton, 120, 46, 4, "超级加倍", kPurple},
    {L, "放大版_不加倍按钮", PaintButton, 96, 46, 4, "不加倍", kBlue},
    {L, "放大版_时钟数字", PaintDigits, 22, 38, 12, kDigits, kClockRed},
    {L, "放大版_数字_牌数", PaintDigits, 13, 22, 12, kDigits, kWhite},
    {L, "放大版_word_zhang", PaintWord, 22, 22, 1, "张", kWhite},
    {L, "放大版_基础分数", PaintDigits, 14, 26, 12, kDigits},
    {L, "放大版_基础银_两", PaintWord, 26, 26, 1, "两"},
    {L, "放大版_文字_分", PaintWord, 26, 26, 1, "分"},
    {L, "放大版_倍数_倍", PaintWord, 26, 26, 1, "倍"},
    {L, "放大版_文字_基础银", PaintLabel, 80, 28, 1, "基础银"},
    {L, "放大版_文字_基础分", PaintLabel, 80, 28, 1, "基础分"},
    {L, "放大版_文字_倍数", PaintLabel, 80, 28, 1, "倍数"},
    {L, "放大版_没有牌能大过上家", PaintPrompt, 400, 34, 12, "没有牌能大过上家"},
    {L, "放大版_等待玩家加倍", PaintPrompt, 360, 60, 8, "等待玩家加倍"},
    {L, "放大版_三张牌框", PaintPanel, 300, 130, 1},
    {L, "放大版_animation_Ready", PaintPrompt, 104, 44, 4, "准备"},
    {L, "放大版_不叫", PaintLabel, 90, 42, 1, "不叫", kWhite},
    {L, "放大版_文字_1分", PaintLabel, 90, 42, 1, "1分"},
    {L, "放大版_2分", PaintLabel, 90, 42, 1, "2分"},
    {L, "放大版_3分", PaintLabel, 90, 42, 1, "3分"},
    {L, "放大版_4分", PaintLabel, 90, 42, 1, "4分"},
    {L, "放大版_文字_4分", PaintLabel, 90, 42, 1, "4分"},
    {L, "放大版_不出", PaintLabel, 90, 42, 1, "不出", kWhite},
    {L, "放大版_加倍", PaintLabel, 90, 42, 1, "加倍"},
    // The double choices stand 70 pixels from a side seat's turn clock:
    // narrow enough to leave its digits clear.
    {L, "放大版_超级加倍", PaintLabel, 96, 42, 1, "超级加倍"},
    {L, "放大版_不加倍", PaintLabel, 96, 42, 1, "不加倍", kWhite},
};

// The system area beside the table: user list, input bar, chat box,
// advert, activity and match list bars.
const P kSystemAreaRows[] = {
    {C, "SystemUserListBar", PaintBar, 240, 22, 1},
    {C, "SystemDivide", PaintDivider, 2, 18, 1},
    {C, "UserListBlock", PaintListRows, 240, 26, 3},
    {C, "滚动角", PaintScrollTrack, 14, 14, 1, "", 0},
    {C, "bit_LookOn", PaintIcon, 18, 18, 1, "观", kBlue},
    {C, "SystemInputBar", PaintBar, 260, 62, 1},
    {C, "InputBoxBkg", PaintBar, 160, 24, 1, "", 0xF4F4EE},
    {C, "btnQuickChat", PaintButton, 24, 24, 4, "▼", kSlate},
    {C, "btnSendChat", PaintButton, 48, 24, 4, "发送", kOrange},
    {C, "快速设银图标", PaintIcon, 24, 24, 1, "设", kOrange},
    {C, "保险箱图标", PaintIcon, 24, 24, 1, "箱", kGold},
    {C, "btnFace", PaintButton, 40, 24, 4, "表情", kSlate},
    {C, "zo清屏按钮", PaintButton, 40, 24, 4, "清屏", kSlate},
    {C, "zo截屏按钮", PaintButton, 40, 24, 4, "截屏", kSlate},
    {C, "zo投诉按钮", PaintButton, 40, 24, 4, "投诉", kSlate},
    {C, "zo保险箱按钮", PaintButton, 52, 24, 4, "保险箱", kOrange},
    {C, "SystemOperateBar", PaintBar, 260, 30, 1},
    {C, "SystemMatchListBar", PaintPanel, 260, 360, 1},
    {C, "MatchListBlock", PaintListRows, 240, 24, 6},
    {C, "digitUserRank", PaintDigits, 10, 18, 12, kDigits},
    {C, "digitUserRest", PaintDigits, 10, 18, 12, kDigits, kWhite},
    {C, "bitDivision", PaintLabel, 12, 22, 1, "/"},
    {C, "SystemChatBox1", PaintChatPaper, 260, 40, 1, "", 0},
    {C, "SystemChatBox2", PaintChatPaper, 260, 20, 1, "", 1},
    {C, "bitHistoryTitle", PaintBar, 260, 22, 1},
    {C, "jf_line", PaintDivider, 2, 16, 1},
    {C, "btnAdvertTab", PaintButton, 60, 24, 4, "公告", kGreen},
    {C, "btnScoreTab", PaintButton, 60, 24, 4, "战绩", kGreen},
    {C, "btnDepositTab", PaintButton, 60, 24, 4, "银子", kGreen},
    // The activity buttons are one picture each: the grid lights the cell
    // itself, and a picture of several frames would be played over and over.
    {C, "btn_签到2", PaintButton, 56, 24, 1, "签到", kOrange},
    {C, "btn_低保2", PaintButton, 56, 24, 1, "低保", kOrange},
    {C, "btn_充值2", PaintButton, 56, 24, 1, "充值", kOrange},
    {C, "btn_兑换2", PaintButton, 56, 24, 1, "兑换", kOrange},
    {C, "btn_任务2", PaintButton, 56, 24, 1, "任务", kOrange},
    {C, "btn_抽奖2", PaintButton, 56, 24, 1, "抽奖", kOrange},
    {C, "btn_排行2", PaintButton, 56, 24, 1, "排行", kOrange},
    {C, "btn_举报2", PaintButton, 56, 24, 1, "举报", kOrange},
    {C, "btn_邮件2", PaintButton, 56, 24, 1, "邮件", kOrange},
    {C, "bub_举报", PaintPrompt, 64, 28, 1, "举报"},
    {C, "bub_邮件", PaintPrompt, 64, 28, 1, "邮件"},
};

// Chat faces (animated "qof", still "qofs") and the chat box's marks.
const char* const kFaceCodes[] = {"打牌", "疑问", "抱歉", "加油", "大哭", "没钱", "财神", "胜利"};
// These go to the chat box's own pack, while the pictures made from the codes above go to the two
// face packs. The paging arrows also begin with "qof", so that prefix alone does not mark a face.
// The last row draws a code through PaintFace as well, which makes "加油" appear under three names
// in three packs.
const P kChatRows[] = {
    {X, "qof向前翻页", PaintArrowButton, 24, 24, 4, "", 2},
    {X, "qof向后翻页", PaintArrowButton, 24, 24, 4, "", 3},
    {X, "zo系统通知", PaintLabel, 40, 18, 1, "系统", kGold},
    {X, "zo蓝钻", PaintIcon, 18, 18, 2, "钻", kBlue},
    {X, "xyf加油", PaintFace, 40, 40, 4, "加油"},
};

// The seat boards' characters, by the names the frame gives their pictures
// ("Character<id>Type<size>": 1 the plate's 32 x 32, 2 the 48 x 48 of the
// lists, 3 the 135 x 270 figure beside a board).
const P kSeatBoardRows[] = {
    {C, "Character0Type1", PaintCharacter, 32, 32, 1, "", 0},
    {C, "Character0Type2", PaintCharacter, 48, 48, 1, "", 0},
    {C, "Character0Type3", PaintCharacter, 135, 270, 1, "", 0},
    {C, "Character1Type1", PaintCharacter, 32, 32, 1, "", 1},
    {C, "Character1Type2", PaintCharacter, 48, 48, 1, "", 1},
    {C, "Character1Type3", PaintCharacter, 135, 270, 1, "", 1},
    {C, "Character2Type1", PaintCharacter, 32, 32, 1, "", 2},
    {C, "Character2Type2", PaintCharacter, 48, 48, 1, "", 2},
    {C, "Character2Type3", PaintCharacter, 135, 270, 1, "", 2},
    {C, "Character3Type1", PaintCharacter, 32, 32, 1, "", 3},
    {C, "Character3Type2", PaintCharacter, 48, 48, 1, "", 3},
    {C, "Character3Type3", PaintCharacter, 135, 270, 1, "", 3},
    {C, "Character4Type1", PaintCharacter, 32, 32, 1, "", 4},
    {C, "Character4Type2", PaintCharacter, 48, 48, 1, "", 4},
    {C, "Character4Type3", PaintCharacter, 135, 270, 1, "", 4},
    {C, "Character5Type1", PaintCharacter, 32, 32, 1, "", 5},
    {C, "Character5Type2", PaintCharacter, 48, 48, 1, "", 5},
    {C, "Character5Type3", PaintCharacter, 135, 270, 1, "", 5},
    {C, "Character6Type1", PaintCharacter, 32, 32, 1, "", 6},
    {C, "Character6Type2", PaintCharacter, 48, 48, 1, "", 6},
    {C, "Character6Type3", PaintCharacter, 135, 270, 1, "", 6},
    {C, "Character7Type1", PaintCharacter, 32, 32, 1, "", 7},
    {C, "Character7Type2", PaintCharacter, 48, 48, 1, "", 7},
    {C, "Character7Type3", PaintCharacter, 135, 270, 1, "", 7},
};

// The replay player's control board.
const P kReplayRows[] = {
    {C, "Rep_bitBoard", PaintReplayBoard, 520, 60, 1},
    {C, "Rep_btnPlay", PaintReplayButton, 36, 38, 4, "", uint32_t(ReplaySymbol::Play)},
    {C, "Rep_btnStop", PaintReplayButton, 36, 38, 4, "", uint32_t(ReplaySymbol::Pause)},
    {C, "Rep_btnReset", PaintReplayButton, 36, 38, 4, "", uint32_t(ReplaySymbol::Stop)},
    {C, "Rep_btnPreStep", PaintReplayButton, 36, 38, 4, "", uint32_t(ReplaySymbol::Previous)},
    {C, "Rep_btnNextStep", PaintReplayButton, 36, 38, 4, "", uint32_t(ReplaySymbol::Next)},
    {C, "Rep_btnOpenFile", PaintReplayButton, 36, 38, 4, "", uint32_t(ReplaySymbol::Open)},
    {C, "Rep_Rrogressbar", PaintReplayProgress, 200, 10, 2},
    {C, "Rep_Thumb", PaintReplayThumb, 14, 14, 1},
};

// Joins the constant arrays, then adds two rows for each chat face. It is meant to run once, from
// PictureTable; the result is a plain vector in the order of the list below, with the faces at the
// end. Names are not checked for duplicates here, so a new row needs a name that its pack does not
// have yet.
std::vector<PictureSpec> BuildPictureTable() {
    std::vector<PictureSpec> rows;
    // The arrays differ in length and so in type; copying each into a vector gives the loop one
    // type to go through. The list and its temporary vectors live until the loop ends. An array
    // that is not named here never reaches the table, so a new group must be added in this place
    // too. The notice boxes come last although they are declared third.
    for (const auto& group :
         {std::vector<P>(std::begin(kFrameRows), std::end(kFrameRows)),
          std::vector<P>(std::begin(kWidgetRows), std::end(kWidgetRows)),
          std::vector<P>(std::begin(kFrameBoardRows), std::end(kFrameBoardRows)),
          std::vector<P>(std::begin(kTableRows), std::end(kTableRows)),
          std::vector<P>(std::begin(kLargeRows), std::end(kLargeRows)),
          std::vector<P>(std::begin(kSystemAreaRows), std::end(kSystemAreaRows)),
          std::vector<P>(std::begin(kChatRows), std::end(kChatRows)),
          std::vector<P>(std::begin(kSeatBoardRows), std::end(kSeatBoardRows)),
          std::vector<P>(std::begin(kReplayRows), std::end(kReplayRows)),
          std::vector<P>(std::begin(kNoticeBoxRows), std::end(kNoticeBoxRows))}) {
        // Copies the rows, so the temporary group can go. The copies still point at the same
        // literals for names and texts, which exist for the whole run.
        rows.insert(rows.end(), group.begin(), group.end());
    }
    // Face names are built from their codes; the strings live as long as
    // the program.
    static std::vector<std::string> faceNames;
    // Rows keep raw pointers into these strings, so all names must be in place before the first
    // c_str() below. Growing the vector moves the strings, and a short one stores its characters
    // inside itself, so its address would change. The check for empty keeps a second call from
    // adding names, which would break the pointers handed out by the first.
    if (faceNames.empty()) {
        for (const char* code : kFaceCodes) {
            // Each code adds two names in a fixed order, the animated one at an even index and the
            // still one right after it. The loop below depends on that pairing.
            faceNames.push_back(std::string("qof") + code);
            faceNames.push_back(std::string("qofs") + code);
        }
    }
    // Runs over the codes, not the names: code i owns names 2i and 2i + 1. For "加油", the fourth
    // code, i is 3, so its rows use names 6 and 7, "qof加油" and "qofs加油".
    for (size_t i = 0; i < std::size(kFaceCodes); ++i) {
        // The animated face: four frames of 40 x 40 in the Face pack. The code goes along as the
        // text, which is how the shared painter learns which face is wanted, so the codes must
        // match what PaintFace knows.
        rows.push_back({Pack::Face, faceNames[2 * i].c_str(), PaintFace, 40, 40, 4, kFaceCodes[i]});
        // The still face is a single frame of 24 x 24 and goes to the Faces pack. Pack, prefix and
        // size change together, so a row that mixes them would put a picture under the wrong name.
        rows.push_back(
            {Pack::Faces, faceNames[2 * i + 1].c_str(), PaintFace, 24, 24, 1, kFaceCodes[i]});
    }
    return rows;
}

// Sounds of the widgets, the frame and the table.
const SoundSpec kSoundRows[] = {
    {C, "SndTouchButton", SoundKind::Click, 2200}, {C, "SndHitButton", SoundKind::Click, 1300},
    {C, "SndSelectBlock", SoundKind::Click, 1700}, {C, "SndAhoo", SoundKind::Alert, 660},
    {C, "SndFa", SoundKind::Alert, 520},           {C, "SndHi", SoundKind::Chime, 880},
    {C, "Snd_msg", SoundKind::Chime, 1046},        {C, "snd_msg", SoundKind::Chime, 988},
    {C, "snd_dang", SoundKind::Chime, 523},        {C, "snd_sort", SoundKind::Swish, 3000},
    {C, "snd_ArrageTable", SoundKind::Chord, 392}, {C, "Snd_DealCard", SoundKind::Swish, 2400},
    {C, "Snd_DealOver", SoundKind::Chord, 523},    {C, "Snd_GameStart", SoundKind::Fanfare, 523},
    {C, "Snd_Start", SoundKind::Fanfare, 440},     {C, "Snd_HitCard", SoundKind::Click, 900},
    {C, "Snd_Throw", SoundKind::Swish, 1800},      {C, "Snd_Pass", SoundKind::Knock, 140},
    {C, "Snd_Bomb", SoundKind::Explosion, 90},     {C, "Snd_Bomb4", SoundKind::Explosion, 100},
    {C, "Snd_Bomb5", SoundKind::Explosion, 85},    {C, "Snd_Bomb6", SoundKind::Explosion, 72},
    {C, "Snd_Bomb78", SoundKind::Explosion, 60},   {C, "Snd_4King", SoundKind::Explosion, 110},
    {C, "Snd_rocket", SoundKind::Whoosh, 300},     {C, "Snd_GameWin", SoundKind::Fanfare, 659},
    {C, "Snd_win", SoundKind::Fanfare, 587},       {C, "Snd_lose", SoundKind::Sad, 392},
    {C, "Snd_standoff", SoundKind::Chord, 349},    {C, "Snd_kanpai", SoundKind::Chime, 784},
};

// The called words of the male and female voices: card ranks, pairs, the
// kinds of throw and the bids.
std::vector<std::string> VoiceWords() {
    // Thirteen ranks, from 2 up to the ace. They are used as sound names just as written here, so
    // "10" is the one rank with two characters.
    static const char* const ranks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                        "9", "10", "J", "Q", "K", "A"};
    std::vector<std::string> words;
    for (const char* r : ranks) {
        words.push_back(r);
        // A pair is named by writing its rank twice: "K" gives "KK" and "10" gives "1010". Single
        // and pair sit next to each other, so the ranks make up 26 words.
        words.push_back(std::string(r) + r);
    }
    // Seventeen names that follow no pattern, which brings the list to 43. Spelling and upper or
    // lower case become part of the sound's name as they stand. New words are best put at the end,
    // because BuildSoundTable derives the pitch from a word's place in this list.
    for (const char* w : {"Joke_s", "Joke", "D30", "D31", "D32", "Shunzi", "liandui", "三张顺子",
                          "Boom", "D40", "D42", "Da", "Huojian", "BuJiao", "F1", "F2", "F3"}) {
        words.push_back(w);
    }
    return words;
}

// Starts from the 30 fixed effects and adds a male and a female row for each called word, so 43
// words add 86 rows and the table has 116. Effects all lie in the Common pack; the voices go to
// one pack each. For effects the last number is chosen by hand, for voices it is computed.
std::vector<SoundSpec> BuildSoundTable() {
    // The order of the effects is kept. "Snd_msg" and "snd_msg" are two separate rows that differ
    // in case and pitch, so names must not be folded to one case on the way.
    std::vector<SoundSpec> rows(std::begin(kSoundRows), std::end(kSoundRows));
    int i = 0;
    for (const std::string& word : VoiceWords()) {
        // Spreads the voices over twelve pitches from 110 to 176 in steps of 6. Multiplying by 7,
        // which shares no factor with 12, visits all twelve before repeating and keeps neighbours
        // apart: words 0, 1, 2 and 3 get 110, 152, 122 and 164. Word 12 is back at 110. The pitch
        // hangs on the position alone, so a word inserted in the middle changes the sound of those
        // after it.
        const float pitch = 110.0f + float((i * 7) % 12) * 6.0f;
        rows.push_back({Pack::MaleSound, word, SoundKind::Voice, pitch});
        // The female voice has the same word under a prefixed name, such as "female_KK", and a
        // pitch 1.9 times as high. Its range is therefore 209 to about 334, which does not overlap
        // the male one.
        rows.push_back({Pack::FemaleSound, "female_" + word, SoundKind::Voice, pitch * 1.9f});
        // Advances once per word, not once per row, so both voices of a word are built from the
        // same step.
        ++i;
    }
    return rows;
}

}  // namespace

// Gives the codes as strings in their declared order, which is also their numbering in
// FaceIndexText. The list is built on the first call and stays for the rest of the program, so the
// reference may be kept.
const std::vector<std::string>& FaceCodes() {
    static const std::vector<std::string> codes(std::begin(kFaceCodes), std::end(kFaceCodes));
    return codes;
}

// Writes each code with its number and a bar after it, the last one included: "打牌=0|疑问=1|" and so
// on up to "胜利=7|". A reader that splits at the bars gets an empty piece at the end. The text is
// put together anew on each call.
std::string FaceIndexText() {
    std::string text;
    int value = 0;
    for (const std::string& code : FaceCodes()) {
        // Numbers start at 0 and follow the order of the codes. Inserting or moving a code
        // renumbers the ones behind it, so where numbers are already in use a new code belongs at
        // the end. A code must not contain "=" or a bar, as nothing here escapes them.
        text += code + "=" + std::to_string(value++) + "|";
    }
    return text;
}

const std::vector<PictureSpec>& PictureTable() {
    // Built when first asked for, and the language makes sure that happens once even with several
    // threads. This also guards the face names, which are filled without a lock of their own. They
    // are complete before this vector is, so they are destroyed after it and its pointers stay
    // good for as long as it exists.
    static const std::vector<PictureSpec> table = BuildPictureTable();
    return table;
}

// Works like PictureTable: the first call builds the rows and later calls return the same vector,
// so pitches and order stay the same throughout a run. The reference is to a constant, so a caller
// that wants to sort or filter needs its own copy.
const std::vector<SoundSpec>& SoundTable() {
    static const std::vector<SoundSpec> table = BuildSoundTable();
    return table;
}

}  // namespace skingen
