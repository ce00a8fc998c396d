#include "comm/VekAppender.h"

#include <log4cplus/helpers/loglog.h>
#include <log4cplus/helpers/socketbuffer.h>
#include <log4cplus/socketappender.h>
#include <log4cplus/spi/loggingevent.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/UdpSocket.h"

namespace log4cplus {

namespace {

constexpr uint32_t kConnectTimeoutMs = 5000;
// A server that takes nothing for this long counts as gone.
constexpr uint32_t kStallTimeoutMs = 5000;
constexpr uint32_t kFirstRetryMs = 100;
constexpr uint32_t kMaxRetryMs = 5000;
// How long close waits for the queue to reach the server.
constexpr uint32_t kCloseFlushMs = 1000;

const tchar kTypeName[] = LOG4CPLUS_TEXT("log4cplus::VekAppender");

// The library's socket-appender record of an event, with its length in front.
// Empty when the event cannot be encoded.
std::string EncodeEvent(const spi::InternalLoggingEvent& event, const tstring& serverName) {
    // The library's buffer does not grow: room for every text of the record,
    // each with its length word, and for the fixed fields.
    const size_t room = 128 + serverName.size() + event.getLoggerName().size() +
                        event.getNDC().size() + event.getMessage().size() +
                        event.getThread().size() + event.getThread2().size() +
                        event.getFile().size() + event.getFunction().size();
    helpers::SocketBuffer body(room);
    try {
        helpers::convertToBuffer(body, event, serverName);
    } catch (const std::exception&) {
        return std::string();
    }
    const size_t size = body.getSize();
    std::string record(4 + size, '\0');
    record[0] = static_cast<char>(size >> 24);
    record[1] = static_cast<char>(size >> 16);
    record[2] = static_cast<char>(size >> 8);
    record[3] = static_cast<char>(size);
    std::copy_n(body.getBuffer(), size, record.begin() + 4);
    return record;
}

}  // namespace

VekAppender::VekAppender(const helpers::Properties& properties) : Appender(properties) {
    host_ = properties.getProperty(LOG4CPLUS_TEXT("host"));
    serverName_ = properties.getProperty(LOG4CPLUS_TEXT("ServerName"));
    checkCode_ = properties.getProperty(LOG4CPLUS_TEXT("CheckCode"));
    serverCode_ = properties.getProperty(LOG4CPLUS_TEXT("ServerCode"));
    properties.getBool(udp_, LOG4CPLUS_TEXT("udp"));

    bool portOk = true;
    if (properties.exists(LOG4CPLUS_TEXT("port"))) {
        portOk = properties.getInt(port_, LOG4CPLUS_TEXT("port")) && port_ > 0 && port_ <= 65535;
    }
    if (host_.empty() || !portOk) {
        helpers::getLogLog().error(
            LOG4CPLUS_TEXT("VekAppender: the properties need a host "
                           "and a port from 1 to 65535; nothing is sent"));
        return;
    }
    configured_ = true;
    initConnector();
}

VekAppender::~VekAppender() {
    destructorImpl();
}

void VekAppender::initConnector() {
    connector_.Start([this] { connectorLoop(); });
}

void VekAppender::close() {
    if (closed) {
        return;
    }
    helpers::getLogLog().debug(LOG4CPLUS_TEXT("Entering SocketAppender::close()..."));
    closing_ = true;
    wake_.Set();
    if (connector_.IsStarted() && !connector_.Join(kCloseFlushMs)) {
        stop_.Set();
        stopped_.Set();
        connector_.Join(plat::kInfinite);
    }
    dropConnection();
    closed = true;
}

size_t VekAppender::queuedBytes() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queuedBytes_;
}

void VekAppender::append(const spi::InternalLoggingEvent& event) {
    if (!configured_ || closing_) {
        return;
    }
    std::string record = EncodeEvent(event, serverName_);
    if (record.empty()) {
        return;
    }
    bool queued = false;
    bool firstDrop = false;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (queuedBytes_ + record.size() <= kMaxQueuedBytes) {
            queuedBytes_ += record.size();
            queue_.push_back(std::move(record));
            queued = true;
        } else {
            firstDrop = !dropping_;
            dropping_ = true;
        }
    }
    if (firstDrop) {
        helpers::getLogLog().warn(
            LOG4CPLUS_TEXT("VekAppender: the log server does not keep up; events are dropped"));
    }
    if (!queued) {
        return;
    }
    // Wakes the connector, which sends the record or, while not connected,
    // keeps reconnecting.
    wake_.Set();
}

void VekAppender::openSocket() {
    if (socket_ != plat::kInvalidSocket) {
        return;
    }
    if (!udp_) {
        socket_ = connectSocket();
    } else {
        plat::Ipv4Endpoint target;
        if (plat::ResolveIpv4(host_, static_cast<uint16_t>(port_), target)) {
            plat::SocketHandle socket = plat::CreateUdpSocket();
            if (socket != plat::kInvalidSocket && plat::StartConnect(socket, target) == 0) {
                socket_ = socket;
            } else {
                plat::CloseSocket(socket);
            }
        }
    }
    connected_ = socket_ != plat::kInvalidSocket;
}

plat::SocketHandle VekAppender::connectSocket() {
    plat::Ipv4Endpoint target;
    if (!plat::ResolveIpv4(host_, static_cast<uint16_t>(port_), target)) {
        return plat::kInvalidSocket;
    }
    // Made without send delay: records go out as they are logged.
    plat::SocketHandle socket = plat::CreateTcpSocket();
    if (socket == plat::kInvalidSocket) {
        return socket;
    }
    const int error = plat::ConnectWithTimeout(socket, target, kConnectTimeoutMs, &stop_);
    if (error != 0) {
        plat::CloseSocket(socket);
        plat::SetLastSocketError(error);
        return plat::kInvalidSocket;
    }
    return socket;
}

void VekAppender::dropConnection() {
    plat::CloseSocket(socket_);
    socket_ = plat::kInvalidSocket;
    connected_ = false;
}

bool VekAppender::peerHasClosed() {
    // The server never writes; end of stream or an error means it has gone.
    char scratch[256];
    for (;;) {
        long got = plat::SocketRecv(socket_, scratch, sizeof scratch);
        if (got > 0) {
            continue;
        }
        return got == 0 || plat::LastSocketError() != plat::kSocketWouldBlock;
    }
}

bool VekAppender::sendQueued() {
    for (;;) {
        std::string record;
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            if (queue_.empty()) {
                dropping_ = false;
                return true;
            }
            record = queue_.front();
        }
        if (udp_) {
            // A datagram that cannot go is lost; the socket stays usable.
            plat::SocketSend(socket_, record.data(), record.size());
            plat::PendingSocketError(socket_);  // clears a reported refusal
        } else if (plat::SendAll(socket_, record.data(), record.size(), kStallTimeoutMs, &stop_) !=
                   record.size()) {
            // The record stays first in the queue for the next connection.
            return false;
        }
        std::lock_guard<std::mutex> lock(queueMutex_);
        queuedBytes_ -= queue_.front().size();
        queue_.pop_front();
    }
}

void VekAppender::connectorLoop() {
    uint32_t retryMs = kFirstRetryMs;
    while (!stop_.IsSet()) {
        if (socket_ == plat::kInvalidSocket) {
            if (closing_) {
                break;
            }
            openSocket();
            if (socket_ == plat::kInvalidSocket) {
                if (!reportedOutage_) {
                    reportedOutage_ = true;
                    helpers::getLogLog().error(
                        LOG4CPLUS_TEXT("VekAppender: cannot connect to the log server: ") +
                        plat::SocketErrorText(plat::LastSocketError()));
                }
                if (stopped_.Wait(retryMs)) {
                    break;
                }
                retryMs = std::min(retryMs * 2, kMaxRetryMs);
                continue;
            }
            reportedOutage_ = false;
            retryMs = kFirstRetryMs;
        }
        if (!udp_ && peerHasClosed()) {
            dropConnection();
            continue;
        }
        wake_.Clear();
        if (!sendQueued()) {
            dropConnection();
            continue;
        }
        if (closing_) {
            break;
        }
        // Wakes for new records, closing, or the server ending the connection.
        plat::WaitSocket(socket_, udp_ ? 0 : plat::kReadable, plat::kInfinite, &wake_);
        if (udp_) {
            plat::PendingSocketError(socket_);  // a refusal reported while idle
        }
    }
}

SharedAppenderPtr VekAppenderFactory::createObject(const helpers::Properties& properties) {
    return SharedAppenderPtr(new VekAppender(properties));
}

const tstring& VekAppenderFactory::getTypeName() const {
    static const tstring name = kTypeName;
    return name;
}

bool RegisterVekAppender() {
    static const bool registered = [] {
        spi::AppenderFactoryRegistry& registry = spi::getAppenderFactoryRegistry();
        if (registry.exists(kTypeName)) {
            return true;
        }
        return registry.put(std::make_unique<VekAppenderFactory>());
    }();
    return registered;
}

namespace {
// Registered during static construction, so that a configuration read at any
// point may name the appender; the call above also works when made earlier.
const bool registeredAtStartUp = RegisterVekAppender();
}  // namespace

}  // namespace log4cplus
