#include "table/Table.h"
#include "table/proto/aiengine.pb.h"

// Both fields are set, so both are printed, even an empty text.
void CTable::FillCardMessage(int32_t cardId, AIEngine::Card& card) {
    card.set_id(cardId);
    card.set_value(CardsToText(&cardId, 1));
}
