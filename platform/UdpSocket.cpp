/*
 * Creates IPv4 datagram sockets that do not block and are closed on exec. BindUdpSocket builds on
 * CreateUdpSocket, and a failure in either leaves its errno as the last socket error.
 */
#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace plat {

SocketHandle CreateUdpSocket() {
    int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        SetLastSocketError(errno);
        return kInvalidSocket;
    }
    return socket;
}

SocketHandle BindUdpSocket(const Ipv4Endpoint& local) {
    SocketHandle socket = CreateUdpSocket();
    if (socket == kInvalidSocket) {
        return socket;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The endpoint holds port and address in host byte order, the kernel wants network order.
    address.sin_port = htons(local.port);
    address.sin_addr.s_addr = htonl(local.address);
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Saved before CloseSocket, since closing can change errno.
        SetLastSocketError(errno);
        CloseSocket(socket);
        return kInvalidSocket;
    }
    return socket;
}

}  // namespace plat
