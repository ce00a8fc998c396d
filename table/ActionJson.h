// The JSON data of the card-game table's action records. Each builds a fresh
// AIEngine::SK_Data with only the fields its action sets, prints it compactly
// with MessageToJsonText and returns the text (whatever the printer wrote).
// Cards keep the order given and are filled by the table's FillCardMessage,
// so their letters follow the table's rules. The start record, the banker
// record and a manual pass carry no data; banker is never set.
#pragma once

#include <cstdint>
#include <string>

class CTable;

// A deal to one chair: the first `count` cards of the chair's list.
std::string DealActionJson(CTable& table, const int32_t* cards, int32_t count);
// A bid, made by the player or, with isAuto, for a chair that plays automatically.
std::string AuctionActionJson(bool isAuto, int32_t passed, int32_t gains);
// A throw: the unit's type bit and its cards.
std::string ThrowActionJson(CTable& table, bool isAuto, int32_t throwType, const int32_t* cards,
                            int32_t count);
// A pass made for a chair that plays automatically.
std::string AutoPassActionJson();
