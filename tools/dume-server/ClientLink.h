// One client connection of the server: its hello, the frames it sends, cut,
// checked and reassembled into requests, and the replies and notifications
// sent back with the same pack layers and keys. Used on the server's thread
// only. The seat the connection holds is kept here as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "comm/Buffer.h"
#include "platform/Socket.h"
#include "tools/testpeers/GameServerPeer.h"
#include "tools/testpeers/RequestAssembler.h"

class ServerTable;

class ClientLink {
public:
    ClientLink(plat::SocketHandle socket, int32_t id, const testpeers::ServerScript& layers);
    ~ClientLink();
    ClientLink(const ClientLink&) = delete;
    ClientLink& operator=(const ClientLink&) = delete;

    int32_t Id() const { return id_; }
    plat::SocketHandle Socket() const { return socket_; }

    // Reads what the socket holds and appends the whole requests to
    // `requests`. False when the connection ended or broke (`why` says
    // how); the requests that came before the break are still given.
    bool Receive(std::vector<testpeers::ServerRequest>& requests, std::string& why);
    // The reply to request `serial`, head word 1 = the code.
    bool Reply(int32_t serial, uint32_t code, const std::vector<uint8_t>& data);
    bool Notify(uint32_t id, const std::vector<uint8_t>& data);
    // Marks the connection broken (a send failed); the server drops it.
    bool Broken() const { return broken_; }
    // Notifications sent so far, and how many had been sent when the
    // requests of the last Receive were read: a request read before a
    // notification was sent was made without it.
    int32_t NotificationsSent() const { return messageSerial_; }
    int32_t NotificationsBeforeReceive() const { return notificationsBeforeReceive_; }

    // The seat, once the client has entered a table.
    ServerTable* table = nullptr;
    int32_t userId = 0;
    int32_t chair = -1;
    bool looker = false;

private:
    bool ReadHello(std::string& why);
    bool Send(uint32_t kind, int32_t serial, uint32_t id, const std::vector<uint8_t>& data);

    plat::SocketHandle socket_;
    int32_t id_;
    const testpeers::ServerScript& layers_;
    testpeers::RequestAssembler assembler_;
    std::vector<uint8_t> hello_;
    bool helloDone_ = false;
    bool broken_ = false;
    CBuffer received_;
    std::vector<uint8_t> out_;
    int32_t messageSerial_ = 0;
    int32_t notificationsBeforeReceive_ = 0;
    uint32_t fragmentCounter_ = 0;
};
