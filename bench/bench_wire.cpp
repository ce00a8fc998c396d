// Throughput of the wire format: packing and framing a packet, cutting and
// unpacking it again, beside the raw cost of its two heaviest steps. The
// ciphers (the project's and libcrypto's EVP called directly, its best case)
// run over exactly the bytes the packet's encrypt layer enciphers for the
// data size given, so a path and its cipher compare on the same bytes. The
// checksum runs beside zlib's crc32 and the byte-wise table loop.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <vector>

#include "comm/Crc32.h"
#include "comm/Frame.h"
#include "comm/FrameGather.h"
#include "comm/Packager.h"
#include "comm/PacketChannel.h"
#include "comm/PacketCodec.h"
#include "comm/PiecePacking.h"
#include "comm/Rijndael.h"

namespace {

const uint8_t kKey[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = uint8_t(i * 13 + 1);
    }
    return bytes;
}

_tagMSG_PACKET PacketOf(const std::vector<uint8_t>& data) {
    _tagMSG_PACKET packet{};
    packet.head.id = 200110;
    packet.length = int32_t(data.size());
    packet.data = const_cast<uint8_t*>(data.data());
    return packet;
}

// The bytes the encrypt layer enciphers for a packet of `dataSize` data
// bytes: the compress layer's block (heads, packet head and data), padded
// to whole blocks.
std::vector<uint8_t> EncipheredBytes(size_t dataSize) {
    const auto data = Pattern(dataSize);
    CBuffer packed;
    BuildPlainPacket(PacketOf(data), packed);
    CPackager packager(kKey, 128, 0, 0);
    packager.CompressLayer(packed, PACK_DIRECTION_PACK);
    std::vector<uint8_t> bytes(packed.GetData(), packed.GetData() + packed.GetSize());
    bytes.resize((bytes.size() + 15) / 16 * 16);
    return bytes;
}

// Packs a packet with the system's flags (AES on, zlib off) into the frames
// of one gathered send, as the send path does: the layers written straight
// into the pieces, each frame's lead and CRC beside its piece.
void PackAndFrame(const std::vector<uint8_t>& data, CBuffer& pieces, CFrameGather& frames) {
    PackPieces(PacketOf(data), kKey, 128, PACK_FLAG_AES, 0, 4000, pieces);
    _tagFRAGMENT_HEAD head{};
    head.kind = FRAGMENT_KIND_MESSAGE;
    head.serial = 1;
    frames.Clear();
    const uint32_t size = pieces.GetSize();
    for (uint32_t offset = 0; size - offset > 4;) {
        const uint32_t length = ReadU32Le(pieces.GetData(offset));
        offset += 4;
        head.index += 1;
        head.last = size - offset - length <= 4 ? 1 : 0;
        frames.Add(head, pieces.GetData(offset), length, true);
        offset += length;
    }
}

// A receiving channel with no socket: completed packets are counted and freed.
class BenchChannel : public CPacketChannel {
public:
    BenchChannel() : CPacketChannel(kKey, 128, PACK_FLAG_AES, 0, 1, 4000) {}
    using CPacketChannel::CutReceivedFrames;
    CSocketPeer peer;
    int64_t delivered = 0;

protected:
    CSocketPeer* PeerForSend(const char*, int32_t) override { return &peer; }
    int IsConnected() override { return 0; }
    uint32_t SendBuffer(const plat::SendSpan*, size_t, const char*, int32_t) override { return 0; }
    bool PostToOwner(_tagMSG_CONTEXT* context, _tagMSG_PACKET* packet) override {
        ++delivered;
        FreeSocketNotify(context, packet);
        return true;
    }
};

void BM_PackAndFrame(benchmark::State& state) {
    const auto data = Pattern(size_t(state.range(0)));
    CFrameGather frames;
    // The pieces block is kept from one packet to the next, as the sending
    // thread keeps it.
    CBuffer pieces;
    for (auto _ : state) {
        PackAndFrame(data, pieces, frames);
        benchmark::DoNotOptimize(frames.Spans().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_CutAndUnpack(benchmark::State& state) {
    const auto data = Pattern(size_t(state.range(0)));
    CBuffer pieces, wire;
    CFrameGather gathered;
    PackAndFrame(data, pieces, gathered);
    gathered.AppendTo(wire);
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

// CRijndael over the encrypt layer's bytes; counted as the packet's data
// bytes, like the paths.
void BM_AesEcbEncrypt(benchmark::State& state) {
    const auto bytes = EncipheredBytes(size_t(state.range(0)));
    CRijndael aes;
    aes.MakeKey(kKey, 128);
    std::vector<uint8_t> out(CRijndael::EcbOutputLength(uint32_t(bytes.size())));
    for (auto _ : state) {
        uint32_t size = 0;
        aes.EncryptEcb(bytes.data(), uint32_t(bytes.size()), out.data(), size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.counters["enciphered"] = double(bytes.size());
}

void BM_AesEcbDecrypt(benchmark::State& state) {
    const auto bytes = EncipheredBytes(size_t(state.range(0)));
    CRijndael aes;
    aes.MakeKey(kKey, 128);
    std::vector<uint8_t> out(CRijndael::EcbOutputLength(uint32_t(bytes.size())));
    for (auto _ : state) {
        uint32_t size = 0;
        aes.DecryptEcb(bytes.data(), uint32_t(bytes.size()), out.data(), size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// libcrypto's aes-128-ecb on the same bytes, one context keyed once: the
// cipher's own cost with nothing of the project around it.
void BM_EvpAes128Ecb(benchmark::State& state) {
    const auto bytes = EncipheredBytes(size_t(state.range(0)));
    std::vector<uint8_t> out(bytes.size());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr ||
        EVP_EncryptInit_ex2(ctx, EVP_aes_128_ecb(), kKey, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx, 0) != 1) {
        EVP_CIPHER_CTX_free(ctx);
        state.SkipWithError("no aes-128-ecb");
        return;
    }
    for (auto _ : state) {
        int written = 0;
        EVP_EncryptUpdate(ctx, out.data(), &written, bytes.data(), int(bytes.size()));
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.counters["enciphered"] = double(bytes.size());
}

// The table loop of Crc32Update, one byte per step.
void BM_Crc32TableLoop(benchmark::State& state) {
    const auto data = Pattern(size_t(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Crc32Buffer(Crc32Table(), data.data(), uint32_t(data.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// The frame checksum as frames compute it (Crc32Continue).
void BM_Crc32(benchmark::State& state) {
    const auto data = Pattern(size_t(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Crc32Buffer(nullptr, data.data(), uint32_t(data.size())));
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
BENCHMARK(BM_AesEcbEncrypt)->Arg(100)->Arg(4096)->Arg(65536);
BENCHMARK(BM_AesEcbDecrypt)->Arg(100)->Arg(4096)->Arg(65536);
BENCHMARK(BM_EvpAes128Ecb)->Arg(100)->Arg(4096)->Arg(65536);
BENCHMARK(BM_Crc32)->Arg(4000)->Arg(65536);
BENCHMARK(BM_ZlibCrc32)->Arg(4000)->Arg(65536);
BENCHMARK(BM_Crc32TableLoop)->Arg(4000)->Arg(65536);
