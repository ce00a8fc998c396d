// A scripted stand-in for the game server on 127.0.0.1, for tests, benchmarks
// and tools. It serves one connection at a time on its own thread: reads the
// hello, cuts and checks frames, reassembles and unpacks requests with the
// same pack layers and keys as the client, and lets a script answer them,
// push server messages or put raw bytes on the wire. By default it answers
// every request that expects a response with result code = request id and
// the request's data. Every wait is bounded by the destructor's stop.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "comm/PacketRecords.h"
#include "platform/Socket.h"
#include "platform/Thread.h"
#include "tools/testpeers/RequestAssembler.h"

namespace testpeers {

struct ServerScript;

// The frames of one packet as the server sends them, appended to `out`:
// packed with the script's layers and keys, split, one CRC-carrying frame per
// piece of the given kind and serial; *fragmentCounter counts on from where
// it stands.
void AppendPacketFrames(const ServerScript& layers, uint32_t kind, int32_t serial, uint32_t id,
                        const std::vector<uint8_t>& data, uint32_t* fragmentCounter,
                        std::vector<uint8_t>& out);
std::vector<uint8_t> BuildPacketFrames(const ServerScript& layers, uint32_t kind, int32_t serial,
                                       uint32_t id, const std::vector<uint8_t>& data,
                                       uint32_t* fragmentCounter);

// The connection being served; used on the peer's thread only.
class ServerSession {
public:
    ServerSession(plat::SocketHandle socket, const ServerScript& script);

    // The response to request `serial`, with head word 1 = resultCode.
    bool Respond(int32_t serial, uint32_t resultCode, const std::vector<uint8_t>& data);
    // A server message with notification id `id`.
    bool Notify(uint32_t id, const std::vector<uint8_t>& data);
    // The frames of one packet, as they would go out (for damaging them).
    std::vector<uint8_t> PacketFrames(uint32_t kind, int32_t serial, uint32_t id,
                                      const std::vector<uint8_t>& data);
    bool SendBytes(const std::vector<uint8_t>& bytes);
    // Closes the connection once the script returns.
    void Close() { closing_ = true; }
    bool Closing() const { return closing_; }

private:
    bool SendPacket(uint32_t kind, int32_t serial, uint32_t id, const std::vector<uint8_t>& data);

    plat::SocketHandle socket_;
    const ServerScript& script_;
    std::vector<uint8_t> out_;  // the frames going out, the block kept
    int32_t messageSerial_ = 0;
    uint32_t fragmentCounter_ = 0;
    bool closing_ = false;
};

struct ServerScript {
    int32_t keyIndex = 2;  // entry of the connection settings' pack keys
    uint32_t encryptFlags = 0x100;
    uint32_t compressFlags = 0;
    int32_t maxSegment = 4000;
    // Greeting mode 0: the client sends a hello first. Otherwise the server
    // sends `serverGreeting` on accepting.
    bool expectHello = true;
    std::vector<uint8_t> serverGreeting;
    // Called for every request (the default answers as described above).
    std::function<void(ServerSession&, const ServerRequest&)> onRequest;
    // When set, requests are neither reassembled, unpacked nor recorded:
    // this is called at each request's last fragment with its serial (a
    // server answering from prepared frames, for timing the client alone).
    std::function<void(ServerSession&, int32_t serial)> onRequestFrames;
};

// Prepared frames of one response renumbered to answer `serial`, their CRCs
// made anew.
void RenumberFrames(std::vector<uint8_t>& frames, int32_t serial);

class GameServerPeer {
public:
    explicit GameServerPeer(ServerScript script = {});
    ~GameServerPeer();
    GameServerPeer(const GameServerPeer&) = delete;
    GameServerPeer& operator=(const GameServerPeer&) = delete;

    uint16_t Port() const { return port_; }
    // The hello of the last connection, as received ([u32 n][n bytes]).
    std::vector<uint8_t> Hello() const;
    int Connections() const;
    std::vector<ServerRequest> Requests() const;
    // Runs `action` on the peer's thread with the connection being served;
    // false when none is within 2 s.
    bool Run(std::function<void(ServerSession&)> action);
    // True once `count` requests have arrived, waiting up to `timeoutMs`.
    bool WaitForRequests(size_t count, uint32_t timeoutMs) const;

private:
    void Serve();
    void ServeClient(plat::SocketHandle client);
    bool OnFrame(ServerSession& session, uint8_t* body, int32_t frameLength);
    void RunActions(ServerSession* session);

    ServerScript script_;
    plat::SocketHandle listener_ = plat::kInvalidSocket;
    uint16_t port_ = 0;
    plat::WakeSignal wake_;
    bool stopping_ = false;  // guarded by mutex_

    mutable std::mutex mutex_;
    std::vector<uint8_t> hello_;
    int connections_ = 0;
    bool serving_ = false;
    std::vector<ServerRequest> requests_;
    std::vector<std::function<void(ServerSession*)>> actions_;

    // Reassembly of the current request (peer thread only).
    RequestAssembler assembler_;

    plat::Thread thread_;
};

}  // namespace testpeers
