// The engine events of the table screen's frame. FrameEventId: what the
// framework sends, at once and with target 0, to the main game and the
// system area (the frame its table and match news, the application and its
// notification dispatch the rest); unless noted the data points to a record
// the sender keeps, valid during the call. FrameCommandId: what the frame's
// own buttons, boards and waits send to the frame.
#pragma once

#include <cstdint>

namespace Lumarex {

enum FrameEventId : uint32_t {
    kFrameEventEliminationRound = 80000002,
    kFrameEventNewTable = 80000003,
    kFrameEventEnterIdle = 80000011,
    kFrameEventEnterPlaying = 80000012,
    kFrameEventEnterLookOn = 80000013,
    kFrameEventPlayerEnter = 80000014,
    kFrameEventLookerEnter = 80000015,
    kFrameEventPlayerLeave = 80000016,
    kFrameEventLookerLeave = 80000017,
    kFrameEventTableLoaded = 80000018,
    kFrameEventRefresh = 80000019,
    kFrameEventTableChanged = 80000020,
    kFrameEventSilverNotice = 80000021,
    kFrameEventScoreListSorted = 80000022,
    kFrameEventMatchBegin = 80000025,
    kFrameEventMatchOver = 80000026,
    kFrameEventMatchSignUpCount = 80000028,
    kFrameEventMatchEntered = 80000030,
    kFrameEventMatchResultShown = 80000052,
    kFrameEventMatchResult = 80000053,
    kFrameEventRefreshAdvert = 80000054,
    kFrameEventRebuildUserList = 80000055,
    kFrameEventResetLookOn = 80000056,
    kFrameEventChatLine = 80000057,
    kFrameEventPlayerChat = 80000058,
    kFrameEventTableChat = 80000059,
    kFrameEventAdvertText = 80000060,  // a heap copy: qoFrameNT/AdvertTextReceiver.h
    kFrameEventAmulet = 80000061,
    kFrameEventNamesChanged = 80000062,
    kFrameEventMainGameNotice = 80000063,
    kFrameEventCharacterChanged = 80000064,
    kFrameEventFlagsChanged = 80000065,
    kFrameEventLotteryState = 80000066,
    kFrameEventLotteryState2 = 80000067,
    kFrameEventLotteryResult = 80000068,
    kFrameEventLotteryBroadcast = 80000069,
    kFrameEventSystemText = 80000070,
    kFrameEventTaskRewardFailed = 80000071,
    kFrameEventNoticeText = 80000072,
    kFrameEventMatchEnterDone = 80000083,
    kFrameEventSettings = 80000084,
    kFrameEventUserValue = 80000104,
};

enum FrameCommandId : uint32_t {
    kFrameCmdMatchBeginFaded = 80000006,
    kFrameCmdForceQuitOk = 80000008,  // data: the reason, a heap array the frame frees
    kFrameCmdForceQuitCancel = 80000009,
    kFrameCmdAnswerLeave = 80000010,  // data: the asking user, param: 1 agree, 0 refuse
    kFrameCmdRoundCaptionDone = 80000024,
    kFrameCmdMatchEnd = 80000027,
    kFrameCmdMatchResult = 80000029,
    kFrameCmdSignUp = 80000039,
    kFrameCmdGiveUp = 80000040,
    kFrameCmdBuyCharacter = 80000041,
    kFrameCmdMatchCountdown = 80000045,
    kFrameCmdPortraitPress = 80000047,
    kFrameCmdPortraitRightPress = 80000048,
    kFrameCmdCardEnter = 80000049,
    kFrameCmdCardLeave = 80000050,
    kFrameCmdCardClose = 80000051,
    kFrameCmdSettings = 80000086,
    kFrameCmdHelp = 80000087,
    kFrameCmdShop = 80000088,
    kFrameCmdClose = 80000089,
    kFrameCmdLeave = 80000090,
    kFrameCmdCloseWindow = 80000091,
    kFrameCmdQuitMatch = 80000093,  // the running match's quit board: OK
    kFrameCmdToggleFit = 80000094,
    kFrameCmdMinimise = 80000095,
    kFrameCmdTitleDrag = 80000096,
    kFrameCmdTitlePress = 80000097,
    kFrameCmdTitleRelease = 80000098,
    kFrameCmdAward = 80000099,
    kFrameCmdExchange = 80000100,
    kFrameCmdReport = 80000105,
};

}  // namespace Lumarex
