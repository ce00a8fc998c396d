// The table's chat: a line from a seated player or a looker goes to every
// other client at the table as the chat notification, without the sender's
// machine id, and back to the sender as its own table-chat line.
#include <algorithm>

#include "tools/dume-server/ClientLink.h"
#include "tools/dume-server/ServerTable.h"

namespace {

constexpr size_t kChatTextOffset = 48;
constexpr size_t kEchoTextOffset = 36;
constexpr int32_t kEchoOwnLine = 8;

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
