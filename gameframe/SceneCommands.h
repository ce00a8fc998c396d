// The ids the card-game scene listens to: its own commands (16-byte engine
// events whose target is the scene: card input, buttons, timers and the
// game's requests), the frame and framework events it handles, and the sort
// modes of the own hand.
#pragma once

#include <cstdint>

enum SkCommandId : uint32_t {
    SK_CMD_CARD_LDOWN = 80000120,      // left button pressed on a card
    SK_CMD_CARD_LUP = 80000121,        // left button released on a card
    SK_CMD_CARD_RDOWN = 80000122,      // right button pressed on a card: throw
    SK_CMD_CARD_DRAG = 80000123,       // drag over a card
    SK_CMD_TABLE_RDOWN = 80000124,     // right button on the table: lower all
    SK_CMD_CARD_ENTER = 80000125,      // pointer entered a card
    SK_CMD_CARD_LEAVE = 80000126,      // pointer left a card
    SK_CMD_CARD_MOVE_DONE = 80000127,  // a card's move ended (to the card)
    SK_CMD_THROW = 80000130,
    SK_CMD_PASS = 80000131,
    SK_CMD_HINT = 80000132,
    SK_CMD_ASK_CARD_VIEW = 80000133,
    SK_CMD_ASK_CARD_VIEW2 = 80000134,
    SK_CMD_CHECK_RESULT = 80000135,
    SK_CMD_RESULT_OK = 80000136,
    SK_CMD_RESULT_CONTINUE = 80000137,
    SK_CMD_SELECT_SINGLES = 80000138,
    SK_CMD_SELECT_PAIRS = 80000139,
    SK_CMD_SELECT_TRIPLES = 80000140,
    SK_CMD_SORT_BIG_SMALL = 80000141,
    SK_CMD_SELECT_BOMBS = 80000142,
    SK_CMD_SORT_BY_COUNT = 80000143,
    SK_CMD_SORT_BY_SUIT = 80000144,
    SK_CMD_AUTO_PLAY = 80000145,
    SK_CMD_CLOSE = 80000146,
    SK_CMD_NONE = 80000147,
    SK_CMD_BID_1 = 80000148,
    SK_CMD_BID_2 = 80000149,
    SK_CMD_BID_3 = 80000150,
    SK_CMD_BID_4 = 80000151,
    SK_CMD_TIMED_PASS = 80000154,
    SK_CMD_CLOCK_TICK = 80000112,
    SK_CMD_RESULT_DRAG = 80000113,
    SK_CMD_GAME_END = 80000114,
    SK_CMD_TABLE_CLICK = 80000115,
    SK_CMD_SHOW_CHARACTER = 80000116,
    SK_CMD_HIDE_CHARACTER = 80000117,
};

// Events of the frame and the framework that reach the scene.
enum SkSceneEvent : uint32_t {
    SK_EVT_MATCH_GAME_BEGIN = 80000002,
    SK_EVT_ARRANGE_TABLE = 80000003,
    SK_EVT_START_GAME = 80000004,
    SK_EVT_CARD_VIEW_ANSWER = 80000007,
    SK_EVT_ENTER_IDLE = 80000011,
    SK_EVT_ENTER_PLAYING = 80000012,
    SK_EVT_ENTER_LOOK_ON = 80000013,
    SK_EVT_PLAYER_ENTER = 80000014,
    SK_EVT_LOOKER_ENTER = 80000015,
    SK_EVT_PLAYER_LEAVE = 80000016,
    SK_EVT_LOOKER_LEAVE = 80000017,
    SK_EVT_TABLE_DATA_LOADED = 80000018,
    SK_EVT_TABLE_CHANGED = 80000020,
    SK_EVT_SCORE_LIST = 80000022,
    SK_EVT_30 = 80000030,
    SK_EVT_52 = 80000052,
    SK_EVT_53 = 80000053,
    SK_EVT_84 = 80000084,
    SK_EVT_SOUND_SETTING = 80000085,
    SK_EVT_CHANGE_TABLE = 80000101,
    SK_EVT_REQUEST_201302 = 80000102,
    SK_EVT_111 = 80000111,
};

// Sort modes of the own hand (the keys are in the hand handling).
enum SkSortMode : int32_t {
    SK_SORT_BIG_FIRST = 1,
    SK_SORT_BY_SUIT = 3,
    SK_SORT_SMALL_FIRST = 4,
    SK_SORT_COUNT_ASCENDING = 5,
    SK_SORT_COUNT_DESCENDING = 6,
};
