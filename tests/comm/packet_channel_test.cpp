/*
 * Sends packets through a channel whose wire is a buffer and feeds bytes back into receiving
 * channels. On the way out a packet is packed, split into pieces of up to 4000 bytes, and each
 * piece becomes a frame with a fragment head. On the way in the peer's receive buffer gathers
 * whole frames, fragments are joined by serial and index, and a complete message is unpacked and
 * posted, while a response is kept in the peer for whoever waits. Receive returns 0 for a bad
 * frame, but 1 when a message is merely dropped.
 */
#include "comm/PacketChannel.h"

#include <gtest/gtest.h>

#include <string>

#include "comm/ConnectionSettings.h"
#include "support/WireFixtures.h"

using namespace wire_test;

namespace {

// Packs, splits and sends a packet the way the socket client does.
int SendPacket(LoopChannel& channel, uint32_t id, const Bytes& data, int32_t responseExpected = 0,
               int32_t* serial = nullptr) {
    // pieces holds one run after another of a 4-byte length and that many bytes; SendSegments
    // walks it and takes one serial for the whole packet, not one for each piece.
    CBuffer pieces;
    PackIntoPieces(id, data, PACK_FLAG_AES, 0, pieces);
    return channel.SendSegments(pieces, responseExpected, 1, nullptr, 0, serial);
}

Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

TEST(PacketChannel, OneSmallPacketOnTheWireByteByByte) {
    // Request 200001 with the data "hi" under key 00 01 .. 0f, written out by
    // hand: the cipher bytes are AES-128-ECB of the zero-padded compress
    // block, the CRC zlib's over the frame with head words 2 and 3 zero.
    const Bytes golden = FromHex(
        "8c000000"                          // frame length 140
        "010000000100000001000000"          // kind 1, fragment 1, CRC present
        "649b20560000000000000000"          // CRC-32, reserved
        "010000000100000001000000"          // serial 1, index 1, last
        "000000000000000000000000"          // reserved, no response, reserved
        "00000000"                          // reserved
        "54000000"                          // segment length 84
        "000100003200000000000000"          // encrypt head: AES, 50 bytes in,
        "0000000040000000"                  //   reserved, 64 bytes of cipher
        "d6841f29372cbdad1ce36521230c436c"  // [compress head {0, 30, 0, 0}][30]
        "f707efccafab59484ac904e92595681c"  // [msg head {0, 200001, 0, 0, 0, 0}]
        "51b515d3d3fbdeab32cf27157160eb34"  // [2]["hi"], 14 zero bytes of padding
        "9bbdd6a5530390bac0fc98a52beb23e2");
    // 4 bytes of frame length, 52 of fragment head, 4 of segment length and 84 of packed data; the
    // first field counts the 140 after itself.
    ASSERT_EQ(golden.size(), 144u);
    const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f");
    LoopChannel sender, receiver;
    sender.SetPackParams(key.data(), 128, PACK_FLAG_AES, 0);
    receiver.SetPackParams(key.data(), 128, PACK_FLAG_AES, 0);

    const Bytes data = {'h', 'i'};
    _tagMSG_PACKET packet{};
    packet.head.id = 200001;
    packet.length = 2;
    packet.data = const_cast<uint8_t*>(data.data());
    CBuffer packed, pieces;
    BuildPlainPacket(packet, packed);
    CPackager packager(key.data(), 128, PACK_FLAG_AES, 0);
    // Packing comes before splitting: the pieces are cuts of one packed form, which the receiver
    // joins before it unpacks.
    ASSERT_EQ(packager.Process(packed, PACK_DIRECTION_PACK), 1);
    ASSERT_EQ(SplitSegments(packed, pieces, 4000), 1);
    ASSERT_EQ(sender.SendSegments(pieces, 0, 1, nullptr, 0), 1);
    EXPECT_EQ(Contents(sender.wire), golden);

    ASSERT_EQ(receiver.Receive(golden), 1);
    const auto got = TakeDelivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].head.id, 200001u);
    EXPECT_EQ(got[0].data, data);
}

TEST(PacketChannel, GreetingGoesOutAsItsLengthAndTwentyOneBytes) {
    LoopChannel channel;
    const char* greeting = GetConnectGreeting();
    // The length passed includes the closing zero: 20 characters and one byte give 21. SendRaw
    // puts a length in front but no fragment head.
    ASSERT_EQ(channel.SendRaw(reinterpret_cast<const uint8_t*>(greeting),
                              uint32_t(GetConnectGreetingLength() + 1), nullptr, 0),
              1);
    Bytes expected = {21, 0, 0, 0};
    expected.insert(expected.end(), greeting, greeting + 20);
    expected.push_back(0);
    EXPECT_EQ(Contents(channel.wire), expected);
}

TEST(PacketChannel, EmptyPacketTravelsAs84PackedBytesAndArrivesWithNullData) {
    LoopChannel sender, receiver;
    ASSERT_EQ(SendPacket(sender, 200110, {}), 1);
    const Bytes wire = Contents(sender.wire);
    // The packed form is 84 bytes: 28 of empty packet, two heads of 20, and 16 of padding.
    ASSERT_EQ(wire.size(), 4 + 56 + 84u);
    EXPECT_EQ(ReadU32Le(wire.data()), 140u);
    const _tagFRAGMENT_HEAD head = ReadFragmentHead(wire.data() + 4);
    EXPECT_EQ(head.kind, FRAGMENT_KIND_MESSAGE);
    EXPECT_EQ(head.fragmentCounter, 1u);
    EXPECT_EQ(head.crcPresent, 1u);
    EXPECT_EQ(head.serial, 1);
    EXPECT_EQ(head.index, 1);
    EXPECT_EQ(head.last, 1u);
    EXPECT_EQ(ReadU32Le(wire.data() + 56), 84u);

    ASSERT_EQ(receiver.Receive(wire), 1);
    const auto got = TakeDelivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].context.socket, 7);
    EXPECT_EQ(got[0].context.serial, 1);
    EXPECT_EQ(got[0].context.responseExpected, 0);
    EXPECT_EQ(got[0].context.connectionId, 5);
    EXPECT_EQ(got[0].head.id, 200110u);
    EXPECT_EQ(got[0].length, 0);
    // An empty packet gives the handler no data pointer, so the length has to be looked at first.
    EXPECT_TRUE(got[0].nullData);
}

TEST(PacketChannel, PackedFormsOf4000And4001BytesSplitAtTheSegmentSize) {
    // With both layers off a packet of d data bytes packs to 68 + d bytes.
    const struct {
        size_t data;
        std::vector<int32_t> frameLengths;
    } cases[] = {{3932, {4056}}, {3933, {4056, 57}}};
    // 68 is the 28 bytes before the data and a 20-byte head from each layer. 3932 gives 4000
    // bytes, one frame of 56 + 4000; 3933 gives 4001, so a second frame carries one byte and has
    // length 57.
    for (const auto& c : cases) {
        LoopChannel sender(0, 0), receiver(0, 0);
        CBuffer pieces;
        PackIntoPieces(9, Pattern(c.data), 0, 0, pieces);
        ASSERT_EQ(sender.SendSegments(pieces, 0, 1, nullptr, 0), 1);
        const Bytes wire = Contents(sender.wire);
        std::vector<int32_t> lengths;
        uint32_t lastFlags = 0;
        for (size_t offset = 0; offset < wire.size();) {
            lengths.push_back(ReadI32Le(wire.data() + offset));
            const auto head = ReadFragmentHead(wire.data() + offset + 4);
            EXPECT_EQ(head.index, int32_t(lengths.size()));
            // Writes the marks as decimal digits: 0 then 1 gives 1, while a mark on the first of
            // two fragments would give 10 or 11.
            lastFlags = lastFlags * 10 + head.last;
            offset += 4 + size_t(lengths.back());
        }
        EXPECT_EQ(lengths, c.frameLengths) << c.data;
        EXPECT_EQ(lastFlags, 1u) << "only the last fragment is marked";
        ASSERT_EQ(receiver.Receive(wire), 1);
        const auto got = TakeDelivered();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].data, Pattern(c.data));
    }
}

TEST(PacketChannel, FragmentOrdersOfMessages) {
    // Three-fragment messages (9000 plain bytes, layers off).
    auto message = [](int32_t serial) {
        return PacketFrames(FRAGMENT_KIND_MESSAGE, serial, 100 + serial, Pattern(9000), 0, 0);
    };
    const auto a = message(1), b = message(2), c = message(3);
    // 9000 and 68 bytes make pieces of 4000, 4000 and 1068.
    ASSERT_EQ(a.size(), 3u);
    const struct {
        const char* name;
        std::vector<Bytes> frames;
        std::vector<uint32_t> delivered;
    } cases[] = {
        {"in order", {a[0], a[1], a[2]}, {101}},
        {"1-2-2 drops the partial message", {a[0], a[1], a[1], a[2]}, {}},
        {"interleaved: both lost", {a[0], b[0], a[1], b[1], a[2], b[2]}, {}},
        {"a new message starting mid-way is lost too, the next one arrives",
         {a[0], b[0], b[1], b[2], c[0], c[1], c[2]},
         {103}},
        {"a fragment without its start is ignored", {a[1], a[2], b[0], b[1], b[2]}, {102}},
    };
    for (const auto& test : cases) {
        // A new receiver for each case, since a partial message would carry over.
        LoopChannel receiver(0, 0);
        for (const auto& frame : test.frames) {
            // Fragments out of order cost the message but not the connection, so each Receive
            // returns 1. When b starts while a is unfinished, a is dropped and b's first fragment
            // with it; that is why neither survives interleaving, and why c alone arrives after
            // a[0], b[0].
            EXPECT_EQ(receiver.Receive(frame), 1) << test.name;
        }
        std::vector<uint32_t> ids;
        for (const auto& d : TakeDelivered()) {
            ids.push_back(d.head.id);
            EXPECT_EQ(d.data, Pattern(9000));
        }
        EXPECT_EQ(ids, test.delivered) << test.name;
    }
}

TEST(PacketChannel, AMessageArrivesWhereverTheReadsCutTheStream) {
    const Bytes stream = Join(PacketFrames(FRAGMENT_KIND_MESSAGE, 1, 31, Pattern(5000)));
    const size_t first = 4 + ReadU32Le(stream.data());  // end of the first frame
    ASSERT_LT(first, stream.size());
    // Cuts 1 and 3 split the length prefix and 4 follows it; 56 and 60 are the two ends of the
    // segment length, and 61 is one byte into the packed data. The rest lie around the start of
    // the second frame and before the last byte.
    std::vector<size_t> cuts = {1,
                                3,
                                4,
                                5,
                                56,
                                60,
                                61,
                                first - 1,
                                first,
                                first + 1,
                                first + 4,
                                first + 5,
                                stream.size() - 1};
    for (size_t i = 0; i < cuts.size(); ++i) {
        // j starts after i, so the three reads are in order and none is empty: 78 pairs from 13
        // cuts.
        for (size_t j = i + 1; j < cuts.size(); ++j) {
            LoopChannel receiver;
            const size_t bounds[] = {0, cuts[i], cuts[j], stream.size()};
            for (int read = 0; read < 3; ++read) {
                ASSERT_EQ(receiver.Receive(Bytes(stream.begin() + long(bounds[read]),
                                                 stream.begin() + long(bounds[read + 1]))),
                          1);
            }
            const auto got = TakeDelivered();
            ASSERT_EQ(got.size(), 1u) << cuts[i] << "/" << cuts[j];
            EXPECT_EQ(got[0].data, Pattern(5000));
            // Nothing may stay behind, or it would be taken as the start of the next frame.
            EXPECT_EQ(receiver.peer.receiveBuffer.GetSize(), 0u);
        }
    }
}

TEST(PacketChannel, ValidateFrameAppliesTheLengthRule) {
    const struct {
        int32_t length;
        int valid;
    } cases[] = {{24, 1}, {25, 0}, {56, 0}, {57, 1}, {4056, 1}, {4057, 0}};
    // 57 is the head, the segment length and one byte; 4056 is the same with a full segment of
    // 4000. 24 passes here, though Receive turns such a frame down.
    for (const auto& c : cases) {
        LoopChannel channel;
        Bytes body(size_t(c.length), 0);  // crcPresent 0: no CRC to check
        EXPECT_EQ(channel.ValidateFrame(body.data(), c.length, channel.peer), c.valid) << c.length;
    }
}

TEST(PacketChannel, ResponsesOlderAndNewerThanAwaited) {
    const auto response = [](int32_t serial, uint32_t code) {
        return PacketFrames(FRAGMENT_KIND_RESPONSE, serial, code, Pattern(5000));
    };
    LoopChannel receiver;
    // Nobody waits: a response is a bad frame.
    EXPECT_EQ(receiver.Receive(Join(response(1, 0))), 0);

    // From here serial 5 is awaited; a wait serial of 0 stands for no wait.
    receiver.ResetResponseWait(5, receiver.peer);
    EXPECT_EQ(receiver.Receive(Join(response(4, 1))), 1) << "an older serial is ignored";
    EXPECT_FALSE(receiver.peer.responseEvent->IsSet());
    const auto awaited = response(5, 1031);
    ASSERT_EQ(awaited.size(), 2u);
    EXPECT_EQ(receiver.Receive(awaited[0]), 1);
    // Unlike a message, a response survives a repeated fragment: the second one still completes
    // it.
    EXPECT_EQ(receiver.Receive(awaited[0]), 1) << "a repeated fragment is ignored";
    EXPECT_FALSE(receiver.peer.responseEvent->IsSet());
    EXPECT_EQ(receiver.Receive(awaited[1]), 1);
    EXPECT_TRUE(receiver.peer.responseEvent->IsSet());
    {
        // The reply is read under pendingLock, and the braces release it before the next calls
        // into the channel.
        plat::ScopedLock lock(receiver.peer.pendingLock);
        EXPECT_EQ(receiver.peer.pendingResponseSerial, 5);
        EXPECT_EQ(receiver.peer.pendingResponse.head.id, 1031u);
        ASSERT_EQ(receiver.peer.pendingResponse.length, 5000);
        EXPECT_EQ(
            Bytes(receiver.peer.pendingResponse.data, receiver.peer.pendingResponse.data + 5000),
            Pattern(5000));
    }
    int32_t serial = -1, count = -1;
    receiver.GetResponseWait(receiver.peer, serial, count);
    EXPECT_EQ(serial, 0) << "the wait ends with its response";
    EXPECT_TRUE(TakeDelivered().empty()) << "responses are not posted";

    receiver.ResetResponseWait(7, receiver.peer);
    EXPECT_EQ(receiver.Receive(Join(response(8, 1))), 0) << "a newer serial is a bad frame";
    receiver.GetResponseWait(receiver.peer, serial, count);
    EXPECT_EQ(serial, 0);

    receiver.ResetResponseWait(9, receiver.peer);
    const auto gap = response(9, 1);
    // Fragment 2 comes without fragment 1. For a message this is ignored; for an awaited response
    // it is refused.
    EXPECT_EQ(receiver.Receive(gap[1]), 0) << "a gap is a bad frame";
}

TEST(PacketChannel, ALateResponseDoesNotEndTheNextWait) {
    LoopChannel receiver;
    receiver.ResetResponseWait(3, receiver.peer);
    const auto late = PacketFrames(FRAGMENT_KIND_RESPONSE, 3, 1, Pattern(10));
    // The sender starts waiting for serial 4 between the arrival and the
    // completion of serial 3: completion must leave the new wait alone.
    class RacingChannel : public LoopChannel {
    public:
        // Runs at the moment of completion and moves the wait to 4 before the base class handles
        // the reply, which gives the order of two racing threads on a single one.
        int OnResponseComplete(const uint8_t* data, uint32_t size, CSocketPeer& peer) override {
            ResetResponseWait(4, peer);
            return LoopChannel::OnResponseComplete(data, size, peer);
        }
    } racing;
    racing.ResetResponseWait(3, racing.peer);
    // Ten data bytes fit one fragment, so late[0] completes the response.
    EXPECT_EQ(racing.Receive(late[0]), 1);
    int32_t serial = 0, count = 0;
    racing.GetResponseWait(racing.peer, serial, count);
    // The wait would be gone here if completing serial 3 cleared it without comparing serials.
    EXPECT_EQ(serial, 4);
    plat::ScopedLock lock(racing.peer.pendingLock);
    EXPECT_EQ(racing.peer.pendingResponseSerial, 3) << "the waiter can tell it is not its own";
}

TEST(PacketChannel, BadFragmentsAreBadFrames) {
    const auto good = PacketFrames(FRAGMENT_KIND_MESSAGE, 1, 1, Pattern(10))[0];
    auto rebuilt = [&](auto change) {
        // Takes a good frame apart, lets change edit head or segment and builds the frame again,
        // so that the edited field is what gets refused. The packed bytes start at 60: 4 of
        // length, 52 of head, 4 of segment length.
        _tagFRAGMENT_HEAD head = ReadFragmentHead(good.data() + 4);
        Bytes segment(good.begin() + 60, good.end());
        change(head, segment);
        CBuffer frame;
        BuildFrame(head, segment.data(), uint32_t(segment.size()), true, frame);
        return Contents(frame);
    };
    Bytes shortFrame(28, 0);
    WriteU32Le(shortFrame.data(), 24);
    Bytes mismatch = good;
    WriteU32Le(mismatch.data() + 56, ReadU32Le(good.data() + 56) - 1);  // segment length
    Bytes flipped = good;
    flipped[0] ^= 0x01;  // in the length prefix: the frame grows by one byte
    // The length goes from 140 to 141. Without this extra byte the receiver would wait for the
    // rest instead of judging the frame.
    flipped.push_back(0);
    const struct {
        const char* name;
        Bytes frame;
    } cases[] = {
        {"frame of length 24", shortFrame},
        {"segment length disagrees with the frame", mismatch},
        {"kind 3", rebuilt([](auto& h, auto&) { h.kind = 3; })},
        {"serial 0", rebuilt([](auto& h, auto&) { h.serial = 0; })},
        {"negative index", rebuilt([](auto& h, auto&) { h.index = -1; })},
        {"bit flipped in the length prefix", flipped},
    };
    for (const auto& c : cases) {
        LoopChannel receiver;
        EXPECT_EQ(receiver.Receive(c.frame), 0) << c.name;
        EXPECT_EQ(receiver.peer.receiveBuffer.GetSize(), 0u) << c.name << ": dropped";
    }
    // The same frame unchanged is accepted, so the cases above fail through their changes.
    LoopChannel receiver;
    EXPECT_EQ(receiver.Receive(good), 1);
    CBuffer pieces;
    PackIntoPieces(2, Pattern(10), PACK_FLAG_AES, 0, pieces);
    EXPECT_EQ(receiver.Receive(Join(FramesOf(FRAGMENT_KIND_MESSAGE, 2, pieces, false))), 1)
        << "a frame without a CRC passes unchecked";
    EXPECT_EQ(TakeDelivered().size(), 2u);
}

TEST(PacketChannel, MessagesThatFailToUnpackAreDroppedAndTheConnectionGoesOn) {
    LoopChannel receiver;
    CBuffer pieces;
    const Bytes junk = Pattern(100);
    uint8_t length[4];
    WriteU32Le(length, 100);
    pieces.Append(length, 4);
    pieces.Append(junk.data(), 100);
    // The frame itself is in order, so Receive returns 1; the failure comes after the fragments
    // are joined and costs this message alone.
    EXPECT_EQ(receiver.Receive(Join(FramesOf(FRAGMENT_KIND_MESSAGE, 1, pieces))), 1);
    EXPECT_EQ(receiver.Receive(Join(PacketFrames(FRAGMENT_KIND_MESSAGE, 2, 42, Pattern(3)))), 1);
    const auto got = TakeDelivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].head.id, 42u);
}

TEST(PacketChannel, AMessageAbove16MegabytesIsDropped) {
    LoopChannel receiver(0, 0);
    const Bytes piece = Pattern(4000);
    _tagFRAGMENT_HEAD head{};
    head.kind = FRAGMENT_KIND_MESSAGE;
    head.serial = 1;
    // Counted at 4004 bytes, a segment with its length word, this many fragments pass the limit:
    // the division loses less than one fragment and two are added.
    const int32_t fragments = int32_t(kMaxMessageSize / 4004) + 2;
    CBuffer frame;
    for (int32_t i = 1; i <= fragments; ++i) {
        head.index = i;
        head.last = i == fragments ? 1 : 0;
        BuildFrame(head, piece.data(), 4000, false, frame);
        ASSERT_EQ(receiver.Receive(Contents(frame)), 1);
    }
    EXPECT_TRUE(TakeDelivered().empty());
    // Serial 0 means that no message is being joined, so the long one has been let go.
    EXPECT_EQ(receiver.peer.messageSerial, 0);
    // The buffer stops near the limit instead of growing with whatever the sender goes on to send.
    EXPECT_LE(receiver.peer.messageBuffer.GetCapacity(), kMaxMessageSize + 1024);
    EXPECT_EQ(receiver.Receive(Join(PacketFrames(FRAGMENT_KIND_MESSAGE, 2, 7, Pattern(3), 0, 0))),
              1);
    EXPECT_EQ(TakeDelivered().size(), 1u);
}

TEST(PacketChannel, LocalNotices) {
    LoopChannel channel;
    // Both notices come from the channel itself, without a frame: serial 0, no response expected
    // and no data, but with the socket and connection id of the channel.
    EXPECT_EQ(channel.NotifyClosed(), 1);
    EXPECT_EQ(channel.NotifyError(), 1);
    const auto got = TakeDelivered();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].head.id, SOCKET_NOTICE_CLOSED);
    EXPECT_EQ(got[1].head.id, SOCKET_NOTICE_ERROR);
    for (const auto& d : got) {
        EXPECT_EQ(d.context.socket, 7);
        EXPECT_EQ(d.context.serial, 0);
        EXPECT_EQ(d.context.responseExpected, 0);
        EXPECT_EQ(d.context.connectionId, 5);
        EXPECT_EQ(d.length, 0);
        EXPECT_TRUE(d.nullData);
    }
    channel.SetOwner(0, 0);
    // With no owner there is nowhere to post, and the caller learns it from the 0.
    EXPECT_EQ(channel.NotifyError(), 0);
    EXPECT_TRUE(TakeDelivered().empty());
}

TEST(PacketChannel, DeliversToTheOwnerWindowAndFreesWhatCannotBeDelivered) {
    std::vector<uint32_t> ids;
    const plat::WindowHandle window =
        plat::CreateMessageWindow([&](plat::WindowHandle, uint32_t id, uint64_t w, int64_t l) {
            if (id == WM_SOCKET_NOTIFY) {
                auto* packet = reinterpret_cast<_tagMSG_PACKET*>(l);
                // The window owns both blocks once the message reaches it: the context comes in w,
                // the packet in l. The id is copied first because the packet must not be used
                // after FreeSocketNotify.
                ids.push_back(packet->head.id);
                FreeSocketNotify(reinterpret_cast<_tagMSG_CONTEXT*>(w), packet);
            }
            return int64_t(0);
        });
    LoopChannel receiver;
    receiver.SetOwner(window, 0);
    ASSERT_EQ(receiver.Receive(Join(PacketFrames(FRAGMENT_KIND_MESSAGE, 1, 77, Pattern(9)))), 1);
    plat::Message message;
    while (plat::PeekMessage(message, true)) {
        plat::DispatchMessage(message);
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{77}));
    // Queued for a window that then goes: freed by the discard handler.
    ASSERT_EQ(receiver.Receive(Join(PacketFrames(FRAGMENT_KIND_MESSAGE, 2, 78, Pattern(9)))), 1);
    plat::DestroyWindow(window);
    // The window is gone: the post fails and the channel frees the blocks.
    ASSERT_EQ(receiver.Receive(Join(PacketFrames(FRAGMENT_KIND_MESSAGE, 3, 79, Pattern(9)))), 1);
    EXPECT_TRUE(TakeDelivered().empty());
}

TEST(PacketChannel, SendsAreRefusedWithoutAUsablePeerOrSocket) {
    CBuffer pieces;
    PackIntoPieces(1, Pattern(5), PACK_FLAG_AES, 0, pieces);
    LoopChannel blocked;
    // A nonzero blockCount alone stops the send; nothing else about this channel is changed.
    blocked.peer.blockCount = 1;
    EXPECT_EQ(blocked.SendSegments(pieces, 0, 1, nullptr, 0), 0);
    LoopChannel closed;
    closed.connected = false;
    EXPECT_EQ(closed.SendSegments(pieces, 0, 1, nullptr, 0), 0);
    LoopChannel invalid;
    invalid.SetSocket(plat::kInvalidSocket);
    EXPECT_EQ(invalid.SendSegments(pieces, 0, 1, nullptr, 0), 0);
    EXPECT_EQ(invalid.SendRaw(reinterpret_cast<const uint8_t*>("x"), 1, nullptr, 0), 0);
    for (auto* c : {&blocked, &closed, &invalid}) {
        // A refused send must leave no length or head behind, or the receiver would read the next
        // frame from the wrong place.
        EXPECT_EQ(c->wire.GetSize(), 0u);
    }
    CBuffer tiny;  // at most 4 bytes: nothing to send, success
    tiny.Append("abc", 3);
    LoopChannel ok;
    EXPECT_EQ(ok.SendSegments(tiny, 0, 1, nullptr, 0), 1);
    EXPECT_EQ(ok.wire.GetSize(), 0u);
    CBuffer lying;  // a piece longer than what follows it
    uint8_t length[4];
    WriteU32Le(length, 50);
    lying.Append(length, 4);
    lying.Append("abc", 3);
    EXPECT_EQ(ok.SendSegments(lying, 0, 1, nullptr, 0), 0);
    const Bytes tooLong = Pattern(4001);  // more than the peer's segment limit
    // Calls the lower step directly, since packets split at 4000 never have a piece this long.
    EXPECT_EQ(ok.SendFragment(tooLong.data(), 4001, _tagFRAGMENT_HEAD{}, 1, nullptr, 0), 0);
    EXPECT_EQ(ok.wire.GetSize(), 0u);
}

TEST(PacketChannel, RequestsNumberMessagesAndAwaitTheirSerial) {
    LoopChannel sender;
    int32_t first = 0, second = 0;
    ASSERT_EQ(SendPacket(sender, 1, Pattern(5000), 1, &first), 1);
    ASSERT_EQ(SendPacket(sender, 2, Pattern(10), 0, &second), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    int32_t serial = 0, count = 0;
    sender.GetResponseWait(sender.peer, serial, count);
    EXPECT_EQ(serial, 1) << "only a request that expects a response sets the wait";
    // Fragments are counted across messages: two for the 5000 bytes and one for the 10 make 3,
    // while the serials are 1 and 2.
    EXPECT_EQ(sender.peer.fragmentCounter.load(), 3);
    const Bytes wire = Contents(sender.wire);
    const auto head = ReadFragmentHead(wire.data() + 4);
    EXPECT_EQ(head.responseExpected, 1u);
    LoopChannel receiver;
    ASSERT_EQ(receiver.Receive(wire), 1);
    const auto got = TakeDelivered();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].context.responseExpected, 1);
    EXPECT_EQ(got[1].context.serial, 2);
}

TEST(PacketChannel, AMessagesFramesLeaveTogetherAndAFailedMessageLeavesNothing) {
    LoopChannel sender;
    ASSERT_EQ(SendPacket(sender, 1, Pattern(9000)), 1);
    EXPECT_EQ(sender.sends, 1) << "three frames, one send";
    LoopChannel receiver;
    ASSERT_EQ(receiver.Receive(Contents(sender.wire)), 1);
    const auto got = TakeDelivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data, Pattern(9000));

    // A good piece, then one that claims more than follows it.
    CBuffer pieces;
    PackIntoPieces(2, Pattern(10), PACK_FLAG_AES, 0, pieces);
    uint8_t length[4];
    WriteU32Le(length, 50);
    pieces.Append(length, 4);
    pieces.Append("abc", 3);
    LoopChannel failing;
    // Frames are gathered before they are sent, so the good first piece is thrown away when the
    // second claims 50 bytes and has 3.
    EXPECT_EQ(failing.SendSegments(pieces, 0, 1, nullptr, 0), 0);
    EXPECT_EQ(failing.wire.GetSize(), 0u) << "no half message on the wire";
    // Frames left over from the failed message would otherwise go out ahead of this one.
    EXPECT_EQ(SendPacket(failing, 3, Pattern(5)), 1) << "the next message is whole";
    EXPECT_EQ(failing.sends, 1);
}

TEST(PacketChannel, MessagesAbove256KiBLeaveInSeveralSends) {
    LoopChannel sender;
    ASSERT_EQ(SendPacket(sender, 1, Pattern(600000)), 1);
    // 600000 data bytes pack to 600084, which is 151 pieces; with 60 bytes around each the stream
    // has 609144 bytes, more than two times 262144 and less than three.
    EXPECT_EQ(sender.sends, 3);
    LoopChannel receiver;
    ASSERT_EQ(receiver.Receive(Contents(sender.wire)), 1);
    const auto got = TakeDelivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data, Pattern(600000));
}

TEST(PacketChannel, HelloIsSentUnframed) {
    LoopChannel channel;
    const uint8_t hello[3] = {'h', 'i', 0};
    ASSERT_EQ(channel.SendRaw(hello, 3, nullptr, 0), 1);
    // The 3 is the byte count with the closing zero; no head, checksum or serial follows it.
    EXPECT_EQ(Contents(channel.wire), (Bytes{3, 0, 0, 0, 'h', 'i', 0}));
}

}  // namespace
