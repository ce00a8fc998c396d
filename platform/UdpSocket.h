// Datagram sockets: aimed at one peer with StartConnect and written with
// SocketSend (one datagram per call), as the TCP sockets are.
#pragma once

#include "platform/Socket.h"

namespace plat {

// A new non-blocking IPv4 UDP socket, or kInvalidSocket.
SocketHandle CreateUdpSocket();
// A UDP socket bound to `local` (port 0 picks a free one) that takes
// datagrams from anyone, or kInvalidSocket. Read with SocketRecv.
SocketHandle BindUdpSocket(const Ipv4Endpoint& local);

}  // namespace plat
