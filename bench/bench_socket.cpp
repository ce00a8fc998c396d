// The socket client over loopback, each figure beside the bare TCP exchange of
// the same wire bytes in the same run (the floor set by the kernel):
// - a request and its response through CDefSocketClient (pack, frame, CRC,
//   send, worker thread, reassembly, unpack, wake the waiting caller), with
//   a server that answers from prepared frames (the client's path alone)
//   and with the scripted server that unpacks each request and packs its
//   answer; beside a bare ping-pong;
// - receiving one large response, and a stream of small server messages
//   delivered to the owner's queue, from a flooding server; beside a bare
//   stream of the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "comm/ConnectionSettings.h"
#include "comm/DefSocketClient.h"
#include "comm/PackFlags.h"
#include "comm/Packager.h"
#include "comm/PacketCodec.h"
#include "comm/Segments.h"
#include "platform/MessageQueue.h"
#include "tools/testpeers/FloodPeer.h"
#include "tools/testpeers/GameServerPeer.h"
#include "tools/testpeers/ProxyPeer.h"

namespace {

constexpr uint32_t kLoopback = 0x7F000001;
constexpr uint32_t kRequestId = 201001;

// Bytes one frame sequence of a packet with `dataSize` bytes of data takes
// on the wire: the packed stream plus 60 bytes of framing per piece.
size_t WireBytes(size_t dataSize) {
    std::vector<uint8_t> data(dataSize, 0x5a);
    _tagMSG_PACKET packet{};
    packet.length = static_cast<int32_t>(dataSize);
    packet.data = data.data();
    CBuffer plain;
    BuildPlainPacket(packet, plain);
    CPackager(GetPackKey(2), 128, PACK_FLAG_AES, 0).Process(plain, PACK_DIRECTION_PACK);
    const size_t packed = plain.GetSize();
    CBuffer pieces;
    const int32_t count = SplitSegments(plain, pieces, 4000);
    return packed + 60 * static_cast<size_t>(count);
}

bool OpenClient(CDefSocketClient& client, uint16_t port) {
    plat::EnsureMessageQueue();
    client.SelectKey(2, PACK_FLAG_AES, 0);
    return client.CreateAndOpen("127.0.0.1", port, 2, 0, plat::CurrentThreadId(), 0,
                                reinterpret_cast<const uint8_t*>(GetConnectGreeting()), 21, 2000,
                                0) == 1;
}

void RunRequests(benchmark::State& state, uint16_t port, size_t size) {
    CDefSocketClient client;
    if (!OpenClient(client, port)) {
        state.SkipWithError("no connection");
        return;
    }
    std::vector<uint8_t> data(size, 0x5a);
    _tagMSG_CONTEXT context{client.GetSocket(), 0, 1, 0, {0, 0}};
    _tagMSG_PACKET request{};
    request.head.id = kRequestId;
    request.length = static_cast<int32_t>(size);
    request.data = data.data();
    for (auto _ : state) {
        _tagMSG_PACKET response{};
        int32_t timedOut = 0;
        if (!client.SendPackedRequest(&context, &request, &response, &timedOut, 5000, 0, 0, 1,
                                      nullptr, 0) ||
            response.length != request.length) {
            state.SkipWithError("request failed");
            break;
        }
        FreePacketData(&response);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 *
                            static_cast<int64_t>(WireBytes(size)));
    client.Shutdown();
}

// The answer goes out from frames packed once, renumbered for each request:
// the server's work is about the echo peer's, so the figure is the client's.
void BM_RequestRoundTrip(benchmark::State& state) {
    const auto size = static_cast<size_t>(state.range(0));
    testpeers::ServerScript script;
    uint32_t counter = 0;
    const std::vector<uint8_t> prepared = testpeers::BuildPacketFrames(
        script, FRAGMENT_KIND_RESPONSE, 1, kRequestId, std::vector<uint8_t>(size, 0xa5), &counter);
    std::vector<uint8_t> answer;
    script.onRequestFrames = [&](testpeers::ServerSession& session, int32_t serial) {
        answer = prepared;
        testpeers::RenumberFrames(answer, serial);
        session.SendBytes(answer);
    };
    testpeers::GameServerPeer server(script);
    RunRequests(state, server.Port(), size);
}

// The scripted server unpacks every request and packs its answer, as a game
// server does; its work is part of the figure.
void BM_RequestRoundTripUnpackingServer(benchmark::State& state) {
    testpeers::GameServerPeer server;
    RunRequests(state, server.Port(), static_cast<size_t>(state.range(0)));
}

void BM_BareTcpPingPong(benchmark::State& state) {
    const size_t wire = WireBytes(static_cast<size_t>(state.range(0)));
    testpeers::EchoPeer echo;
    plat::SocketHandle socket = plat::CreateTcpSocket();
    if (plat::ConnectWithTimeout(socket, plat::Ipv4Endpoint{kLoopback, echo.Port()}, 2000) != 0) {
        state.SkipWithError("no connection");
        return;
    }
    std::vector<uint8_t> out(wire, 0x5a);
    std::vector<uint8_t> back(wire);
    for (auto _ : state) {
        if (plat::SendAll(socket, out.data(), wire, 2000) != wire ||
            plat::RecvExact(socket, back.data(), wire, 2000) != wire) {
            state.SkipWithError("ping-pong failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 *
                            static_cast<int64_t>(wire));
    plat::CloseSocket(socket);
}

// ------------------------------------------------------------ receiving

// The flood's packets carry no cipher layer (the cipher has its own figures
// in bench_wire); the server's layer heads tell the client so.
std::vector<uint8_t> PlainFrames(uint32_t kind, int32_t serial, uint32_t id, size_t size) {
    testpeers::ServerScript layers;
    layers.encryptFlags = 0;
    uint32_t counter = 0;
    return testpeers::BuildPacketFrames(layers, kind, serial, id, std::vector<uint8_t>(size, 0x3c),
                                        &counter);
}

constexpr size_t kLargeResponse = 15u << 20;
constexpr size_t kSmallMessage = 100;
constexpr int kMessagesPerBlock = 1000;
constexpr uint64_t kMessageBlocks = 20;  // 20000 messages a connection

std::vector<uint8_t> LargeResponse() {
    return PlainFrames(FRAGMENT_KIND_RESPONSE, 1, 77, kLargeResponse);
}

std::vector<uint8_t> SmallMessages() {
    std::vector<uint8_t> block;
    for (int32_t serial = 1; serial <= kMessagesPerBlock; ++serial) {
        std::vector<uint8_t> frames =
            PlainFrames(FRAGMENT_KIND_MESSAGE, serial, 9001, kSmallMessage);
        block.insert(block.end(), frames.begin(), frames.end());
    }
    return block;
}

// A connection per iteration (its set-up is a small part of the transfer):
// the request, then the 15 MiB answer reassembled and unpacked.
void BM_ReceiveLargeResponse(benchmark::State& state) {
    testpeers::FloodScript script;
    script.block = LargeResponse();
    script.afterFirstFrame = true;
    testpeers::FloodPeer server(script);
    _tagMSG_PACKET request{};
    request.head.id = kRequestId;
    for (auto _ : state) {
        CDefSocketClient client;
        if (!OpenClient(client, server.Port())) {
            state.SkipWithError("no connection");
            break;
        }
        _tagMSG_CONTEXT context{client.GetSocket(), 0, 1, 0, {0, 0}};
        _tagMSG_PACKET response{};
        int32_t timedOut = 0;
        if (!client.SendPackedRequest(&context, &request, &response, &timedOut, 30000, 0, 0, 1,
                                      nullptr, 0) ||
            size_t(response.length) != kLargeResponse) {
            state.SkipWithError("no response");
            break;
        }
        FreePacketData(&response);
        client.Shutdown();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(script.block.size()));
}

// A connection per iteration: 20000 messages of 100 bytes taken from the
// owner's queue as the worker posts them.
void BM_ReceiveServerMessages(benchmark::State& state) {
    testpeers::FloodScript script;
    script.block = SmallMessages();
    script.repeats = kMessageBlocks;
    testpeers::FloodPeer server(script);
    const uint64_t expected = kMessageBlocks * kMessagesPerBlock;
    for (auto _ : state) {
        CDefSocketClient client;
        if (!OpenClient(client, server.Port())) {
            state.SkipWithError("no connection");
            break;
        }
        uint64_t delivered = 0;
        plat::Message message;
        while (delivered < expected &&
               plat::GetMessage(message, 5000) == plat::GetResult::kMessage) {
            if (message.id == WM_SOCKET_NOTIFY) {
                FreeSocketNotify(reinterpret_cast<_tagMSG_CONTEXT*>(message.wparam),
                                 reinterpret_cast<_tagMSG_PACKET*>(message.lparam));
                ++delivered;
            }
        }
        client.Shutdown();
        if (delivered != expected) {
            state.SkipWithError("messages missing");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kMessageBlocks * script.block.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * expected));
}

enum class Stream { kLargeResponse, kServerMessages };

// The same bytes read from a plain TCP connection in 64 KiB reads.
void BM_BareTcpStream(benchmark::State& state, Stream stream) {
    testpeers::FloodScript script;
    script.block = stream == Stream::kLargeResponse ? LargeResponse() : SmallMessages();
    script.repeats = stream == Stream::kLargeResponse ? 1 : kMessageBlocks;
    const uint64_t repeats = script.repeats;
    script.expectHello = false;
    testpeers::FloodPeer server(script);
    const uint64_t total = script.block.size() * repeats;
    std::vector<uint8_t> chunk(64 * 1024);
    for (auto _ : state) {
        plat::SocketHandle socket = plat::CreateTcpSocket();
        if (plat::ConnectWithTimeout(socket, plat::Ipv4Endpoint{kLoopback, server.Port()}, 2000) !=
            0) {
            state.SkipWithError("no connection");
            break;
        }
        uint64_t got = 0;
        while (got < total) {
            size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.size(), total - got));
            size_t n = plat::RecvExact(socket, chunk.data(), want, 5000);
            if (n == 0) {
                break;
            }
            got += n;
        }
        plat::CloseSocket(socket);
        if (got != total) {
            state.SkipWithError("stream cut short");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}

}  // namespace

BENCHMARK(BM_RequestRoundTrip)->Arg(100)->Arg(4096)->Arg(65536)->UseRealTime();
BENCHMARK(BM_RequestRoundTripUnpackingServer)->Arg(100)->Arg(4096)->Arg(65536)->UseRealTime();
BENCHMARK(BM_BareTcpPingPong)->Arg(100)->Arg(4096)->Arg(65536)->UseRealTime();
BENCHMARK(BM_ReceiveLargeResponse)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareTcpStream, large_response, Stream::kLargeResponse)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveServerMessages)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareTcpStream, server_messages, Stream::kServerMessages)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
