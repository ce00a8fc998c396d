// A scripted player of a hand over a ScriptedClient: it follows the hand
// from the notifications as the client reads them (start data, black-dig
// choices, bids, the auction result, doubling, throws, passes, the result)
// and, when it is its turn, sends the request the client would: no black
// dig, a bid of 1 from the first bidder, no double, and in play the lowest
// single that leads or beats a single on the table (recognised with the
// client-side rules table), else a pass. Every answer other than success
// counts as a refusal.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "table/CardRules.h"
#include "table/CardUnits.h"
#include "table/common/dume/GameTable.h"
#include "table/common/dume/GameTableInfo.h"
#include "tests/tools/dume-server/ScriptedClient.h"

class ScriptedPlayer {
public:
    enum class Phase { kWaiting, kBlackDig, kBidding, kDoubling, kPlaying, kOver };

    explicit ScriptedPlayer(ScriptedClient& client)
        : client_(client),
          rules_(std::make_unique<CGameTable>(
              -1, -1, 1, 3, 0x100000, 0, 3, 52, 1, 20, 0, 16, 13, 0, nullptr, 30, 4, 2, 3, 0, 1,
              DefaultGetCardRank, DefaultGetCardSuit, DefaultGetCardNumber, DefaultGetCardScore,
              GetCardValue, DumeGetRankValue)) {
        ClearUnit(tableUnit_);
    }

    ScriptedClient& Client() { return client_; }
    // Presses start whenever no hand runs.
    bool autoStart = true;
    // False: the player only follows the hand.
    bool acts = true;
    Phase GetPhase() const { return phase_; }
    int32_t HandsOver() const { return handsOver_; }
    int32_t Refusals() const { return refusals_; }
    int32_t Requests() const { return requests_; }
    const std::vector<int32_t>& Cards() const { return cards_; }
    int32_t Current() const { return current_; }
    int32_t LastThrower() const { return lastThrower_; }
    // Notifications the client-side readers refused.
    int32_t Unreadable() const { return unreadable_; }

    // Reads the notifications that arrived since the last call.
    void Take() {
        for (; client_.taken < client_.notes.size(); ++client_.taken) {
            Read(client_.notes[client_.taken]);
        }
    }

    // Takes up a hand in play from the table state a client gets when it
    // enters again mid-hand.
    void Resume(const _tagGAME_TABLE_INFO& info) {
        phase_ = Phase::kPlaying;
        current_ = info.state.nCurrentChair;
        lastThrower_ = info.nLastThrowChair;
        tableUnit_ = info.unitOnTable;
        decisions_ = 0;
        cards_.clear();
        std::fill(std::begin(cardsLeft_), std::end(cardsLeft_), 0);
        for (const CardEntry& card : info.cards) {
            if (card.nState != 1 || card.nChair < 0 || card.nChair > 2) {
                continue;
            }
            ++cardsLeft_[card.nChair];
            if (card.nChair == client_.Chair() && card.nCardId >= 0) {
                cards_.push_back(card.nCardId);
            }
        }
        ++turn_;
    }

    // One request when the player has something to do; true when it sent one.
    bool Act() {
        if (!acts || client_.lost || acted_ == turn_) {
            return false;
        }
        const int32_t chair = client_.Chair();
        if (phase_ == Phase::kWaiting || phase_ == Phase::kOver) {
            if (!autoStart || startSent_) {
                return false;
            }
            startSent_ = true;
            return Send(201160, client_.Head(32), false);
        }
        if (phase_ == Phase::kDoubling) {
            acted_ = turn_;
            if (doubled_) {
                return false;
            }
            doubled_ = true;
            // The double request is sent without waiting for an answer.
            std::vector<uint8_t> body = client_.Head(36);
            return Send(406060, body, false);
        }
        // The turn notification of the last black-dig decision or of a
        // hand's last throw is followed at once by the start data or the
        // result: nobody is to act on it.
        if (current_ != chair || decisions_ >= 3 ||
            std::find(std::begin(cardsLeft_), std::end(cardsLeft_), 0) != std::end(cardsLeft_)) {
            return false;
        }
        acted_ = turn_;
        if (phase_ == Phase::kBlackDig) {
            return Send(221081, client_.Head(36), true);
        }
        if (phase_ == Phase::kBidding) {
            std::vector<uint8_t> body = client_.Head(40);
            SetWord(body, 4, highestBid_ == 0 ? 0 : 1);
            SetWord(body, 5, highestBid_ == 0 ? 1 : 0);
            return Send(221070, body, true);
        }
        if (phase_ != Phase::kPlaying) {
            return false;
        }
        _tagCARDS_UNIT unit;
        if (PickSingle(unit)) {
            return Send(221080, ThrowBody(unit), true);
        }
        return Send(223000, PassBody(), true);
    }

    // The body of a throw of `unit` by this player, cut after its cards.
    std::vector<uint8_t> ThrowBody(const _tagCARDS_UNIT& unit) const {
        _tagCARDS_THROW cardsThrow{};
        cardsThrow.nUserId = client_.UserId();
        cardsThrow.nRoomId = client_.RoomId();
        cardsThrow.nTableNo = client_.TableNo();
        cardsThrow.nChairNo = client_.Chair();
        cardsThrow.nNextChair = (client_.Chair() + 2) % 3;
        cardsThrow.unit = unit;
        std::vector<uint8_t> body(kCardsThrowWireSize);
        WriteCardsThrow(cardsThrow, body.data());
        body.resize(CardsThrowRequestSize(cardsThrow));
        return body;
    }
    std::vector<uint8_t> PassBody() const {
        std::vector<uint8_t> body(56, 0);
        SetWord(body, 0, client_.UserId());
        SetWord(body, 1, client_.RoomId());
        SetWord(body, 2, client_.Chair());
        SetWord(body, 3, client_.TableNo());
        SetWord(body, 4, lastThrower_);
        return body;
    }
    // The unit the rules table reads in the cards, or an empty one.
    _tagCARDS_UNIT Recognise(const std::vector<int32_t>& cards) {
        _tagCARDS_UNITS units;
        ClearUnits(units);
        rules_->GetCardType(client_.Chair(), cards.data(), static_cast<int32_t>(cards.size()),
                            units, kDumeCardKinds);
        _tagCARDS_UNIT unit = units.units[0];
        if (units.nCount == 0) {
            ClearUnit(unit);
        }
        return unit;
    }

private:
    bool Send(uint32_t id, const std::vector<uint8_t>& body, bool wait) {
        ++requests_;
        const Answer answer = client_.Call(id, body, wait);
        if (!answer.ok || (wait && answer.code != 10)) {
            ++refusals_;
        }
        return true;
    }

    bool PickSingle(_tagCARDS_UNIT& out) {
        const bool leading = lastThrower_ < 0 || lastThrower_ == client_.Chair();
        if (!leading && tableUnit_.nType != 0x1) {
            return false;  // only singles are followed
        }
        bool found = false;
        for (int32_t card : cards_) {
            _tagCARDS_UNIT unit = Recognise({card});
            if (unit.nType == 0) {
                continue;
            }
            if (!leading) {
                _tagCARDS_UNITS units;
                ClearUnits(units);
                units.units[0] = unit;
                units.nCount = 1;
                if (!rules_->FindBeatingUnit(tableUnit_, units)) {
                    continue;
                }
            }
            if (!found || unit.nValue < out.nValue) {
                out = unit;
                found = true;
            }
        }
        return found;
    }

    void AddCards(const int32_t* cards, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            if (cards[i] >= 0 &&
                std::find(cards_.begin(), cards_.end(), cards[i]) == cards_.end()) {
                cards_.push_back(cards[i]);
            }
        }
    }

    void Read(const Note& note) {
        const std::vector<uint8_t>& data = note.data;
        const int32_t chair = client_.Chair();
        switch (note.id) {
            case 406062:
                doubleMode_ = Word(data, 0);
                break;
            case 211040: {
                GameTableState state;
                if (!ReadGameStartData(data.data(), data.size(), state)) {
                    ++unreadable_;
                    break;
                }
                const int32_t blackDig = Word(data, 45);
                if (blackDig == 0) {
                    phase_ = Phase::kBlackDig;
                    startSent_ = false;
                    decisions_ = 0;
                    std::fill(std::begin(cardsLeft_), std::end(cardsLeft_), 16);
                    cards_.clear();
                    highestBid_ = 0;
                    doubled_ = false;
                    lastThrower_ = -1;
                    ClearUnit(tableUnit_);
                } else {
                    phase_ = blackDig == 1 ? Phase::kBidding
                                           : (doubleMode_ > 0 ? Phase::kDoubling : Phase::kPlaying);
                    AddCards(state.nCards, kDumeHandCards);
                    if (blackDig == 2) {
                        cardsLeft_[state.nBankerChair] += 4;
                        if (state.nBankerChair == chair) {
                            AddCards(state.nBottomCards, 4);
                        }
                    }
                    decisions_ = 0;
                }
                current_ = state.nCurrentChair;
                ++turn_;
                break;
            }
            case 221082:
            case 221165:
                current_ = (Word(data, note.id == 221082 ? 3 : 1) + 2) % 3;
                if (note.id == 221082) {
                    decisions_ = Word(data, 4) != 0 ? 3 : decisions_ + 1;
                }
                if (note.id == 221165 && Word(data, 2) == 0) {
                    highestBid_ = std::max(highestBid_, Word(data, 3));
                }
                ++turn_;
                break;
            case 221168: {
                int32_t bottom[4] = {Word(data, 2), Word(data, 3), Word(data, 4), Word(data, 5)};
                cardsLeft_[Word(data, 0) % 3] += 4;
                if (Word(data, 0) == chair) {
                    AddCards(bottom, 4);
                }
                current_ = Word(data, 37);
                phase_ = doubleMode_ > 0 ? Phase::kDoubling : Phase::kPlaying;
                ++turn_;
                break;
            }
            case 406061:
                phase_ = Phase::kPlaying;
                current_ = Word(data, 3);
                ++turn_;
                break;
            case 221170: {
                _tagCARDS_THROW cardsThrow;
                if (!ReadCardsThrow(data.data(), data.size(), cardsThrow)) {
                    ++unreadable_;
                    break;
                }
                phase_ = Phase::kPlaying;
                lastThrower_ = cardsThrow.nChairNo;
                tableUnit_ = cardsThrow.unit;
                cardsLeft_[cardsThrow.nChairNo % 3] -= cardsThrow.unit.nCardCount;
                if (cardsThrow.nChairNo == chair) {
                    for (int32_t i = 0; i < cardsThrow.unit.nCardCount; ++i) {
                        std::erase(cards_, cardsThrow.unit.nCards[i]);
                    }
                }
                current_ = cardsThrow.nNextChair;
                ++turn_;
                break;
            }
            case 223100:
                current_ = Word(data, 4);
                if (Word(data, 5) != 0) {
                    lastThrower_ = -1;
                    ClearUnit(tableUnit_);
                }
                ++turn_;
                break;
            case 211080:
                phase_ = Phase::kOver;
                ++handsOver_;
                ++turn_;
                break;
            default:
                break;
        }
    }

    ScriptedClient& client_;
    std::unique_ptr<CGameTable> rules_;
    Phase phase_ = Phase::kWaiting;
    std::vector<int32_t> cards_;
    _tagCARDS_UNIT tableUnit_;
    int32_t lastThrower_ = -1;
    int32_t current_ = -1;
    int32_t highestBid_ = 0;
    int32_t doubleMode_ = 0;
    bool doubled_ = false;
    bool startSent_ = false;
    int32_t decisions_ = 0;  // black-dig decisions of the hand so far
    int32_t cardsLeft_[3] = {16, 16, 16};
    int32_t turn_ = 0;    // moves on with every notification that passes the turn
    int32_t acted_ = -1;  // the turn this player last acted on
    int32_t handsOver_ = 0;
    int32_t refusals_ = 0;
    int32_t requests_ = 0;
    int32_t unreadable_ = 0;
};

// Reads and acts for the players until `done` answers true (true) or
// `waitMs` passes (false).
inline bool PlayUntil(const std::vector<ScriptedPlayer*>& players,
                      const std::function<bool()>& done, uint32_t waitMs) {
    std::vector<ScriptedClient*> clients;
    for (ScriptedPlayer* player : players) {
        clients.push_back(&player->Client());
    }
    const uint32_t start = plat::TickCount();
    while (plat::TickCount() - start < waitMs) {
        while (DeliverOne(clients, 0)) {
        }
        for (ScriptedPlayer* player : players) {
            player->Take();
        }
        if (done()) {
            return true;
        }
        bool acted = false;
        for (ScriptedPlayer* player : players) {
            acted = player->Act() || acted;
        }
        if (!acted) {
            DeliverOne(clients, 20);
        }
    }
    return false;
}

// Until every player has seen `hands` results.
inline bool PlayHands(const std::vector<ScriptedPlayer*>& players, int32_t hands, uint32_t waitMs) {
    return PlayUntil(
        players,
        [&] {
            return std::all_of(players.begin(), players.end(),
                               [&](const ScriptedPlayer* p) { return p->HandsOver() >= hands; });
        },
        waitMs);
}
