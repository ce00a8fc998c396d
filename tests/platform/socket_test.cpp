/*
 * Checks the TCP calls over loopback: resolving hosts, connecting, sending and receiving whole
 * blocks, and waits that end by readiness, time or a signal. Listener binds to a port the kernel
 * picks, and Pair uses one to join a client and a server socket for the transfer tests. The
 * connect calls return their error code, with 0 for success, while the others leave the reason in
 * LastSocketError, which is read right after the call that failed.
 */
#include "platform/Socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/Thread.h"

using namespace plat;

namespace {

const Ipv4Endpoint kLoopbackAny{0x7F000001, 0};

// A listener on a free loopback port.
struct Listener {
    SocketHandle socket = ListenTcp(kLoopbackAny, 8);
    ~Listener() { CloseSocket(socket); }
    // Asks the socket for its address, since the port is known only after binding.
    Ipv4Endpoint Endpoint() const {
        Ipv4Endpoint local;
        LocalEndpoint(socket, local);
        return local;
    }
};

// A connected pair over loopback.
struct Pair {
    SocketHandle client = kInvalidSocket;
    SocketHandle server = kInvalidSocket;
    Pair() {
        // The listener lives only until the constructor ends; the accepted connection does not
        // depend on it. One thread can play both ends because the kernel completes the connection
        // in the backlog before AcceptTcp is called.
        Listener listener;
        client = CreateTcpSocket();
        EXPECT_EQ(ConnectWithTimeout(client, listener.Endpoint(), 1000), 0);
        server = AcceptTcp(listener.socket, 1000);
        EXPECT_NE(server, kInvalidSocket);
    }
    ~Pair() {
        CloseSocket(client);
        CloseSocket(server);
    }
};

}  // namespace

TEST(SocketResolve, EmptyDottedAndNamedHosts) {
    Ipv4Endpoint out;
    ASSERT_TRUE(ResolveIpv4("", 80, out));
    EXPECT_EQ(out.address, 0u);
    EXPECT_EQ(out.port, 80);
    ASSERT_TRUE(ResolveIpv4("10.1.2.3", 21250, out));
    EXPECT_EQ(out.address, 0x0A010203u);
    EXPECT_EQ(FormatIpv4(out.address), "10.1.2.3");
    ASSERT_TRUE(ResolveIpv4("localhost", 1, out));
    EXPECT_EQ(out.address >> 24, 127u);
    EXPECT_FALSE(ResolveIpv4("no-such-host.invalid", 1, out));
    EXPECT_EQ(LastSocketError(), kSocketInvalidArgument);
}

TEST(SocketConnect, ReachesAListenerAndBothEndsSeeEachOther) {
    Pair pair;
    EXPECT_TRUE(IsSocketConnected(pair.client));
    Ipv4Endpoint local, remote;
    ASSERT_TRUE(LocalEndpoint(pair.client, local));
    ASSERT_TRUE(RemoteEndpoint(pair.server, remote));
    EXPECT_EQ(local.port, remote.port);
}

TEST(SocketConnect, RefusedConnectIsAFailure) {
    Ipv4Endpoint closed;
    {
        Listener listener;
        // The port was in use a moment ago and has no listener after this block, so the connect is
        // refused at once and does not run into its time limit.
        closed = listener.Endpoint();
    }
    SocketHandle socket = CreateTcpSocket();
    int result = ConnectWithTimeout(socket, closed, 1000);
    EXPECT_NE(result, 0);
    EXPECT_NE(result, kSocketTimedOut);
    EXPECT_FALSE(IsSocketConnected(socket));
    CloseSocket(socket);
}

TEST(SocketConnect, WaitEndsOnTheWakeSignal) {
    // A listener whose backlog is full drops further connection attempts, so
    // the connect stays in progress until something ends the wait.
    Listener listener;
    std::vector<SocketHandle> fillers;
    int result = 0;
    // Nobody accepts, so the backlog of 8 fills up. A connect that finishes within 50 ms was
    // queued and the loop goes on; the first that does not stays pending as the last filler, which
    // the waits below use.
    for (int i = 0; i < 16 && result != kSocketWouldBlock; ++i) {
        SocketHandle socket = CreateTcpSocket();
        fillers.push_back(socket);
        result = StartConnect(socket, listener.Endpoint());
        if (result == kSocketWouldBlock && FinishConnect(socket, 50) == 0) {
            result = 0;  // queued by the kernel; try another
        }
    }
    ASSERT_EQ(result, kSocketWouldBlock);
    WakeSignal cancel;
    cancel.Set();
    // The signal is set before the wait begins and must still end it. Cancelling leaves the
    // connect in progress, so the next wait, without a signal, runs to its 20 ms limit.
    EXPECT_EQ(FinishConnect(fillers.back(), 5000, &cancel), kSocketCancelled);
    EXPECT_EQ(FinishConnect(fillers.back(), 20), kSocketTimedOut);
    for (SocketHandle socket : fillers) {
        CloseSocket(socket);
    }
}

TEST(SocketIo, SendAllAndRecvExactCarryALargeBlock) {
    Pair pair;
    std::vector<uint8_t> data(4 << 20);
    // The values wrap at 256, so byte i holds i % 256 and lost or moved pieces show in the
    // comparison.
    std::iota(data.begin(), data.end(), 0);
    std::vector<uint8_t> got(data.size());
    size_t received = 0;
    // Reading on another thread means the send does not depend on the kernel's buffers holding all
    // 4 MiB. The results are looked at only after Join, when the reader has finished writing them.
    Thread reader([&] { received = RecvExact(pair.server, got.data(), got.size(), 5000); });
    EXPECT_EQ(SendAll(pair.client, data.data(), data.size(), 2000), data.size());
    reader.Join(kInfinite);
    EXPECT_EQ(received, data.size());
    EXPECT_EQ(got, data);
}

TEST(SocketIo, GatheredSendCarriesManySpansInOrder) {
    // More spans than one call takes, empty ones among them, and 4 MiB in
    // all so that the kernel takes them in partial sends.
    std::vector<uint8_t> data(4 << 20);
    std::iota(data.begin(), data.end(), 0);
    std::vector<SendSpan> spans;
    for (size_t offset = 0, k = 0; offset < data.size(); ++k) {
        // Every seventh span is empty and the others grow: k = 0 gives 0 bytes, k = 1 gives 61, k
        // = 2 gives 62, k = 7 gives 0 again. The last is cut to what is left, which makes about
        // three thousand spans.
        const size_t size = std::min<size_t>(data.size() - offset, k % 7 == 0 ? 0 : 60 + k % 4000);
        spans.push_back({data.data() + offset, size});
        offset += size;
    }
    ASSERT_GT(spans.size(), 600u);
    Pair pair;
    std::vector<uint8_t> got(data.size());
    size_t received = 0;
    Thread reader([&] { received = RecvExact(pair.server, got.data(), got.size(), 5000); });
    EXPECT_EQ(SendAllGathered(pair.client, spans.data(), spans.size(), 2000), data.size());
    reader.Join(kInfinite);
    EXPECT_EQ(received, data.size());
    EXPECT_EQ(got, data);
    EXPECT_EQ(SendAllGathered(pair.client, spans.data(), 0, 2000), 0u);
}

TEST(SocketIo, GatheredSendStopsWhenThePeerDoesNotRead) {
    Pair pair;
    std::vector<uint8_t> data(32 << 20);
    // Both spans point at the same 32 MiB, so 64 MiB are offered for half the memory. With no
    // reader the buffers fill, and the call returns the part it sent.
    const SendSpan spans[2] = {{data.data(), data.size()}, {data.data(), data.size()}};
    size_t sent = SendAllGathered(pair.client, spans, 2, 50);
    EXPECT_LT(sent, 2 * data.size());
    EXPECT_EQ(LastSocketError(), kSocketTimedOut);
}

TEST(SocketIo, SendAllStopsWhenThePeerDoesNotRead) {
    Pair pair;
    std::vector<uint8_t> data(64 << 20);
    size_t sent = SendAll(pair.client, data.data(), data.size(), 50);
    EXPECT_LT(sent, data.size());
    EXPECT_EQ(LastSocketError(), kSocketTimedOut);
}

TEST(SocketIo, RecvReportsWouldBlockThenDataThenEnd) {
    Pair pair;
    char byte = 0;
    // No data yet is -1 with kSocketWouldBlock, so the call does not block; the end of the stream,
    // further down, is 0.
    EXPECT_EQ(SocketRecv(pair.client, &byte, 1), -1);
    EXPECT_EQ(LastSocketError(), kSocketWouldBlock);
    EXPECT_EQ(WaitSocket(pair.client, kReadable, 0), 0u);

    ASSERT_EQ(SocketSend(pair.server, "x", 1), 1);
    EXPECT_TRUE(WaitSocket(pair.client, kReadable, 1000) & kReadable);
    EXPECT_EQ(SocketRecv(pair.client, &byte, 1), 1);
    EXPECT_EQ(byte, 'x');

    ShutdownSocket(pair.server);
    // A shut down peer makes the socket readable although no byte follows, so a reader learns of
    // the end through the same wait.
    EXPECT_TRUE(WaitSocket(pair.client, kReadable, 1000) & kReadable);
    EXPECT_EQ(SocketRecv(pair.client, &byte, 1), 0);
}

TEST(SocketWait, WakeSignalEndsAWaitFromAnotherThread) {
    Pair pair;
    WakeSignal wake;
    EXPECT_FALSE(wake.IsSet());
    Thread setter([&] { wake.Set(); });
    // No data is sent, so only the signal can end this endless wait. It stays set until Clear, so
    // it does not matter whether Set runs before or after the wait begins.
    EXPECT_EQ(WaitSocket(pair.client, kReadable, kInfinite, &wake), kWoken);
    setter.Join(kInfinite);
    EXPECT_TRUE(wake.IsSet());
    wake.Clear();
    EXPECT_FALSE(wake.IsSet());
}

TEST(SocketAccept, TimesOutWithoutAConnection) {
    Listener listener;
    EXPECT_EQ(AcceptTcp(listener.socket, 10), kInvalidSocket);
    EXPECT_EQ(LastSocketError(), kSocketTimedOut);
}
