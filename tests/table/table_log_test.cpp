/*
 * Sends lines through the table's logging calls and inspects the events that arrive at the
 * log4cplus root logger. The fixture attaches a capturing appender before each test and detaches
 * it afterwards. One test checks text and source position, the other level mapping and filtering.
 */
#include "table/TableLog.h"

#include <gtest/gtest.h>
#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <string>
#include <vector>

namespace {

// Keeps what reaches it.
class Capture : public log4cplus::Appender {
public:
    // log4cplus needs this call in the most derived destructor, because it calls the virtual
    // close, which must still be available.
    ~Capture() override { destructorImpl(); }
    void close() override { closed = true; }
    std::vector<log4cplus::spi::InternalLoggingEvent> events;

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override {
        // Stored as a copy, since the reference is only good during the call.
        events.push_back(event);
    }
};

class RootLoggerLines : public testing::Test {
protected:
    void SetUp() override {
        root_.addAppender(capture_);
        root_.setLogLevel(log4cplus::DEBUG_LOG_LEVEL);
    }
    // The root logger outlives the test, so a capture left attached would go on collecting later
    // lines.
    void TearDown() override { root_.removeAppender(capture_); }

    Capture& Captured() { return static_cast<Capture&>(*capture_); }

    log4cplus::Logger root_ = log4cplus::Logger::getRoot();
    log4cplus::SharedAppenderPtr capture_{new Capture};
};

TEST_F(RootLoggerLines, CarryTheLevelSourceLineAndMethod) {
    // The logging call must stay directly below this line, or the expected number is wrong.
    const int line = __LINE__ + 1;
    TABLE_LOG_DEBUG("chair %d scores %s", 2, "120");
    ASSERT_EQ(Captured().events.size(), 1u);
    const log4cplus::spi::InternalLoggingEvent& event = Captured().events[0];
    EXPECT_EQ(event.getMessage(), "chair 2 scores 120");
    EXPECT_EQ(event.getLogLevel(), log4cplus::DEBUG_LOG_LEVEL);
    EXPECT_NE(event.getFile().find("table_log_test"), std::string::npos);
    EXPECT_EQ(event.getLine(), line);
    EXPECT_NE(event.getFunction().find("TestBody"), std::string::npos);
}

TEST_F(RootLoggerLines, LevelsMapOntoTheLibrarysAndAreFilteredByTheRoot) {
    root_.setLogLevel(log4cplus::ERROR_LOG_LEVEL);
    TableLog(TableLogSite{kLogDebug, "DuMetbl", 1, "f"}, "dropped");
    TableLog(TableLogSite{kLogError, "DuMetbl", 1360, "f"}, "kept");
    // Level 99 falls back to info, which is below the root's error level.
    TableLog(TableLogSite{99, "DuMetbl", 2, "f"}, "unknown level is info, dropped");
    ASSERT_EQ(Captured().events.size(), 1u);
    EXPECT_EQ(Captured().events[0].getMessage(), "kept");
    EXPECT_EQ(Captured().events[0].getLogLevel(), 40000);
}

}  // namespace
