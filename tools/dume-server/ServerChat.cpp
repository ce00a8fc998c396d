// The table's chat: a line from a seated player or a looker goes to every
// other client at the table as the chat notification, without the sender's
// machine id, and back to the sender as its own table-chat line. With a
// chat pause the bots talk too, one line per pause.
#include <algorithm>
#include <cstring>

#include "tools/dume-server/ClientLink.h"
#include "tools/dume-server/ServerTable.h"

namespace {

constexpr size_t kChatTextOffset = 48;
constexpr size_t kEchoTextOffset = 36;
constexpr int32_t kEchoOwnLine = 8;

// What the bots say in turn: plain text, faces of the skin and colours,
// the kinds of line a table's chat box lays out.
constexpr const char* kBotLines[] = {
    "大家好 #打牌",       "<c=255>快点出牌啊<>",          "这把牌不错 #胜利 #加油",
    "#疑问 怎么不叫分?",  "<c=16711680>炸弹来了<> #财神", "good game, one more",
    "#大哭 #没钱 输光了", "<e=b>稳住<> 别急 #抱歉",
};

}  // namespace

void ServerTable::OnChat(RequestContext& context) {
    std::vector<uint8_t> body = context.request.data;
    if (body.size() != kChatSize) {
        return output_.Refuse(context, "bad length");
    }
    if (!HeadIsSeat(context, ReadRequestHead(body))) {
        return;
    }
    // The others see the line, not the sender's machine; the text ends
    // inside the body whatever was sent.
    std::fill(body.begin() + 16, body.begin() + kChatTextOffset, 0);
    body.back() = 0;
    Broadcast(kNtfChat, body, &context.link);
    std::vector<uint8_t> echo(kEchoTextOffset + (kChatSize - kChatTextOffset), 0);
    PutWord(echo, 0, context.link.userId);
    PutWord(echo, 8, kEchoOwnLine);
    std::copy(body.begin() + kChatTextOffset, body.end(), echo.begin() + kEchoTextOffset);
    output_.Send(context.link, kNtfTableChat, echo);
}

void ServerTable::BotChat(uint32_t now) {
    if (settings_.botChatMs == 0 || now - lastBotChatAt_ < settings_.botChatMs) {
        return;
    }
    lastBotChatAt_ = now;
    std::vector<int32_t> bots;
    for (int32_t c = 0; c < static_cast<int32_t>(seats_.size()); ++c) {
        if (seats_[c].bot) {
            bots.push_back(c);
        }
    }
    if (bots.empty() || !HasClients()) {
        return;
    }
    const uint32_t said = botLinesSaid_++;
    const int32_t chair = bots[said % bots.size()];
    std::vector<uint8_t> body(kChatSize, 0);
    PutWord(body, 0, seats_[chair].userId);
    PutWord(body, 4, settings_.roomId);
    PutWord(body, 8, settings_.tableNo);
    PutWord(body, 12, chair);
    const char* line = kBotLines[said % std::size(kBotLines)];
    std::memcpy(body.data() + kChatTextOffset, line,
                std::min(std::strlen(line), kChatSize - kChatTextOffset - 1));
    Broadcast(kNtfChat, body);
}
