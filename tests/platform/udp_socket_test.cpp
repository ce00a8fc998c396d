/*
 * Sends one datagram between two loopback sockets and checks that a port in use cannot be bound
 * again. The receiver binds to port 0, and LocalEndpoint tells which port the kernel chose.
 */
#include "platform/UdpSocket.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UdpSocket, ADatagramArrivesWholeAtABoundSocket) {
    plat::SocketHandle receiver = plat::BindUdpSocket({0x7F000001, 0});
    ASSERT_NE(receiver, plat::kInvalidSocket);
    plat::Ipv4Endpoint local;
    ASSERT_TRUE(plat::LocalEndpoint(receiver, local));
    EXPECT_NE(local.port, 0);

    plat::SocketHandle sender = plat::CreateUdpSocket();
    ASSERT_NE(sender, plat::kInvalidSocket);
    // Connecting a UDP socket sends nothing; it only fixes the destination, so SocketSend needs no
    // address.
    ASSERT_EQ(plat::StartConnect(sender, local), 0);
    const std::string datagram = "one datagram";
    ASSERT_EQ(plat::SocketSend(sender, datagram.data(), datagram.size()),
              static_cast<long>(datagram.size()));

    ASSERT_NE(plat::WaitSocket(receiver, plat::kReadable, 1000) & plat::kReadable, 0u);
    // Larger than the 12 byte datagram, since a datagram read into a smaller buffer loses its
    // rest.
    char buffer[64];
    long got = plat::SocketRecv(receiver, buffer, sizeof buffer);
    ASSERT_EQ(got, static_cast<long>(datagram.size()));
    EXPECT_EQ(std::string(buffer, got), datagram);
    plat::CloseSocket(sender);
    plat::CloseSocket(receiver);
}

TEST(UdpSocket, BindingATakenPortFails) {
    plat::SocketHandle first = plat::BindUdpSocket({0x7F000001, 0});
    ASSERT_NE(first, plat::kInvalidSocket);
    plat::Ipv4Endpoint local;
    ASSERT_TRUE(plat::LocalEndpoint(first, local));
    // The first socket is still open, so its exact address and port are taken.
    EXPECT_EQ(plat::BindUdpSocket(local), plat::kInvalidSocket);
    EXPECT_NE(plat::LastSocketError(), 0);
    plat::CloseSocket(first);
}

}  // namespace
