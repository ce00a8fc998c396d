/*
 * Runs the log4cplus appender against a real server socket on loopback. A test opens a LogServer,
 * builds a Configured hierarchy that points at its port, and logs through the usual macros; the
 * appender queues and sends the events, and the test reads them back as Records. The order
 * matters: the port must be known before the properties are written, and Accept must succeed
 * before Receive can read. Further tests cover a server that restarts, is absent or stops reading,
 * the UDP mode, and unusable addresses. Each Configured owns its hierarchy, so the process-wide
 * default loggers are left alone.
 */
#include "comm/VekAppender.h"

#include <gtest/gtest.h>
#include <log4cplus/configurator.h>
#include <log4cplus/helpers/socketbuffer.h>
#include <log4cplus/hierarchy.h>
#include <log4cplus/logger.h>
#include <log4cplus/loggingmacros.h>
#include <log4cplus/socketappender.h>
#include <log4cplus/spi/loggingevent.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/Socket.h"
#include "platform/Thread.h"
#include "platform/UdpSocket.h"

namespace {

using log4cplus::spi::InternalLoggingEvent;

constexpr uint32_t kLoopback = 0x7F000001;
// Bound of every wait for the appender: generous, since the suite runs
// in parallel under the sanitizers; a passing run never waits this long.
constexpr uint32_t kWaitMs = 10000;

// One record as it travels: the body after the length word.
struct Record {
    std::string body;

    // Decodes with log4cplus's own reader, so a body that departs from the library's event format
    // would show up in the fields the tests compare.
    InternalLoggingEvent Event() const {
        log4cplus::helpers::SocketBuffer buffer(body.size());
        std::copy(body.begin(), body.end(), buffer.getBuffer());
        buffer.setSize(body.size());
        return log4cplus::helpers::readFromBuffer(buffer);
    }
    // The origin name, the first text after the version and char-size bytes.
    std::string ServerName() const {
        // Read as unsigned bytes, since a plain char of 0x80 or more could turn negative and spoil
        // the shifts. The length is big-endian in bytes 2 to 5: for "table-7" they are 0, 0, 0, 7,
        // and the name is the 7 bytes from offset 6.
        const auto* p = reinterpret_cast<const unsigned char*>(body.data());
        const uint32_t n = (uint32_t{p[2]} << 24) | (p[3] << 16) | (p[4] << 8) | p[5];
        return body.substr(6, n);
    }
};

// A log server on loopback that reads the appender's records.
class LogServer {
public:
    // Port 0 lets the system choose a free port, which LocalEndpoint then reads back. On failure
    // the constructor only leaves the listener invalid and the port 0, so a test that depends on
    // it asks Listening().
    explicit LogServer(uint16_t port = 0) {
        listener_ = plat::ListenTcp({kLoopback, port}, 4);
        plat::Ipv4Endpoint local;
        if (listener_ != plat::kInvalidSocket && plat::LocalEndpoint(listener_, local)) {
            port_ = local.port;
        }
    }
    ~LogServer() { Stop(); }

    bool Listening() const { return listener_ != plat::kInvalidSocket; }
    uint16_t Port() const { return port_; }

    bool Accept() {
        connection_ = plat::AcceptTcp(listener_, kWaitMs);
        return connection_ != plat::kInvalidSocket;
    }

    // Reads one length-prefixed record. The four bytes are big-endian and do not count themselves:
    // 00 00 01 02 announces a body of 258 bytes. A closed connection, a timeout or a short body
    // gives nullopt, so callers check the result before using it.
    std::optional<Record> Receive() {
        unsigned char head[4];
        if (plat::RecvExact(connection_, head, 4, kWaitMs) != 4) {
            return std::nullopt;
        }
        // The first byte is widened before the shift, because 0x80 or more shifted by 24 would run
        // into the sign bit of an int.
        const size_t size = (size_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
        Record record{std::string(size, '\0')};
        if (plat::RecvExact(connection_, record.body.data(), size, kWaitMs) != size) {
            return std::nullopt;
        }
        return record;
    }

    // The listener first, so that a reconnect cannot reach it any more.
    void Stop() {
        plat::CloseSocket(listener_);
        // Both handles are reset after closing, so the destructor can run Stop() again after a
        // test has called it without closing the same socket twice.
        listener_ = plat::kInvalidSocket;
        plat::CloseSocket(connection_);
        connection_ = plat::kInvalidSocket;
    }

private:
    plat::SocketHandle listener_ = plat::kInvalidSocket;
    plat::SocketHandle connection_ = plat::kInvalidSocket;
    uint16_t port_ = 0;
};

// A logger hierarchy of its own, configured from a properties text whose
// appender "vek" is the appender under test.
class Configured {
public:
    explicit Configured(const std::string& appenderProperties) {
        // The configurator looks appenders up by type name in the factory registry, so the name
        // must be there before configure() runs.
        log4cplus::RegisterVekAppender();  // what a program does before configuring
        std::istringstream text(
            "log4cplus.rootLogger=DEBUG, vek\n"
            "log4cplus.appender.vek=log4cplus::VekAppender\n" +
            appenderProperties);
        // Passing hierarchy_ keeps the root logger and the appender inside this object; otherwise
        // they would go to the default hierarchy and outlive the test.
        log4cplus::PropertyConfigurator configurator(text, hierarchy_);
        configurator.configure();
    }
    ~Configured() { hierarchy_.shutdown(); }

    log4cplus::Logger Logger(const char* name) { return hierarchy_.getInstance(name); }
    // Null when the root has no appender "vek" or it is of another type, which is how tests notice
    // a failed configuration. The pointer owns nothing: the hierarchy holds the appender, so do
    // not use it after Close().
    log4cplus::VekAppender* Appender() {
        return dynamic_cast<log4cplus::VekAppender*>(hierarchy_.getRoot().getAppender("vek").get());
    }
    void Close() { hierarchy_.shutdown(); }

private:
    log4cplus::Hierarchy hierarchy_;
};

// Ends with a newline so that a caller can append further property lines, as the UDP test does.
// The ServerName set here is what Record::ServerName() reads back.
std::string TcpProperties(uint16_t port) {
    return "log4cplus.appender.vek.host=127.0.0.1\n"
           "log4cplus.appender.vek.port=" +
           std::to_string(port) +
           "\n"
           "log4cplus.appender.vek.ServerName=table-7\n"
           "log4cplus.appender.vek.CheckCode=c1\n"
           "log4cplus.appender.vek.ServerCode=s1\n";
}

// The probe's listener closes on return, so the port is free but no longer reserved. Tests use it
// for an address where nobody is listening yet.
uint16_t FreePort() {
    LogServer probe;
    return probe.Port();
}

TEST(VekAppender, IsRegisteredUnderItsTypeName) {
    ASSERT_TRUE(log4cplus::RegisterVekAppender());
    // Registering a second time must succeed as well, because each Configured registers again in
    // the same process.
    EXPECT_TRUE(log4cplus::RegisterVekAppender());
    auto& registry = log4cplus::spi::getAppenderFactoryRegistry();
    log4cplus::spi::AppenderFactory* factory = registry.get("log4cplus::VekAppender");
    ASSERT_NE(factory, nullptr);

    // The factory takes the bare keys; the "log4cplus.appender.vek." prefix belongs only to the
    // configuration text. Nobody listens on this port, and the appender must be created all the
    // same.
    log4cplus::helpers::Properties properties;
    properties.setProperty("host", "127.0.0.1");
    properties.setProperty("port", std::to_string(FreePort()));
    log4cplus::SharedAppenderPtr made = factory->createObject(properties);
    ASSERT_NE(dynamic_cast<log4cplus::VekAppender*>(made.get()), nullptr);
    made->close();
}

TEST(VekAppender, ConnectsAndDeliversEventsInOrder) {
    LogServer server;
    ASSERT_TRUE(server.Listening());
    Configured config(TcpProperties(server.Port()));
    ASSERT_NE(config.Appender(), nullptr);
    // The appender connects from its configuration alone, before any event has been logged.
    ASSERT_TRUE(server.Accept());

    log4cplus::Logger rules = config.Logger("rules");
    LOG4CPLUS_INFO(rules, "first");
    LOG4CPLUS_WARN(rules, "第二 line");  // GBK bytes travel as they are

    std::optional<Record> first = server.Receive();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ServerName(), "table-7");
    InternalLoggingEvent event = first->Event();
    EXPECT_EQ(event.getMessage(), "first");
    EXPECT_EQ(event.getLogLevel(), log4cplus::INFO_LOG_LEVEL);
    EXPECT_NE(event.getLoggerName().find("rules"), std::string::npos);
    EXPECT_NE(event.getFile().find("vek_appender_test"), std::string::npos);

    std::optional<Record> second = server.Receive();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Event().getMessage(), "第二 line");
    EXPECT_EQ(second->Event().getLogLevel(), log4cplus::WARN_LOG_LEVEL);
    EXPECT_TRUE(config.Appender()->isConnected());
}

TEST(VekAppender, ReconnectsAfterTheServerRestarts) {
    auto server = std::make_unique<LogServer>();
    const uint16_t port = server->Port();
    Configured config(TcpProperties(port));
    log4cplus::Logger rules = config.Logger("rules");
    ASSERT_TRUE(server->Accept());
    LOG4CPLUS_INFO(rules, "before");
    std::optional<Record> before = server->Receive();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->Event().getMessage(), "before");

    server->Stop();
    // An event written in the instant between the server's close and the
    // appender seeing it goes into a socket that is already dead and is lost
    // (the protocol has no acknowledgement); the event of the outage is
    // logged once the appender knows the server has gone.
    log4cplus::VekAppender* appender = config.Appender();
    ASSERT_NE(appender, nullptr);
    // Waits in steps of 5 ms, at most kWaitMs in total, and the assertion after the loop tells a
    // timeout from success.
    for (uint32_t waited = 0; appender->isConnected() && waited < kWaitMs; waited += 5) {
        plat::SleepMs(5);
    }
    ASSERT_FALSE(appender->isConnected());
    LOG4CPLUS_INFO(rules, "while away");
    // The same port is needed, since the appender keeps trying its configured address. The new
    // server is built before the old one is destroyed, which works only because Stop() has already
    // released the port.
    server = std::make_unique<LogServer>(port);
    ASSERT_TRUE(server->Listening());
    LOG4CPLUS_INFO(rules, "after");

    ASSERT_TRUE(server->Accept());
    // The event kept during the outage must arrive before the newer one, so reconnecting may not
    // change the order.
    for (const char* expected : {"while away", "after"}) {
        std::optional<Record> record = server->Receive();
        ASSERT_TRUE(record) << expected;
        EXPECT_EQ(record->Event().getMessage(), expected);
    }
}

TEST(VekAppender, LoggingGoesOnWhileNoServerListensAndTheQueueIsSentLater) {
    const uint16_t port = FreePort();
    Configured config(TcpProperties(port));
    log4cplus::VekAppender* appender = config.Appender();
    ASSERT_NE(appender, nullptr);
    log4cplus::Logger rules = config.Logger("rules");
    const std::string padding(1000, 'x');
    for (int i = 0; i < 3000; ++i) {  // three times what the queue holds
        LOG4CPLUS_INFO(rules, "event " << i << ' ' << padding);
    }
    EXPECT_FALSE(appender->isConnected());
    // The fill level must lie between half the limit and the limit: a full queue turns events
    // away, but it neither grows further nor throws away everything it holds.
    EXPECT_GT(appender->queuedBytes(), log4cplus::VekAppender::kMaxQueuedBytes / 2);
    EXPECT_LE(appender->queuedBytes(), log4cplus::VekAppender::kMaxQueuedBytes);

    LogServer server(port);
    ASSERT_TRUE(server.Listening());
    ASSERT_TRUE(server.Accept());
    std::optional<Record> first = server.Receive();
    ASSERT_TRUE(first);
    // The very first event is still at the head, so a full queue drops new events and keeps the
    // oldest. Searching with rfind from position 0 matches only at the start of the message.
    EXPECT_EQ(first->Event().getMessage().rfind("event 0 ", 0), 0u);
}

TEST(VekAppender, AServerThatStopsReadingNeverHoldsUpTheLogger) {
    LogServer server;
    Configured config(TcpProperties(server.Port()));
    ASSERT_TRUE(server.Accept());  // and never reads
    log4cplus::Logger rules = config.Logger("rules");
    const std::string padding(1000, 'y');
    // Far more than the socket buffers and the queue together.
    for (int i = 0; i < 20000; ++i) {
        LOG4CPLUS_INFO(rules, "event " << i << ' ' << padding);
    }
    EXPECT_LE(config.Appender()->queuedBytes(), log4cplus::VekAppender::kMaxQueuedBytes);
    server.Stop();
    // Closes the appender after the server has gone and while events may still be queued; the
    // shutdown has to return in that state too.
    config.Close();
}

TEST(VekAppender, SendsOneDatagramPerEventWhenUdp) {
    plat::SocketHandle receiver = plat::BindUdpSocket({kLoopback, 0});
    ASSERT_NE(receiver, plat::kInvalidSocket);
    plat::Ipv4Endpoint local;
    ASSERT_TRUE(plat::LocalEndpoint(receiver, local));
    Configured config(TcpProperties(local.port) + "log4cplus.appender.vek.udp=true\n");
    LOG4CPLUS_ERROR(config.Logger("rules"), "by datagram");

    ASSERT_NE(plat::WaitSocket(receiver, plat::kReadable, kWaitMs) & plat::kReadable, 0u);
    // Larger than any UDP payload over IPv4, so the datagram cannot be cut short by the buffer.
    std::string datagram(65536, '\0');
    long got = plat::SocketRecv(receiver, datagram.data(), datagram.size());
    ASSERT_GT(got, 4);
    // A datagram carries the same four-byte length word as the TCP stream. It is skipped here
    // because the datagram's own size already gives the length of the body, and the check above
    // keeps got - 4 positive.
    Record record{datagram.substr(4, got - 4)};
    EXPECT_EQ(record.Event().getMessage(), "by datagram");
    EXPECT_EQ(record.ServerName(), "table-7");
    plat::CloseSocket(receiver);
}

TEST(VekAppender, PropertiesWithoutAUsableAddressSendNothing) {
    // No host, a port above 65535, and a port that is not a number. The appender is still created
    // in each case, so the configuration does not fail, but events are dropped at once and not
    // queued for a connection that can never come.
    for (const char* properties : {"log4cplus.appender.vek.port=5000\n",
                                   "log4cplus.appender.vek.host=127.0.0.1\n"
                                   "log4cplus.appender.vek.port=70000\n",
                                   "log4cplus.appender.vek.host=127.0.0.1\n"
                                   "log4cplus.appender.vek.port=abc\n"}) {
        Configured config(properties);
        ASSERT_NE(config.Appender(), nullptr) << properties;
        LOG4CPLUS_INFO(config.Logger("rules"), "dropped");
        EXPECT_FALSE(config.Appender()->isConnected());
        EXPECT_EQ(config.Appender()->queuedBytes(), 0u);
    }
}

}  // namespace
