// A person's play of one seat through the table screen: each look at the
// client's object tree presses what the hand asks of this seat (start, give
// up the black dig, bid, double, pick a card and throw, the hint or pass
// when the card cannot go) until the result box shows. The presses go
// through a callback, so the caller decides how the pointer gets there;
// a look soon after a press does nothing, as the press may not be drawn.
#pragma once

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "scripts/ObjectTreeClient.h"

namespace runtest {

// The skin pictures of the table's buttons (normal and enlarged skins).
struct TableButtons {
    std::vector<uint32_t> start = PictureKeys({"放大版_开始按钮", "btn_StartGame"});
    std::vector<uint32_t> giveUp = PictureKeys({"按钮_放弃"});
    std::vector<uint32_t> bid = PictureKeys({"叫庄3分", "放大版_按钮__3分", "叫庄2分",
                                             "放大版_按钮__2分", "叫庄1分", "放大版_按钮__1分"});
    std::vector<uint32_t> noBid = PictureKeys({"不叫庄", "放大版_按钮__不叫"});
    std::vector<uint32_t> doubling = PictureKeys({"放大版_加倍按钮"});
    std::vector<uint32_t> noDouble = PictureKeys({"放大版_不加倍按钮"});
    std::vector<uint32_t> throwCards = PictureKeys({"btnThrow", "放大版_按钮_出牌"});
    std::vector<uint32_t> pass = PictureKeys({"btnPass", "放大版_按钮__不出"});
    std::vector<uint32_t> hint = PictureKeys({"btnRemaind", "放大版_按钮__提示", "提示24_49"});
    std::vector<uint32_t> faces = PictureKeys({"牌正面71x96", "牌正面82x110", "牌正面98x132"});
    std::vector<uint32_t> result = PictureKeys({"结果框继续游戏", "结果框确定", "结算框关闭"});
    std::vector<uint32_t> goOn = PictureKeys({"结果框继续游戏"});
};

inline bool Usable(const TreeObject* button) {
    return button != nullptr && button->input && !button->disabled && button->frame != 3;
}

// The first object on the screen showing any of the pictures that takes a
// press (a row of bid buttons shows the ones below the bid so far greyed).
inline const TreeObject* FirstUsable(const ObjectTree& tree,
                                     const std::vector<uint32_t>& pictures) {
    for (const TreeObject& object : tree.objects) {
        if (object.OnScreen() && Usable(&object) &&
            std::find(pictures.begin(), pictures.end(), object.picture) != pictures.end()) {
            return &object;
        }
    }
    return nullptr;
}

// The own hand: face-up cards of the bottom row, left to right.
inline std::vector<TreeObject> OwnHand(const ObjectTree& tree, const TableButtons& skin) {
    std::vector<TreeObject> cards;
    for (const TreeObject& object : tree.objects) {
        if (object.OnScreen() &&
            std::find(skin.faces.begin(), skin.faces.end(), object.picture) != skin.faces.end()) {
            cards.push_back(object);
        }
    }
    int bottom = 0;
    for (const TreeObject& card : cards) {
        bottom = std::max(bottom, card.y);
    }
    std::erase_if(cards, [bottom](const TreeObject& card) { return card.y < bottom - 60; });
    std::sort(cards.begin(), cards.end(),
              [](const TreeObject& a, const TreeObject& b) { return a.x < b.x; });
    return cards;
}

class HandPlayer {
public:
    using Press = std::function<void(const TreeObject&)>;

    explicit HandPlayer(Press press) : press_(std::move(press)) {}

    // One look at the table: presses what it asks of this seat. The result
    // box on the screen ends the hand: answers it without pressing.
    const TreeObject* Step(const ObjectTree& tree) {
        if (const TreeObject* result = tree.Showing(skin_.result)) {
            cardPicked_ = false;
            hinted_ = false;
            return result;
        }
        if (plat::TickCount() - lastPress_ < kSettleMs) {
            return nullptr;  // the last press may not be drawn yet
        }
        const TreeObject* button = nullptr;
        if ((button = FirstUsable(tree, skin_.start)) != nullptr) {
            PressAs(*button, "start");
        } else if ((button = FirstUsable(tree, skin_.giveUp)) != nullptr) {
            PressAs(*button, "give up");
        } else if ((button = FirstUsable(tree, skin_.bid)) != nullptr) {
            PressAs(*button, "bid");
        } else if ((button = FirstUsable(tree, skin_.noBid)) != nullptr) {
            PressAs(*button, "no bid");
        } else if ((button = FirstUsable(tree, skin_.doubling)) != nullptr) {
            PressAs(*button, "double");
        } else if (tree.Showing(skin_.throwCards) != nullptr) {
            OwnTurn(tree);
        } else {
            hinted_ = false;
            putBack_ = 0;
        }
        return nullptr;
    }

    // How many presses this seat made so far.
    int presses() const { return presses_; }
    // What this seat pressed so far ("start", "card", "throw", "pass" ...).
    const std::set<std::string>& done() const { return done_; }
    const TableButtons& skin() const { return skin_; }

private:
    void PressAs(const TreeObject& object, const char* what) {
        press_(object);
        lastPress_ = plat::TickCount();
        ++presses_;
        done_.insert(what);
    }

    // The own turn, read afresh at each look: raised cards that may go are
    // thrown, ones that may not are put back; with none raised, the first
    // turn of a hand picks a card, else the hint chooses once and then the
    // turn is passed; a turn that can do neither (a lead) picks a card.
    void OwnTurn(const ObjectTree& tree) {
        const auto hand = OwnHand(tree, skin_);
        // A raised card stands above the row the hand rests on (the row
        // seen before, when every card left is raised).
        for (const TreeObject& card : hand) {
            restingY_ = std::max(restingY_, card.y);
        }
        std::vector<TreeObject> raised;
        for (const TreeObject& card : hand) {
            if (card.y < restingY_) {
                raised.push_back(card);
            }
        }
        const TreeObject* throwButton = FirstUsable(tree, skin_.throwCards);
        const TreeObject* pass = FirstUsable(tree, skin_.pass);
        if (!raised.empty()) {
            if (throwButton != nullptr) {
                PressAs(*throwButton, "throw");
                cardPicked_ = true;
                putBack_ = 0;
            } else {
                for (const TreeObject& card : raised) {
                    PressAs(card, "put back");
                }
                ++putBack_;
            }
            return;
        }
        if (hand.empty()) {
            return;
        }
        const TreeObject* hint = FirstUsable(tree, skin_.hint);
        if (!cardPicked_ || (pass == nullptr && (hint == nullptr || hinted_))) {
            // From the smallest card up (the hand is sorted big first), one
            // further each time the one before could not go.
            PressAs(hand[hand.size() - 1 - size_t(putBack_) % hand.size()], "card");
            cardPicked_ = true;
        } else if (hint != nullptr && !hinted_) {
            PressAs(*hint, "hint");
            hinted_ = true;
        } else {
            PressAs(*pass, "pass");
            hinted_ = false;
        }
    }

    static constexpr uint32_t kSettleMs = 150;

    Press press_;
    TableButtons skin_;
    std::set<std::string> done_;
    uint32_t lastPress_ = 0;
    int presses_ = 0;
    bool cardPicked_ = false;
    bool hinted_ = false;
    int putBack_ = 0;  // cards put back this turn
    int restingY_ = 0;
};

}  // namespace runtest
