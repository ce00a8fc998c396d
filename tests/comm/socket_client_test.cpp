/*
 * Drives the socket client over loopback connections against scripted peers. A typical test starts
 * a peer, opens the client with this thread as owner, sends through Request, and takes what the
 * client posts to the thread's message queue with NextNotice. Both helpers copy the result and
 * free the client's memory, so the tests hold plain values. The queue must exist before the client
 * opens, and the client is shut down before the final drain, or a late notice could reach the next
 * test.
 */
#include "comm/DefSocketClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator statistics (its interface header is not always
// installed with the compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "comm/ConnectionSettings.h"
#include "comm/Frame.h"
#include "comm/LittleEndian.h"
#include "comm/PackFlags.h"
#include "comm/Packager.h"
#include "comm/SyncProxySocket.h"
#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "tools/testpeers/FloodPeer.h"
#include "tools/testpeers/GameServerPeer.h"
#include "tools/testpeers/ProxyPeer.h"

using testpeers::GameServerPeer;
using testpeers::ServerRequest;
using testpeers::ServerScript;
using testpeers::ServerSession;

namespace {

constexpr uint32_t kRequestId = 201001;

// The bytes count up from the seed and wrap at 256. The first byte is the seed itself, so a
// receiver can rebuild the expected block from it.
std::vector<uint8_t> Bytes(size_t count, uint8_t seed = 0) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), seed);
    return bytes;
}

struct Reply {
    int result = 0;
    // The client writes 0 or 1, so -1 shows up if a call leaves the flag alone.
    int32_t timedOut = -1;
    uint32_t code = 0;
    std::vector<uint8_t> data;
};

Reply Request(CSocketClient& client, uint32_t id, const std::vector<uint8_t>& data,
              uint32_t timeoutMs = 2000, bool wait = true) {
    // The third field tells the client whether the call waits for a response.
    _tagMSG_CONTEXT context{client.GetSocket(), 0, wait ? 1 : 0, 0, {0, 0}};
    _tagMSG_PACKET packet{};
    packet.head.id = id;
    packet.length = static_cast<int32_t>(data.size());
    // The packet's field is a plain pointer, hence the cast. It points into the caller's vector,
    // which lives until the call returns.
    packet.data = const_cast<uint8_t*>(data.data());
    _tagMSG_PACKET response{};
    // A marker that stays in place when the client does not touch the response, which the test
    // without a wait relies on.
    response.head.id = 0xDEAD;
    Reply reply;
    reply.result = client.SendPackedRequest(&context, &packet, &response, &reply.timedOut,
                                            timeoutMs, 0, 0, 1, nullptr, 0);
    reply.code = response.head.id;
    // The data is copied first, since FreePacketData releases the block it points to.
    if (response.data != nullptr) {
        reply.data.assign(response.data, response.data + response.length);
    }
    FreePacketData(&response);
    return reply;
}

// One WM_SOCKET_NOTIFY taken from the calling thread's queue and freed.
struct Notice {
    _tagMSG_CONTEXT context{};
    uint32_t id = 0;
    std::vector<uint8_t> data;
};

// Gives nothing when the time runs out and also when the queue reports anything but a message.
// Messages of other kinds are taken off the queue and lost. The time-out starts anew for each
// message, so the whole wait can be longer than timeoutMs.
std::optional<Notice> NextNotice(uint32_t timeoutMs = 2000) {
    plat::Message message;
    for (;;) {
        if (plat::GetMessage(message, timeoutMs) != plat::GetResult::kMessage) {
            return std::nullopt;
        }
        if (message.id == WM_SOCKET_NOTIFY) {
            break;
        }
    }
    // The message carries two pointers, and whoever takes it off the queue has to free both.
    // Everything the tests need is copied into the Notice before FreeSocketNotify does so.
    auto* context = reinterpret_cast<_tagMSG_CONTEXT*>(message.wparam);
    auto* packet = reinterpret_cast<_tagMSG_PACKET*>(message.lparam);
    Notice notice;
    notice.context = *context;
    notice.id = packet->head.id;
    if (packet->data != nullptr) {
        notice.data.assign(packet->data, packet->data + packet->length);
    }
    FreeSocketNotify(context, packet);
    return notice;
}

// A wait of 0 takes what is already queued and stops at the first empty look, so it is complete
// only once nothing posts any more.
void DrainQueue() {
    while (NextNotice(0)) {
    }
}

class SocketClientTest : public testing::Test {
protected:
    // The queue comes first because notices are posted to this thread. Key 2 is the one that later
    // tests pass to GetPackKey to undo the packing.
    void SetUp() override {
        plat::EnsureMessageQueue();
        client_.SelectKey(2, PACK_FLAG_AES, 0);
    }
    // The client stops before the queue is drained; the other way round it could post a notice
    // after the drain, which would never be freed here.
    void TearDown() override {
        client_.Shutdown();
        DrainQueue();
    }

    // The window is 0 and the thread is this one, because a client takes one kind of owner and
    // refuses both together. The length plus one sends the greeting's closing zero as well.
    int Open(const GameServerPeer& server, int32_t greetingMode = 0) {
        return client_.CreateAndOpen("127.0.0.1", server.Port(), 2, 0, plat::CurrentThreadId(),
                                     greetingMode,
                                     reinterpret_cast<const uint8_t*>(GetConnectGreeting()),
                                     GetConnectGreetingLength() + 1, 2000, 0);
    }

    CDefSocketClient client_;
};

}  // namespace

TEST_F(SocketClientTest, HelloIsTheGreetingWithItsZeroBeforeAnyFrame) {
    GameServerPeer server;
    ASSERT_EQ(Open(server), 1);
    EXPECT_TRUE(client_.IsConnected());
    EXPECT_GT(client_.GetConnectionId(), 0);
    // The answer proves that the peer is past the hello, so it can be read without waiting.
    ASSERT_EQ(Request(client_, kRequestId, {}).result, 1);

    std::vector<uint8_t> hello = server.Hello();
    // 4 bytes of little-endian length, here 21, then 20 characters and their zero.
    ASSERT_EQ(hello.size(), 25u);
    EXPECT_EQ(std::vector<uint8_t>(hello.begin(), hello.begin() + 4),
              (std::vector<uint8_t>{21, 0, 0, 0}));
    EXPECT_EQ(std::memcmp(hello.data() + 4, GetConnectGreeting(), 21), 0);
    EXPECT_EQ(hello.back(), 0);
}

TEST_F(SocketClientTest, RequestsAndResponsesSpanSeveralFragments) {
    ServerScript script;
    script.onRequest = [](ServerSession& session, const ServerRequest& request) {
        // The answer: the request's data three times, result = its length.
        std::vector<uint8_t> data;
        for (int i = 0; i < 3; ++i) {
            data.insert(data.end(), request.data.begin(), request.data.end());
        }
        session.Respond(request.serial, static_cast<uint32_t>(request.data.size()), data);
    };
    GameServerPeer server(script);
    ASSERT_EQ(Open(server), 1);
    // No compression is selected, so 9000 bytes need at least three pieces of up to 4000 and the
    // answer of 27000 at least seven. Size 0 checks that an empty packet is still answered.
    for (size_t size : {0u, 1u, 3999u, 9000u}) {
        std::vector<uint8_t> data = Bytes(size, static_cast<uint8_t>(size));
        Reply reply = Request(client_, kRequestId, data);
        ASSERT_EQ(reply.result, 1) << size;
        EXPECT_EQ(reply.timedOut, 0);
        EXPECT_EQ(reply.code, size);
        ASSERT_EQ(reply.data.size(), 3 * size);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), reply.data.begin()));
    }
    // The wait guarantees that the fourth entry exists before it is indexed below.
    ASSERT_TRUE(server.WaitForRequests(4, 1000));
    EXPECT_EQ(server.Requests()[3].head.id, kRequestId);
    EXPECT_EQ(server.Requests()[3].data.size(), 9000u);
    // The last answer alone has 27000 data bytes, and the heads and the earlier answers come on
    // top.
    EXPECT_GT(client_.GetReceivedTotal(), 27000);
    EXPECT_GT(client_.GetReadCount(), 0);
}

TEST_F(SocketClientTest, RequestWithoutWaitReturnsAtOnceAndLeavesTheResponseAlone) {
    GameServerPeer server;
    ASSERT_EQ(Open(server), 1);
    Reply reply = Request(client_, kRequestId, Bytes(10), 2000, false);
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(reply.timedOut, 0);
    EXPECT_EQ(reply.code, 0xDEADu);
    // The call can return before the server has read the request, so the record has to be waited
    // for.
    ASSERT_TRUE(server.WaitForRequests(1, 1000));
    EXPECT_FALSE(server.Requests()[0].responseExpected);
}

TEST_F(SocketClientTest, ServerMessageArrivingWhileARequestWaitsGoesToTheOwner) {
    ServerScript script;
    script.onRequest = [](ServerSession& session, const ServerRequest& request) {
        // Sent ahead of the response on the same stream, so the client meets the message while the
        // request is still waiting and must not take it for the answer.
        session.Notify(5001, {1, 2, 3});
        session.Respond(request.serial, 0, {9});
    };
    GameServerPeer server(script);
    ASSERT_EQ(Open(server), 1);
    Reply reply = Request(client_, kRequestId, {});
    ASSERT_EQ(reply.result, 1);
    EXPECT_EQ(reply.data, std::vector<uint8_t>{9});

    std::optional<Notice> notice = NextNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->id, 5001u);
    EXPECT_EQ(notice->data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(notice->context.connectionId, client_.GetConnectionId());
    EXPECT_EQ(notice->context.socket, client_.GetSocket());
    // The server numbers its messages from 1, and the client's first request has serial 1 too. It
    // is therefore the kind of the packet, not the serial, that keeps a message apart from a
    // response.
    EXPECT_EQ(notice->context.serial, 1);
}

TEST_F(SocketClientTest, ServerMessagesReachAnOwnerWindow) {
    GameServerPeer server;
    std::vector<uint32_t> ids;
    plat::WindowHandle window =
        plat::CreateMessageWindow([&](plat::WindowHandle, uint32_t id, uint64_t w, int64_t l) {
            // The window's handler becomes the owner of both pointers, just as NextNotice does for
            // a thread, and frees them after reading the id.
            if (id == WM_SOCKET_NOTIFY) {
                auto* packet = reinterpret_cast<_tagMSG_PACKET*>(l);
                ids.push_back(packet->head.id);
                FreeSocketNotify(reinterpret_cast<_tagMSG_CONTEXT*>(w), packet);
            }
            return 0;
        });
    ASSERT_EQ(
        client_.CreateAndOpen("127.0.0.1", server.Port(), 2, window, 0, 0,
                              reinterpret_cast<const uint8_t*>(GetConnectGreeting()), 21, 2000, 0),
        1);
    ASSERT_EQ(Request(client_, kRequestId, {}).result, 1);
    ASSERT_TRUE(server.Run([](ServerSession& session) { session.Notify(7, {}); }));
    plat::Message message;
    // A message for a window also passes through this thread's queue; the handler runs when it is
    // dispatched here.
    ASSERT_EQ(plat::GetMessage(message, 2000), plat::GetResult::kMessage);
    EXPECT_EQ(message.window, window);
    plat::DispatchMessage(message);
    EXPECT_EQ(ids, std::vector<uint32_t>{7});
    // Shut down before the window goes, so that nothing is posted to a destroyed window. The
    // second Shutdown in TearDown must therefore be harmless.
    client_.Shutdown();
    plat::DestroyWindow(window);
}

TEST_F(SocketClientTest, BothAnOwnerWindowAndAnOwnerThreadAreRefused) {
    GameServerPeer server;
    plat::WindowHandle window = plat::CreateMessageWindow(
        [](plat::WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t{0}; });
    EXPECT_EQ(
        client_.CreateAndOpen("127.0.0.1", server.Port(), 2, window, plat::CurrentThreadId(), 0,
                              reinterpret_cast<const uint8_t*>(GetConnectGreeting()), 21, 2000, 0),
        0);
    // An id of 0 stands for no connection; the refusal must not leave a half-opened one.
    EXPECT_EQ(client_.GetConnectionId(), 0);
    EXPECT_FALSE(client_.IsConnected());
    plat::DestroyWindow(window);
}

TEST_F(SocketClientTest, RefusedConnectFails) {
    uint16_t closed = testpeers::ClosedLoopbackPort();
    EXPECT_EQ(
        client_.CreateAndOpen("127.0.0.1", closed, 2, 0, plat::CurrentThreadId(), 0,
                              reinterpret_cast<const uint8_t*>(GetConnectGreeting()), 21, 2000, 0),
        0);
    EXPECT_EQ(client_.GetConnectionId(), 0);
    // A request on a client that never connected fails instead of waiting for its time-out.
    EXPECT_EQ(Request(client_, kRequestId, {}).result, 0);
}

TEST_F(SocketClientTest, LateResponseNeverCompletesTheNextRequest) {
    // The first request is held; its answer goes out just before the
    // second's, which therefore follows a stale response on the wire.
    ServerScript script;
    int32_t held = 0;
    // Serials start at 1, so 0 can mean that no request is held yet. The first call just remembers
    // its serial, and the second sends both answers.
    script.onRequest = [&held](ServerSession& session, const ServerRequest& request) {
        if (held == 0) {
            held = request.serial;
            return;
        }
        session.Respond(held, 1, {'o', 'l', 'd'});
        session.Respond(request.serial, 2, {'n', 'e', 'w'});
    };
    GameServerPeer server(script);
    ASSERT_EQ(Open(server), 1);
    // The short time-out is certain to run out, because the server stays silent until the second
    // request.
    Reply first = Request(client_, kRequestId, {}, 100);
    EXPECT_EQ(first.result, 0);
    EXPECT_EQ(first.timedOut, 1);
    Reply second = Request(client_, kRequestId, {});
    ASSERT_EQ(second.result, 1);
    // Code 2 belongs to the second answer; a client that took the next response to arrive,
    // whatever its serial, would return 1 and the old data.
    EXPECT_EQ(second.code, 2u);
    EXPECT_EQ(second.data, (std::vector<uint8_t>{'n', 'e', 'w'}));
}

TEST_F(SocketClientTest, LateResponseAlreadyReceivedDoesNotAnswerTheNextRequest) {
    // The first request's answer arrives after its time-out and before the
    // second request; the second is never answered and must time out.
    ServerScript script;
    script.onRequest = [](ServerSession&, const ServerRequest&) {};
    GameServerPeer server(script);
    ASSERT_EQ(Open(server), 1);
    ASSERT_EQ(Request(client_, kRequestId, {}, 50).timedOut, 1);
    // The time-out alone does not prove that the server has read the request, and its serial is
    // needed for the next step.
    ASSERT_TRUE(server.WaitForRequests(1, 1000));
    int32_t firstSerial = server.Requests()[0].serial;
    // The answer is sent while no request waits. The client must not keep it as a finished
    // response that the next request would pick up.
    ASSERT_TRUE(server.Run([firstSerial](ServerSession& session) {
        session.Respond(firstSerial, 1, {'o', 'l', 'd'});
    }));
    Reply second = Request(client_, kRequestId, {}, 200);
    EXPECT_EQ(second.result, 0);
    EXPECT_EQ(second.timedOut, 1);
    EXPECT_TRUE(second.data.empty());
}

TEST_F(SocketClientTest, ServerClosingMidFrameGivesOneClosedNotice) {
    GameServerPeer server;
    ASSERT_EQ(Open(server), 1);
    // An answered request first, so that the session is known to be up before the server side is
    // driven by hand.
    ASSERT_EQ(Request(client_, kRequestId, {}).result, 1);
    ASSERT_TRUE(server.Run([](ServerSession& session) {
        // PacketFrames builds the bytes without sending them, which lets the test cut them in
        // half. The client is left in the middle of a frame when the connection closes.
        std::vector<uint8_t> frames = session.PacketFrames(FRAGMENT_KIND_MESSAGE, 1, 7, Bytes(50));
        frames.resize(frames.size() / 2);
        session.SendBytes(frames);
        session.Close();
    }));
    std::optional<Notice> notice = NextNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->id, SOCKET_NOTICE_CLOSED);
    // Serial 0 sets the client's own notices apart from server messages, which are numbered from
    // 1.
    EXPECT_EQ(notice->context.serial, 0);
    EXPECT_EQ(notice->context.connectionId, client_.GetConnectionId());
    EXPECT_TRUE(notice->data.empty());
    // The broken frame must not add an error notice to the closed notice.
    EXPECT_FALSE(NextNotice(50));
    // The socket stays until the owner shuts the client down.
    EXPECT_NE(client_.GetSocket(), plat::kInvalidSocket);
}

TEST_F(SocketClientTest, BadCrcGivesAnErrorNotice) {
    GameServerPeer server;
    ASSERT_EQ(Open(server), 1);
    ASSERT_EQ(Request(client_, kRequestId, {}).result, 1);
    ASSERT_TRUE(server.Run([](ServerSession& session) {
        std::vector<uint8_t> frames = session.PacketFrames(FRAGMENT_KIND_MESSAGE, 1, 7, Bytes(50));
        frames[70] ^= 0x10;  // a bit of the segment
        // The length of the stream is unchanged, so the frame still arrives whole and its checksum
        // is what gives the damage away.
        session.SendBytes(frames);
    }));
    std::optional<Notice> notice = NextNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->id, SOCKET_NOTICE_ERROR);
    EXPECT_FALSE(NextNotice(50));
}

TEST_F(SocketClientTest, ShutdownEndsAWaitingRequestAtOnce) {
    ServerScript script;
    script.onRequest = [](ServerSession&, const ServerRequest&) {};
    GameServerPeer server(script);
    ASSERT_EQ(Open(server), 1);
    // Calls Shutdown from a second thread, and not before the server has the request, so that it
    // strikes while the sender is waiting.
    plat::Thread closer([&] {
        if (server.WaitForRequests(1, 5000)) {
            client_.Shutdown();
        }
    });
    uint32_t start = plat::TickCount();
    Reply reply = Request(client_, kRequestId, {}, 30000);
    closer.Join(plat::kInfinite);
    EXPECT_EQ(reply.result, 0);
    // The flag is 1 although the 30 seconds have not passed, so it also stands for a wait that was
    // ended by Shutdown.
    EXPECT_EQ(reply.timedOut, 1);
    // Far below the request's own time-out of 30 seconds, which shows that the wait was cut short.
    EXPECT_LT(plat::TickCount() - start, 10000u);
    EXPECT_EQ(client_.GetConnectionId(), 0);
    EXPECT_EQ(client_.GetSocket(), plat::kInvalidSocket);
}

TEST_F(SocketClientTest, ReconnectGivesANewIdSoStalePacketsAreRecognised) {
    GameServerPeer server;
    ASSERT_EQ(Open(server), 1);
    int32_t first = client_.GetConnectionId();
    ASSERT_TRUE(server.Run([](ServerSession& session) { session.Notify(7, {}); }));
    ASSERT_EQ(Request(client_, kRequestId, {}).result, 1);  // the message is posted by now

    // Opened again without a Shutdown in between. The notice of the first connection stays in the
    // queue and carries the id it was posted with.
    ASSERT_EQ(Open(server), 1);
    EXPECT_NE(client_.GetConnectionId(), first);
    std::optional<Notice> stale = NextNotice();
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->context.connectionId, first);
    // A receiver compares with the current id and drops it.
    EXPECT_NE(stale->context.connectionId, client_.GetConnectionId());
    EXPECT_EQ(Request(client_, kRequestId, {4}).data, std::vector<uint8_t>{4});
    // Counted by now: the peer has served a request on the new connection.
    EXPECT_EQ(server.Connections(), 2);
}

TEST_F(SocketClientTest, GreetingModeOneWaitsForAndDropsTheServersFirstBytes) {
    ServerScript script;
    script.expectHello = false;
    // If these five bytes were not dropped, they would be read as the start of the first frame and
    // the request below would fail.
    script.serverGreeting = {'h', 'e', 'l', 'l', 'o'};
    GameServerPeer server(script);
    ASSERT_EQ(Open(server, 1), 1);
    Reply reply = Request(client_, kRequestId, {5});
    ASSERT_EQ(reply.result, 1);
    EXPECT_EQ(reply.data, std::vector<uint8_t>{5});
}

TEST_F(SocketClientTest, ConcurrentSendersNeverInterleaveFrames) {
    // One response is awaited per peer at a time, so these senders do not
    // wait; the server refuses the connection on any interleaved fragment.
    GameServerPeer server;
    ASSERT_EQ(Open(server), 1);
    std::atomic<int> sent{0};
    std::vector<plat::Thread> senders;
    for (int t = 0; t < 4; ++t) {
        // The number t is captured by value because the loop changes it while earlier threads
        // still run. The rest is shared by reference and outlives the threads, which are joined
        // below.
        senders.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                // The seeds are 0 to 9, 16 to 25, 32 to 41 and 48 to 57, so no two of the 40
                // requests carry the same bytes. At 9000 bytes each needs several fragments, which
                // gives the threads a chance to collide.
                std::vector<uint8_t> data = Bytes(9000, static_cast<uint8_t>(t * 16 + i));
                sent += Request(client_, kRequestId + t, data, 0, false).result;
            }
        });
    }
    for (plat::Thread& sender : senders) {
        sender.Join(plat::kInfinite);
    }
    EXPECT_EQ(sent, 40);
    ASSERT_TRUE(server.WaitForRequests(40, 5000));
    std::vector<int32_t> serials;
    for (const ServerRequest& request : server.Requests()) {
        // The first byte gives back the sender's seed, from which the whole block is rebuilt and
        // compared.
        uint8_t seed = request.data.empty() ? 0 : request.data[0];
        EXPECT_EQ(request.data, Bytes(9000, seed));
        serials.push_back(request.serial);
    }
    // Serials leave in the order they are given.
    EXPECT_TRUE(std::is_sorted(serials.begin(), serials.end()));
    EXPECT_EQ(server.Connections(), 1);
    // A refused connection would have posted a notice by now.
    EXPECT_FALSE(NextNotice(20));
}

TEST_F(SocketClientTest, ShortSendBreaksTheConnectionAndReportsIt) {
    // A server that accepts and never reads: the socket's buffers fill up.
    plat::SocketHandle listener = plat::ListenTcp(plat::Ipv4Endpoint{0x7F000001, 0}, 4);
    // The listener was opened on port 0, which lets the system choose a free one; LocalEndpoint
    // reads back which.
    plat::Ipv4Endpoint local;
    ASSERT_TRUE(plat::LocalEndpoint(listener, local));
    ASSERT_EQ(
        client_.CreateAndOpen("127.0.0.1", local.port, 2, 0, plat::CurrentThreadId(), 0,
                              reinterpret_cast<const uint8_t*>(GetConnectGreeting()), 21, 2000, 0),
        1);
    std::vector<uint8_t> block = Bytes(1 << 20);
    int sent = 0;
    // A request without a wait succeeds as long as the socket takes its bytes, so the loop ends at
    // the first send that falls short. The limit of 128 blocks of 1 MiB keeps it finite if none
    // does.
    while (sent < 128 && Request(client_, kRequestId, block, 0, false).result == 1) {
        ++sent;
    }
    EXPECT_LT(sent, 128);
    std::optional<Notice> notice = NextNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->id, SOCKET_NOTICE_ERROR);
    // The peer is blocked: nothing more goes out on a broken stream.
    EXPECT_EQ(Request(client_, kRequestId, {}, 0, false).result, 0);
    // The client lets go of its side before the listener is closed.
    client_.Shutdown();
    plat::CloseSocket(listener);
}

TEST_F(SocketClientTest, TenThousandRequestsInARowOnOneConnection) {
    GameServerPeer server;
    ASSERT_EQ(Open(server), 1);
    int answered = 0;
    for (int i = 0; i < 10000; ++i) {
        // The two low bytes of i: 300 gives 44 and 1. Up to 10000 every pair is different, so an
        // answer to another request would not match.
        std::vector<uint8_t> data = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)};
        Reply reply = Request(client_, kRequestId, data);
        if (reply.result == 1 && reply.data == data) {
            ++answered;
        }
    }
    EXPECT_EQ(answered, 10000);
    // Each finished request must be taken off the count, or it would have grown over the long run.
    EXPECT_EQ(client_.GetRequestsInFlight(), 0);
}

TEST_F(SocketClientTest, OpensOnAProxyTunnel) {
    GameServerPeer server;
    testpeers::ProxyScript script;
    script.kind = testpeers::ProxyKind::kSocks5;
    testpeers::ProxyPeer proxy(script);
    CSyncProxySocket tunnel;
    ASSERT_EQ(tunnel.ConnectSync("127.0.0.1", server.Port(), PROXY_SOCKS5, "127.0.0.1",
                                 proxy.Port(), "", "", 5, 1),
              1);
    // From here on the client works on the socket taken from the tunnel. The greeting is sent by
    // OpenConnected and not by the proxy step, which the hello of 25 bytes confirms.
    ASSERT_EQ(client_.OpenConnected(tunnel.Detach(), 0, plat::CurrentThreadId(), 0,
                                    reinterpret_cast<const uint8_t*>(GetConnectGreeting()), 21,
                                    2000, nullptr, 0, 5),
              1);
    EXPECT_EQ(Request(client_, kRequestId, {1, 2}).data, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(server.Hello().size(), 25u);
}

TEST(DefSocketClient, SelectKeyTakesATableEntryAndRefusesOthers) {
    CDefSocketClient client;
    EXPECT_EQ(client.SelectKey(2, PACK_FLAG_AES, 0), 1);
    EXPECT_EQ(client.SelectKey(4, PACK_FLAG_AES, 0), 0);
    EXPECT_EQ(client.SelectKey(-1, PACK_FLAG_AES, 0), 0);
    EXPECT_EQ(client.SetPackParams(nullptr, 0, PACK_FLAG_AES, 0), 1);
}

namespace {

// A client whose request stalls after taking its peer and before sending, as
// a request thread kept off the processor under load would.
class StallingClient : public CDefSocketClient {
public:
    // Runs on the requesting thread. It reports that the request has got this far and then waits
    // for the test, at most 5 seconds, so that a test that fails before the release cannot hang
    // it.
    int32_t PackRequest(const _tagMSG_PACKET& packet, uint32_t encryptFlags, uint32_t compressFlags,
                        CBuffer& pieces) override {
        entered.Set();
        release.Wait(5000);
        return CDefSocketClient::PackRequest(packet, encryptFlags, compressFlags, pieces);
    }
    plat::Event entered{true, false};
    plat::Event release{true, false};
};

}  // namespace

TEST(SocketClient, RequestThatCannotBeCutIntoPiecesIsNotSent) {
    // A segment size outside 1 to 4000 gives no pieces: the request fails
    // as not sent instead of reporting a send of nothing.
    plat::EnsureMessageQueue();
    GameServerPeer server;
    // One value just below and one just above the accepted range.
    for (const int32_t maxSegment : {0, 4001}) {
        // The base class is built directly because its constructor takes the segment size.
        CSocketClient client(GetPackKey(2), 128, PACK_FLAG_AES, 0, 1, maxSegment);
        ASSERT_EQ(client.CreateAndOpen("127.0.0.1", server.Port(), 2, 0, plat::CurrentThreadId(), 0,
                                       reinterpret_cast<const uint8_t*>(GetConnectGreeting()), 21,
                                       2000, 0),
                  1);
        // Waiting makes no difference: nothing was sent, so no answer can come, and the call has
        // to return with timedOut at 0 instead of sitting out its 2 seconds.
        for (const bool wait : {false, true}) {
            const Reply reply = Request(client, kRequestId, {1, 2}, 2000, wait);
            EXPECT_EQ(reply.result, 0) << maxSegment << " " << wait;
            EXPECT_EQ(reply.timedOut, 0) << maxSegment << " " << wait;
        }
        client.Shutdown();
    }
    DrainQueue();
}

TEST(SocketClientShutdown, RequestOutlastingTheShutdownWaitKeepsAWholePeer) {
    plat::EnsureMessageQueue();
    GameServerPeer server;
    StallingClient client;
    client.SelectKey(2, PACK_FLAG_AES, 0);
    ASSERT_EQ(
        client.CreateAndOpen("127.0.0.1", server.Port(), 2, 0, plat::CurrentThreadId(), 0,
                             reinterpret_cast<const uint8_t*>(GetConnectGreeting()), 21, 2000, 0),
        1);
    Reply reply;
    plat::Thread sender([&] { reply = Request(client, kRequestId, {1}); });
    // Shutdown may start only when the request already holds its peer, otherwise the request would
    // fail earlier and the overlap would not be tested.
    ASSERT_TRUE(client.entered.Wait(5000));
    client.Shutdown();  // gives up waiting for the request (3 s) and frees the peers
    // Set after Shutdown has returned. Its wait of 3 seconds is shorter than the 5 of PackRequest,
    // so the request is still stalled at that point.
    client.release.Set();
    sender.Join(plat::kInfinite);
    // The request goes on with the peer it holds and finds nothing to send on.
    EXPECT_EQ(reply.result, 0);
    // The flag is 0 since the request failed on sending and never began to wait.
    EXPECT_EQ(reply.timedOut, 0);
    DrainQueue();
}

namespace {

// Keeps the segments of every fragment it sends, joined.
class RecordingClient : public CDefSocketClient {
public:
    // Records the segment before passing it on. The fragments of one request come in order, so
    // joining them gives the packed stream back without its frame heads.
    int SendFragment(const uint8_t* segment, uint32_t segmentLength,
                     const _tagFRAGMENT_HEAD& header, int32_t crcFlag, const char* host,
                     int32_t port) override {
        packed.insert(packed.end(), segment, segment + segmentLength);
        return CDefSocketClient::SendFragment(segment, segmentLength, header, crcFlag, host, port);
    }
    std::vector<uint8_t> packed;
};

}  // namespace

TEST(DefSocketClient, SelectedKeyAndFlagsAreThoseOfThePackedStream) {
    plat::EnsureMessageQueue();
    GameServerPeer server;
    RecordingClient client;
    ASSERT_EQ(client.SelectKey(2, PACK_FLAG_AES, 0), 1);
    ASSERT_EQ(
        client.CreateAndOpen("127.0.0.1", server.Port(), 2, 0, plat::CurrentThreadId(), 0,
                             reinterpret_cast<const uint8_t*>(GetConnectGreeting()), 21, 2000, 0),
        1);
    ASSERT_EQ(Request(client, kRequestId, {1, 2, 3}).result, 1);
    client.Shutdown();

    // The encrypt layer's head is outermost; under it, the compress layer's.
    ASSERT_GE(client.packed.size(), kPackLayerBlockHead);
    EXPECT_EQ(ReadU32Le(client.packed.data()), PACK_FLAG_AES);
    CBuffer stream;
    stream.Append(client.packed.data(), static_cast<uint32_t>(client.packed.size()));
    // A separate packager with the same key and flags undoes the outer layer in place, which works
    // only if the client really used key 2.
    CPackager packager(GetPackKey(2), 128, PACK_FLAG_AES, 0);
    ASSERT_EQ(packager.EncryptLayer(stream, PACK_DIRECTION_UNPACK), 1);
    ASSERT_GE(stream.GetSize(), kPackLayerBlockHead);
    // The inner head holds the compress flags, 0 as passed to SelectKey.
    EXPECT_EQ(ReadU32Le(stream.GetData()), 0u);
    DrainQueue();
}

// ------------------------------------------------- a flooding server

namespace {

using testpeers::FloodPeer;
using testpeers::FloodScript;

// What the process holds: resident memory, or under AddressSanitizer (whose
// shadow and quarantine make the resident figure meaningless) the bytes
// allocated and not yet freed.
size_t MemoryInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The kernel gives this figure in kB, hence the factor. The first 6 characters are the
        // label, and stoul skips the blanks after it.
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoul(line.substr(6)) * 1024;
        }
    }
    return 0;
#endif
}

// The packets of the flood carry no cipher layer, so the figures are those of
// the receive path (the server's layer heads tell the client what to undo).
ServerScript PlainLayers() {
    ServerScript layers;
    layers.encryptFlags = 0;
    return layers;
}

// Prepares complete frames as bytes, because FloodPeer just writes its block again and again. The
// counter starts from 0 for every packet.
std::vector<uint8_t> Frames(uint32_t kind, int32_t serial, uint32_t id,
                            const std::vector<uint8_t>& data) {
    uint32_t counter = 0;
    return testpeers::BuildPacketFrames(PlainLayers(), kind, serial, id, data, &counter);
}

// `count` whole fragments of one message or response that never ends.
std::vector<uint8_t> EndlessFragments(uint32_t kind, int count) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> segment = Bytes(4000);
    _tagFRAGMENT_HEAD head{};
    head.kind = kind;
    head.serial = 1;
    CBuffer frame;
    for (int i = 1; i <= count; ++i) {
        // Indexes count from 1. When the block is sent again they start over, so the client sees
        // the same ones repeated instead of new ones.
        head.index = static_cast<uint32_t>(i);
        BuildFrame(head, segment.data(), static_cast<uint32_t>(segment.size()), true, frame);
        out.insert(out.end(), frame.GetData(), frame.GetData() + frame.GetSize());
    }
    return out;
}

// Does the work of Open for any client and a bare port, as FloodPeer is not a GameServerPeer.
int OpenOn(CSocketClient& client, uint16_t port) {
    return client.CreateAndOpen("127.0.0.1", port, 2, 0, plat::CurrentThreadId(), 0,
                                reinterpret_cast<const uint8_t*>(GetConnectGreeting()), 21, 2000,
                                0);
}

uint32_t ShutdownMs(CSocketClient& client) {
    const uint32_t start = plat::TickCount();
    client.Shutdown();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32.
    return plat::TickCount() - start;
}

// Shutdown's own bound is 200 ms for the worker; this leaves room for a
// loaded machine and the sanitizers.
constexpr uint32_t kShutdownBoundMs = 2000;

}  // namespace

TEST_F(SocketClientTest, LargeResponseArrivesWhole) {
    // 15 MiB: far more than one burst of the worker, in 3933 fragments.
    const std::vector<uint8_t> data = Bytes(15u << 20, 3);
    FloodScript script;
    // Serial 1 is that of the client's first request, so the prepared block answers the one below.
    script.block = Frames(FRAGMENT_KIND_RESPONSE, 1, 77, data);
    // Holds the block back until the request has come in; an answer ahead of it would find nobody
    // waiting.
    script.afterFirstFrame = true;
    FloodPeer server(script);
    ASSERT_EQ(OpenOn(client_, server.Port()), 1);
    Reply reply = Request(client_, kRequestId, {}, 60000);
    ASSERT_EQ(reply.result, 1);
    EXPECT_EQ(reply.code, 77u);
    // Compared as a bool so that a failure does not print millions of bytes.
    EXPECT_TRUE(reply.data == data);
    EXPECT_EQ(uint64_t(client_.GetReceivedTotal()), script.block.size());
}

TEST_F(SocketClientTest, FloodOfServerMessagesIsDeliveredInBoundedMemory) {
    // 16 messages of 12000 bytes (three fragments each), sent again and
    // again: 200 MB on the wire.
    FloodScript script;
    for (int32_t serial = 1; serial <= 16; ++serial) {
        std::vector<uint8_t> frames = Frames(FRAGMENT_KIND_MESSAGE, serial, 9000 + uint32_t(serial),
                                             Bytes(12000, uint8_t(serial)));
        script.block.insert(script.block.end(), frames.begin(), frames.end());
    }
    // One block has a little over 16 * 12000 = 192000 bytes, so this is at most 1092 repeats. The
    // division rounds down to whole blocks, which keeps the expected count exact.
    script.repeats = (200u << 20) / script.block.size();
    const uint64_t expected = script.repeats * 16;
    FloodPeer server(script);
    const size_t before = MemoryInUse();
    ASSERT_EQ(OpenOn(client_, server.Port()), 1);

    size_t peak = 0;
    uint64_t delivered = 0;
    for (; delivered < expected; ++delivered) {
        std::optional<Notice> notice = NextNotice(10000);
        ASSERT_TRUE(notice) << delivered << " of " << expected;
        // The serials run from 1 to 16 and start over: message 16, counted from 0, has serial 1
        // again. A lost, doubled or reordered message shows at once.
        const uint32_t serial = uint32_t(delivered % 16) + 1;
        ASSERT_EQ(notice->id, 9000 + serial);
        ASSERT_EQ(notice->data.size(), 12000u);
        // The full comparison and the memory reading are made at every 256th message, which keeps
        // this reader fast enough to follow the flood. As 256 is a multiple of 16, the compared
        // message is the one with serial 1.
        if (delivered % 256 == 0) {
            EXPECT_TRUE(notice->data == Bytes(12000, uint8_t(serial)));
            peak = std::max(peak, MemoryInUse());
        }
    }
    EXPECT_EQ(delivered, expected);
    // Less than a third of the 200 MiB sent, so a client that piled up a large part of the flood
    // would go over it.
    EXPECT_LT(peak, size_t(64) << 20) << "before the flood: " << before;
    EXPECT_FALSE(NextNotice(20)) << "nothing but the messages";
}

TEST_F(SocketClientTest, EndlessStreamOfMessagesIsHandedOnAsItArrivesAndShutdownEnds) {
    FloodScript script;
    script.block = Frames(FRAGMENT_KIND_MESSAGE, 1, 9001, Bytes(500));
    // With 0 the peer repeats the block without end.
    script.repeats = 0;
    FloodPeer server(script);
    ASSERT_EQ(OpenOn(client_, server.Port()), 1);
    // One message is enough to show delivery in mid-stream. Those that follow stay queued until
    // TearDown frees them.
    std::optional<Notice> notice = NextNotice(10000);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->id, 9001u);
    // Shutdown has to succeed while bytes are still arriving, so it cannot wait for the stream to
    // fall quiet.
    EXPECT_LT(ShutdownMs(client_), kShutdownBoundMs);
    EXPECT_GT(server.BytesWritten(), 0u);
}

TEST_F(SocketClientTest, EndlessFragmentsEndTheRequestAtItsTimeOutAndShutdownEnds) {
    // A message that never ends (dropped at the message cap, its repeats
    // ignored), and a response to the waiting request that never ends (its
    // repeated indexes ignored): nothing completes, reading goes on.
    for (uint32_t kind : {FRAGMENT_KIND_MESSAGE, FRAGMENT_KIND_RESPONSE}) {
        FloodScript script;
        script.block = EndlessFragments(kind, 64);
        script.repeats = 0;
        script.afterFirstFrame = true;
        FloodPeer server(script);
        // The same client is opened again for the second kind, after the Shutdown at the end of
        // the first round.
        ASSERT_EQ(OpenOn(client_, server.Port()), 1) << kind;
        const uint32_t start = plat::TickCount();
        Reply reply = Request(client_, kRequestId, {}, 500);
        const uint32_t waited = plat::TickCount() - start;
        EXPECT_EQ(reply.result, 0) << kind;
        EXPECT_EQ(reply.timedOut, 1) << kind;
        // The stream of fragments must not cut the wait short, and the upper bound below shows
        // that it does not stretch it either.
        EXPECT_GE(waited, 500u) << kind;
        EXPECT_LT(waited, 5000u) << kind;
        EXPECT_GT(client_.GetReceivedTotal(), 0) << kind;
        EXPECT_LT(ShutdownMs(client_), kShutdownBoundMs) << kind;
        // Looked at after Shutdown, when nothing more can be posted: no unfinished message was
        // handed on and no error was reported.
        EXPECT_FALSE(NextNotice(0)) << kind;
    }
}
