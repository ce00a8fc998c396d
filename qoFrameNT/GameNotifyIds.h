// The notification ids each layer handles, with the handler each one goes
// to. The dispatch tables are made from these lists.
#pragma once

// The framework's notification ids and their handlers.
#define DIGPIT_FRAMEWORK_NOTIFICATIONS(X) \
    X(60031, OnSystemText)                \
    X(201200, OnPlayerCalled)             \
    X(201210, OnChatFromPlayer)           \
    X(201212, OnLeaveRequest)             \
    X(201213, OnLeaveAnswered)            \
    X(210530, OnMessageBox)               \
    X(211000, OnServerClose)              \
    X(211010, OnPlayerLeft)               \
    X(211011, OnPlayerEntered)            \
    X(211020, OnLookerLeft)               \
    X(211025, OnHallForward)              \
    X(211028, OnRandomTable)              \
    X(211030, OnPlayerValues)             \
    X(211110, OnSilverShort)              \
    X(211120, OnPlayerNotSeated)          \
    X(211130, OnScoreShort)               \
    X(211132, OnScoreOverLimit)           \
    X(211134, OnTotalRoundsOver)          \
    X(211136, OnTableRoundsOver)          \
    X(211137, OnOutOfHours)               \
    X(211138, OnServerText)               \
    X(211150, OnMatchRound)               \
    X(211170, OnScoreList)                \
    X(211190, OnMatchOver)                \
    X(211191, OnMatchRank2)               \
    X(211199, OnMatchBegin)               \
    X(211200, OnTableChat)                \
    X(211201, OnMatchSystemCancel)        \
    X(211202, OnMatchNotify211202)        \
    X(211203, OnSignUpOK)                 \
    X(211204, OnWithdrawn)                \
    X(211205, OnSignUpFailed)             \
    X(211206, OnWithdrawFailed)           \
    X(211210, OnEliminationFull)          \
    X(211220, OnMatchProgress)            \
    X(211230, OnGameTimeout)              \
    X(211241, OnUserDetail)               \
    X(211242, OnMatchCountdown)           \
    X(211243, OnMatchText)                \
    X(211400, OnAdvertText)               \
    X(211410, OnSessionEnded)             \
    X(211430, OnCharacterChanged)         \
    X(211440, OnPlayerFlag)               \
    X(211510, OnPlayerScore)              \
    X(211600, OnPlayerSilverValue)        \
    X(211601, OnPlayerPointsValue)        \
    X(211700, OnNewTable)                 \
    X(211800, OnIdleRounds)               \
    X(211900, OnMemberAmulet)             \
    X(211910, OnPlayerNames)              \
    X(211920, OnMainGameNotice)           \
    X(211930, OnUserValue)                \
    X(211931, OnUserValueEx)              \
    X(214100, OnLotteryState)             \
    X(214101, OnLotteryState2)            \
    X(214102, OnLotteryResult)            \
    X(214103, OnLotteryBroadcast)         \
    X(214110, OnTaskRewardFailed)

// The card-game layer's ids and their handlers.
#define DIGPIT_CARD_GAME_NOTIFICATIONS(X) \
    X(201160, OnPlayerStarted)            \
    X(211240, OnPlayerOffline)            \
    X(211300, OnTableReset)               \
    X(221165, OnClockToChair)             \
    X(221168, OnClockToCurrent)           \
    X(221170, OnCardsThrown)              \
    X(223100, OnPlayerPass)               \
    X(229500, OnGameMessage)              \
    X(229550, OnLookCardsAsk)             \
    X(229570, OnLookCardsAnswer)          \
    X(229580, OnShowCards)
