// The card-game table's action notices: each bid, banker decision, throw and
// pass goes to the room at once as one action record (raw bytes or the JSON
// of an AIEngine::SK_Data), and, while recording, into a record line.
#include <list>

#include "comm/LittleEndian.h"
#include "table/ActionJson.h"
#include "table/SkTable.h"

namespace {

constexpr int32_t kRawForm = 1;
constexpr int32_t kDealEntries = 64;

// Joins the words without a length or separator, so the reader must know their order: {0, 2}
// becomes the eight bytes 00 00 00 00 02 00 00 00.
std::string RawWords(std::initializer_list<int32_t> words) {
    std::string bytes;
    for (const int32_t word : words) {
        uint8_t le[4];
        WriteU32Le(le, static_cast<uint32_t>(word));
        bytes.append(reinterpret_cast<const char*>(le), 4);
    }
    return bytes;
}

// The unit's listed cards: the ids before the first -1, at most its count.
int32_t ListedCards(const _tagCARDS_UNIT& unit) {
    // The clamp keeps the loop inside nCards whatever count the unit claims. With a count of 5 and
    // the cards 7, 9, -1, the result is 2; a negative count gives 0.
    const int32_t count = std::clamp(unit.nCardCount, 0, kUnitCardSlots);
    int32_t n = 0;
    while (n < count && unit.nCards[n] != kNoCard) {
        ++n;
    }
    return n;
}

}  // namespace

// Hands the room a list holding one action. Without a room nothing is sent, which lets the callers
// go on to their record line without a test of their own.
void CSkTable::SendAction(TableRoom* room, int32_t chair, int32_t type, std::string data,
                          int32_t flag) {
    if (room == nullptr) {
        return;
    }
    std::list<_tagTABLE_ACTION> actions(1);
    _tagTABLE_ACTION& action = actions.front();
    action.chairNo = chair;
    action.actionType = type;
    action.data = std::move(data);
    action.flag = flag;
    action.reserved = 0;
    room->OnTableActions(this, actions);
}

void CSkTable::SendAuction(TableRoom* room, const _tagAUCTION_REQUEST& request, bool isAuto) {
    // A null room counts as the JSON form here. That text is then dropped by SendAction, but the
    // record line is still written.
    const bool raw = room != nullptr && room->actionDataForm == kRawForm;
    SendAction(room, request.nChairNo, kActionBid,
               raw ? RawWords({request.nPassed, request.nBid})
                   : AuctionActionJson(isAuto, request.nPassed, request.nBid),
               0);
    if (IsRecording()) {
        WriteRecord(RecordFlags(), isAuto ? "AutoAuction" : "Auction", request.nChairNo,
                    request.nPassed, request.nBid);
    }
}

void CSkTable::NotifyAuction(TableRoom* room, const _tagAUCTION_REQUEST& request) {
    SendAuction(room, request, false);
}

void CSkTable::NotifyAutoAuction(TableRoom* room, const _tagAUCTION_REQUEST& request) {
    SendAuction(room, request, true);
}

// Reads the banker and the winning bid from the table, so it must run after the auction has set
// them. The room learns the banker from the action's chair, as the data is empty; the bid goes to
// the record alone.
void CSkTable::NotifyBanker(TableRoom* room) {
    SendAction(room, BankerChair(), kActionBanker, std::string(), 0);
    if (IsRecording()) {
        WriteRecord(RecordFlags(), "Banker", BankerChair(), WinningBid());
    }
}

// Does not ask whether the table is recording; SendThrow tests that before the call.
void CSkTable::WriteThrowLine(const char* key, const _tagCARDS_THROW& cardsThrow) {
    const _tagCARDS_UNIT& unit = cardsThrow.unit;
    WriteRecord(RecordFlags(), key, cardsThrow.nChairNo, unit.nCards, ListedCards(unit),
                unit.nType);
}

void CSkTable::SendThrow(TableRoom* room, const _tagCARDS_THROW& cardsThrow, bool isAuto) {
    const _tagCARDS_UNIT& unit = cardsThrow.unit;
    std::string data;
    if (room != nullptr && room->actionDataForm == kRawForm) {
        // WriteCardsUnit writes straight into the string, so the string must have its full wire
        // size first. The raw form carries the unit as a whole, the JSON form its type and listed
        // cards.
        data.resize(kCardsUnitWireSize);
        WriteCardsUnit(unit, reinterpret_cast<uint8_t*>(data.data()));
    } else {
        data = ThrowActionJson(*this, isAuto, unit.nType, unit.nCards, ListedCards(unit));
    }
    SendAction(room, cardsThrow.nChairNo, kActionThrow, std::move(data), 0);
    if (IsRecording()) {
        WriteThrowLine(isAuto ? "AutoThrow" : "Throw", cardsThrow);
    }
}

void CSkTable::NotifyThrow(TableRoom* room, const _tagCARDS_THROW& cardsThrow) {
    SendThrow(room, cardsThrow, false);
}

void CSkTable::NotifyAutoThrow(TableRoom* room, const _tagCARDS_THROW& cardsThrow) {
    SendThrow(room, cardsThrow, true);
}

void CSkTable::SendPass(TableRoom* room, const _tagPASS_REQUEST& pass, bool isAuto) {
    const bool raw = room != nullptr && room->actionDataForm == kRawForm;
    // Data goes along just for an automatic pass in JSON form. In raw form, an automatic pass and
    // a player's own pass look the same to the room.
    SendAction(room, pass.nChairNo, kActionPass,
               isAuto && !raw ? AutoPassActionJson() : std::string(), 0);
    if (IsRecording()) {
        WriteRecord(RecordFlags(), isAuto ? "AutoPass" : "Pass", pass.nChairNo);
    }
}

void CSkTable::NotifyPass(TableRoom* room, const _tagPASS_REQUEST& pass) {
    SendPass(room, pass, false);
}

void CSkTable::NotifyAutoPass(TableRoom* room, const _tagPASS_REQUEST& pass) {
    SendPass(room, pass, true);
}

// Kind 1 turns the values into card text and kind 2 into plain numbers; other kinds give an empty
// string.
std::string CSkTable::ValueListToText(int32_t kind, const int32_t* values, int32_t count) {
    if (kind == 1) {
        return CardsToText(values, count);
    }
    return kind == 2 ? IntsToText(values, count) : std::string();
}

void CSkTable::WriteRecordHeader(TableRoom* room) {
    CTable::WriteRecordHeader(room);
    // The deal goes to the room whether recording or not.
    SendAction(room, 0, kActionStart, std::string(), 0);
    const bool raw = room != nullptr && room->actionDataForm == kRawForm;
    // The hands are kept after sending because the record lines below use them again. Rows from
    // ChairCount() on stay unset, and both loops stop before them.
    int32_t hands[kMaxChairs][kDealEntries];
    for (int32_t c = 0; c < ChairCount(); ++c) {
        // Slots that GetChairCards does not fill must read as no card, since the raw form and the
        // record line both take all 64 entries, whatever the count.
        std::fill(std::begin(hands[c]), std::end(hands[c]), kNoCard);
        // Keeps the count inside the row before DealActionJson reads that many cards. The raw form
        // ignores it and sends 64 words, or 256 bytes, for each chair.
        const int32_t count = std::clamp(GetChairCards(c, hands[c], kDealEntries), 0, kDealEntries);
        std::string data;
        if (raw) {
            for (const int32_t id : hands[c]) {
                data += RawWords({id});
            }
        } else {
            data = DealActionJson(*this, hands[c], count);
        }
        // Deals carry flag 1; the start, bid, banker, throw and pass actions carry 0.
        SendAction(room, c, kActionDeal, std::move(data), 1);
    }
    if (!IsRecording()) {
        return;
    }
    // The users' lines come before the deal lines, so this order is part of the record's layout.
    WriteUserRecordLines(room, true);
    for (int32_t c = 0; c < ChairCount(); ++c) {
        WriteRecord(RecordFlags(), "Deal", c, hands[c], kDealEntries);
    }
}
