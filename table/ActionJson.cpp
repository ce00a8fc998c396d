/*
 * Turns one table action into a short JSON text. Each builder fills a message of its own, adds
 * cards through AddCards where the action has them, and hands it to Print. Nothing is kept between
 * calls, and the table is needed only to describe cards.
 */
#include "table/ActionJson.h"

#include "table/Table.h"
#include "table/proto/MessageJson.h"
#include "table/proto/aiengine.pb.h"

namespace {

void AddCards(CTable& table, AIEngine::SK_Data& data, const int32_t* cards, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        table.FillCardMessage(cards[i], *data.add_cards());
    }
}

std::string Print(const AIEngine::SK_Data& data) {
    std::string text;
    MessageToJsonText(data, text, false, false);
    return text;
}

}  // namespace

std::string DealActionJson(CTable& table, const int32_t* cards, int32_t count) {
    AIEngine::SK_Data data;
    AddCards(table, data, cards, count);
    return Print(data);
}

std::string AuctionActionJson(bool isAuto, int32_t passed, int32_t gains) {
    AIEngine::SK_Data data;
    // A manual bid leaves is_auto unset instead of storing 0, while the two auction figures are
    // set either way.
    if (isAuto) {
        data.set_is_auto(1);
    }
    data.set_auction_passed(passed);
    data.set_auction_gains(gains);
    return Print(data);
}

std::string ThrowActionJson(CTable& table, bool isAuto, int32_t throwType, const int32_t* cards,
                            int32_t count) {
    AIEngine::SK_Data data;
    if (isAuto) {
        data.set_is_auto(1);
    }
    data.set_throw_type(throwType);
    AddCards(table, data, cards, count);
    return Print(data);
}

std::string AutoPassActionJson() {
    AIEngine::SK_Data data;
    data.set_is_auto(1);
    return Print(data);
}
