// A request and its response over loopback through CDefSocketClient and the
// scripted game server (pack, frame, CRC, send, worker thread, reassembly,
// unpack, wake the waiting caller; the server does the same in reverse),
// beside a bare TCP ping-pong of the same number of wire bytes in the same
// run, which is the floor set by the kernel and the thread hand-off.
#include <benchmark/benchmark.h>

#include <vector>

#include "comm/ConnectionSettings.h"
#include "comm/DefSocketClient.h"
#include "comm/PackFlags.h"
#include "comm/Packager.h"
#include "comm/PacketCodec.h"
#include "comm/Segments.h"
#include "platform/MessageQueue.h"
#include "tools/testpeers/GameServerPeer.h"
#include "tools/testpeers/ProxyPeer.h"

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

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

void BM_RequestRoundTrip(benchmark::State& state) {
    const auto size = static_cast<size_t>(state.range(0));
    testpeers::GameServerPeer server;
    plat::EnsureMessageQueue();
    CDefSocketClient client;
    client.SelectKey(2, PACK_FLAG_AES, 0);
    if (!client.CreateAndOpen("127.0.0.1", server.Port(), 2, 0, plat::CurrentThreadId(), 0,
                              reinterpret_cast<const uint8_t*>(GetConnectGreeting()), 21, 2000,
                              0)) {
        state.SkipWithError("no connection");
        return;
    }
    std::vector<uint8_t> data(size, 0x5a);
    _tagMSG_CONTEXT context{client.GetSocket(), 0, 1, 0, {0, 0}};
    _tagMSG_PACKET request{};
    request.head.id = 201001;
    request.length = static_cast<int32_t>(size);
    request.data = data.data();
    for (auto _ : state) {
        _tagMSG_PACKET response{};
        int32_t timedOut = 0;
        if (!client.SendPackedRequest(&context, &request, &response, &timedOut, 5000, 0, 0, 1,
                                      nullptr, 0)) {
            state.SkipWithError("request failed");
            break;
        }
        FreePacketData(&response);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 *
                            static_cast<int64_t>(WireBytes(size)));
    client.Shutdown();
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

}  // namespace

BENCHMARK(BM_RequestRoundTrip)->Arg(100)->Arg(4096)->Arg(65536)->UseRealTime();
BENCHMARK(BM_BareTcpPingPong)->Arg(100)->Arg(4096)->Arg(65536)->UseRealTime();
