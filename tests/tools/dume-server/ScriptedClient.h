// A scripted client of the game server on the project's own socket client:
// it connects as the client does (hello, key entry 2, encryption), sends
// request bodies built as the client builds them and collects the server's
// notifications. All clients of a test post to the test's thread; Pump
// hands each notification to the client whose connection it came on.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "comm/ConnectionSettings.h"
#include "comm/DefSocketClient.h"
#include "comm/LittleEndian.h"
#include "comm/PackFlags.h"
#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Thread.h"

struct Note {
    uint32_t id = 0;
    std::vector<uint8_t> data;
};

struct Answer {
    bool ok = false;  // sent, and answered when an answer was wanted
    uint32_t code = 0;
    std::vector<uint8_t> data;
};

inline int32_t Word(const std::vector<uint8_t>& bytes, size_t index) {
    return 4 * index + 4 <= bytes.size() ? ReadI32Le(bytes.data() + 4 * index) : 0;
}

inline void SetWord(std::vector<uint8_t>& bytes, size_t index, int32_t value) {
    WriteU32Le(bytes.data() + 4 * index, static_cast<uint32_t>(value));
}

class ScriptedClient {
public:
    ScriptedClient(uint16_t port, int32_t userId, int32_t chair, int32_t tableNo = 1,
                   int32_t roomId = 301)
        : port_(port), userId_(userId), roomId_(roomId), tableNo_(tableNo), chair_(chair) {
        plat::EnsureMessageQueue();
        client_.SelectKey(2, PACK_FLAG_AES, 0);
    }
    ~ScriptedClient() { Close(); }

    bool Connect() {
        const auto* greeting = reinterpret_cast<const uint8_t*>(GetConnectGreeting());
        const auto length = static_cast<uint32_t>(GetConnectGreetingLength()) + 1;
        const bool open = client_.CreateAndOpen("127.0.0.1", port_, 5, 0, plat::CurrentThreadId(),
                                                0, greeting, length, 5000, 0) == 1;
        connectionId_ = client_.GetConnectionId();  // kept for the notices after a close
        return open;
    }
    void Close() { client_.Shutdown(); }

    int32_t UserId() const { return userId_; }
    int32_t RoomId() const { return roomId_; }
    int32_t TableNo() const { return tableNo_; }
    int32_t Chair() const { return chair_; }
    int32_t ConnectionId() const { return connectionId_; }

    Answer Call(uint32_t id, const std::vector<uint8_t>& body, bool wait = true) {
        _tagMSG_CONTEXT context{client_.GetSocket(), 0, wait ? 1 : 0, 0, {0, 0}};
        _tagMSG_PACKET request{};
        request.head.id = id;
        request.length = static_cast<int32_t>(body.size());
        request.data = body.empty() ? nullptr : const_cast<uint8_t*>(body.data());
        _tagMSG_PACKET response{};
        int32_t timedOut = 0;
        Answer answer;
        answer.ok = client_.SendPackedRequest(&context, &request, &response, &timedOut, 5000, 0, 0,
                                              1, nullptr, 0) != 0;
        if (answer.ok && wait) {
            answer.code = response.head.id;
            answer.data.assign(response.data, response.data + response.length);
        }
        FreePacketData(&response);
        return answer;
    }

    // A zero-filled body of `size` bytes that starts with the request head.
    std::vector<uint8_t> Head(size_t size) const {
        std::vector<uint8_t> body(size, 0);
        SetWord(body, 0, userId_);
        SetWord(body, 1, roomId_);
        SetWord(body, 2, tableNo_);
        SetWord(body, 3, chair_);
        return body;
    }

    // 200110 with the 108-byte enter record; the chair the server gave is
    // kept from the enter-table record (word 2).
    Answer Enter(bool lookOn = false) {
        std::vector<uint8_t> body(108, 0);
        SetWord(body, 0, userId_);
        SetWord(body, 3, roomId_);
        SetWord(body, 4, tableNo_);
        SetWord(body, 5, chair_);
        std::memcpy(body.data() + 24, "test-machine", 12);
        SetWord(body, 14, lookOn ? 1 : 0);
        Answer answer = Call(200110, body);
        if (answer.code == 210200 && !lookOn) {
            chair_ = Word(answer.data, 2);
        }
        return answer;
    }

    // The first notification with the id among those collected, or null.
    const Note* Find(uint32_t id) const {
        for (const Note& note : notes) {
            if (note.id == id) {
                return &note;
            }
        }
        return nullptr;
    }
    size_t Count(uint32_t id) const {
        size_t count = 0;
        for (const Note& note : notes) {
            count += note.id == id ? 1 : 0;
        }
        return count;
    }

    std::deque<Note> notes;  // every notification, in order of arrival
    size_t taken = 0;        // how many of them a player has read
    bool lost = false;       // the connection was closed or broke

private:
    CDefSocketClient client_;
    uint16_t port_;
    int32_t userId_;
    int32_t roomId_;
    int32_t tableNo_;
    int32_t chair_;
    int32_t connectionId_ = 0;
};

// Hands the next message of this thread's queue, when one comes within
// `waitMs`, to the client whose connection it came on; false when none came.
inline bool DeliverOne(const std::vector<ScriptedClient*>& clients, uint32_t waitMs) {
    plat::Message message;
    if (plat::GetMessage(message, waitMs) != plat::GetResult::kMessage) {
        return false;
    }
    if (message.id != WM_SOCKET_NOTIFY) {
        return true;
    }
    auto* context = reinterpret_cast<_tagMSG_CONTEXT*>(message.wparam);
    auto* packet = reinterpret_cast<_tagMSG_PACKET*>(message.lparam);
    for (ScriptedClient* client : clients) {
        if (client->ConnectionId() != context->connectionId) {
            continue;
        }
        if (context->serial == 0) {
            client->lost = true;  // a local notice: closed or broken
        } else {
            client->notes.push_back(
                {packet->head.id,
                 std::vector<uint8_t>(packet->data, packet->data + packet->length)});
        }
    }
    FreeSocketNotify(context, packet);
    return true;
}

// Delivers notifications for up to `waitMs`, or until `done` answers true
// (then true); without `done` it delivers for the whole time.
inline bool Pump(const std::vector<ScriptedClient*>& clients, uint32_t waitMs,
                 const std::function<bool()>& done = {}) {
    const uint32_t start = plat::TickCount();
    for (;;) {
        if (done && done()) {
            return true;
        }
        const uint32_t elapsed = plat::TickCount() - start;
        if (elapsed >= waitMs) {
            return !done;
        }
        DeliverOne(clients, std::min<uint32_t>(waitMs - elapsed, 20));
    }
}
