// Throughput of the wire format: packing and framing a packet, cutting and
// unpacking it again, beside the raw cost of its two heaviest steps (AES-ECB
// and CRC-32, the latter beside zlib's crc32).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "comm/Crc32.h"
#include "comm/Frame.h"
#include "comm/Packager.h"
#include "comm/PacketChannel.h"
#include "comm/PacketCodec.h"
#include "comm/Rijndael.h"
#include "comm/Segments.h"

namespace {

const uint8_t kKey[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = uint8_t(i * 13 + 1);
    }
    return bytes;
}

// Packs a packet with the system's flags (AES on, zlib off) into whole frames.
void PackAndFrame(const std::vector<uint8_t>& data, CBuffer& wire) {
    _tagMSG_PACKET packet{};
    packet.head.id = 200110;
    packet.length = int32_t(data.size());
    packet.data = const_cast<uint8_t*>(data.data());
    CBuffer packed, pieces, frame;
    BuildPlainPacket(packet, packed);
    CPackager packager(kKey, 128, PACK_FLAG_AES, 0);
    packager.Process(packed, PACK_DIRECTION_PACK);
    SplitSegments(packed, pieces, 4000);
    _tagFRAGMENT_HEAD head{};
    head.kind = FRAGMENT_KIND_MESSAGE;
    head.serial = 1;
    wire.Clear();
    const uint32_t size = pieces.GetSize();
    for (uint32_t offset = 0; size - offset > 4;) {
        const uint32_t length = ReadU32Le(pieces.GetData(offset));
        offset += 4;
        head.index += 1;
        head.last = size - offset - length <= 4 ? 1 : 0;
        BuildFrame(head, pieces.GetData(offset), length, true, frame);
        wire.Append(frame.GetData(), frame.GetSize());
        offset += length;
    }
}

// A receiving channel with no socket: completed packets are counted and freed.
class BenchChannel : public CPacketChannel {
public:
    BenchChannel() : CPacketChannel(kKey, 128, PACK_FLAG_AES, 0, 1, 4000) {}
    CSocketPeer peer;
    int64_t delivered = 0;

protected:
    CSocketPeer* PeerForSend(const char*, int32_t) override { return &peer; }
    int IsConnected() override { return 0; }
    uint32_t SendBuffer(CBuffer&, const char*, int32_t) override { return 0; }
    bool PostToOwner(_tagMSG_CONTEXT* context, _tagMSG_PACKET* packet) override {
        ++delivered;
        FreeSocketNotify(context, packet);
        return true;
    }
};

void BM_PackAndFrame(benchmark::State& state) {
    const auto data = Pattern(size_t(state.range(0)));
    CBuffer wire;
    for (auto _ : state) {
        PackAndFrame(data, wire);
        benchmark::DoNotOptimize(wire.GetData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_CutAndUnpack(benchmark::State& state) {
    const auto data = Pattern(size_t(state.range(0)));
    CBuffer wire;
    PackAndFrame(data, wire);
    const std::vector<uint8_t> frames(wire.GetData(), wire.GetData() + wire.GetSize());
    BenchChannel channel;
    for (auto _ : state) {
        channel.peer.receiveBuffer.Append(frames.data(), uint32_t(frames.size()));
        if (!channel.CutReceivedFrames(channel.peer)) {
            state.SkipWithError("frame refused");
            break;
        }
    }
    if (channel.delivered != int64_t(state.iterations())) {
        state.SkipWithError("packets lost");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_AesEcbEncrypt(benchmark::State& state) {
    const auto data = Pattern(size_t(state.range(0)));
    CRijndael aes;
    aes.MakeKey(kKey, 128);
    std::vector<uint8_t> out(CRijndael::EcbOutputLength(uint32_t(data.size())));
    for (auto _ : state) {
        uint32_t size = 0;
        aes.EncryptEcb(data.data(), uint32_t(data.size()), out.data(), size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_AesEcbDecrypt(benchmark::State& state) {
    const auto data = Pattern(size_t(state.range(0)));
    CRijndael aes;
    aes.MakeKey(kKey, 128);
    std::vector<uint8_t> out(CRijndael::EcbOutputLength(uint32_t(data.size())));
    for (auto _ : state) {
        uint32_t size = 0;
        aes.DecryptEcb(data.data(), uint32_t(data.size()), out.data(), size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// The table loop of Crc32Update, one byte per step.
void BM_Crc32TableLoop(benchmark::State& state) {
    const auto data = Pattern(size_t(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Crc32Buffer(Crc32Table(), data.data(), uint32_t(data.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_ZlibCrc32(benchmark::State& state) {
    const auto data = Pattern(size_t(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(crc32(0, data.data(), uInt(data.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_PackAndFrame)->Arg(100)->Arg(4096)->Arg(65536);
BENCHMARK(BM_CutAndUnpack)->Arg(100)->Arg(4096)->Arg(65536);
BENCHMARK(BM_AesEcbEncrypt)->Arg(100)->Arg(160)->Arg(4096)->Arg(65536);
BENCHMARK(BM_AesEcbDecrypt)->Arg(100)->Arg(4096)->Arg(65536);
BENCHMARK(BM_Crc32TableLoop)->Arg(4096)->Arg(65536);
BENCHMARK(BM_ZlibCrc32)->Arg(4096)->Arg(65536);
