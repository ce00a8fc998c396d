/*
 * Writes lines through the level log and the game log, then compares the bytes of the daily file
 * in a temporary folder. The fixture points the program folder there, installs a clock that
 * returns g_now and starts the log, so date, time and file name are known. Tests move g_now or
 * call JorLogInit and JorLogTerm again to change state that the log keeps between calls. The last
 * test needs a process in which no init has run, so it works in a child.
 */
#include "comm/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Paths.h"
#include "platform/Thread.h"
#include "support/TempDir.h"

using testing_support::TempDir;

namespace {

plat::LocalTime g_now;
plat::LocalTime FakeNow() {
    return g_now;
}

// Points the program folder at a fresh folder and freezes the clock.
class LogTest : public testing::Test {
protected:
    void SetUp() override {
        plat::SetProgramFolder(dir_.path());
        g_now = plat::LocalTime{2026, 3, 4, 5, 6, 7, 89, 3};
        SetLogClock(FakeNow);
        JorLogInit("Game", 0xA001D);
    }
    void TearDown() override {
        // The log is ended before its clock and folder are given back; a null clock restores the
        // real one for later tests.
        JorLogTerm();
        SetLogClock(nullptr);
        plat::SetProgramFolder("");
    }
    std::string Log(const std::string& name = "Game20260304.log") const { return dir_.Read(name); }
    std::string Prefix(const char* level, const char* file, int line) const {
        std::ostringstream out;
        out << "2026-03-04 05:06:07.089 [" << plat::CurrentThreadId() << "][" << level << "]["
            << file << ":" << line << "] ";
        return out.str();
    }

    TempDir dir_;
};

}  // namespace

TEST_F(LogTest, LineFormatAndGameLogShareTheDailyFile) {
    WriteLogEntry(_tagLOG_SITE{2, "D:\\work\\src\\Table.cpp", 42}, "hello %d %s", 7, "牌");
    WriteGameLog("engine %s", "up");
    // The level log puts thread, level and source in front and cuts the path to Table.cpp; the
    // game log has its own date form and none of these.
    EXPECT_EQ(Log(), Prefix("INFO", "Table.cpp", 42) + "hello 7 牌\r\n" +
                         "2026/03/04     05:06:07      engine up\r\n");
}

TEST_F(LogTest, LevelsAndSourceNames) {
    struct Case {
        int32_t level;
        const char* source;
        const char* shownLevel;  // null: nothing is written
        const char* shownFile;
    };
    const Case cases[] = {
        {0, "a.cpp", nullptr, nullptr},
        {1, "a.cpp", "DEBUG", "a.cpp"},
        {3, "src/comm/b.cpp", "WARN", "b.cpp"},
        {4, "c:\\x\\c.cpp", "ERROR", "c.cpp"},
        {5, "plain.cpp", "FATAL", "plain.cpp"},
        {9, "d.cpp", "INFO", "d.cpp"},
        {-1, "e.cpp", "INFO", "e.cpp"},
        // 0xB1 0x5C is one two-byte character whose trail byte is a backslash.
        {2, "dir\\\xB1\x5Cname.cpp", "INFO", "\xB1\x5Cname.cpp"},
    };
    // Collects the whole file, so the comparison also fails if level 0 writes a line. Levels 9 and
    // -1 have no name of their own and show as INFO.
    std::string expected;
    for (const Case& c : cases) {
        WriteLogEntry(_tagLOG_SITE{c.level, c.source, 10}, "x");
        if (c.shownLevel != nullptr) {
            expected += Prefix(c.shownLevel, c.shownFile, 10) + "x\r\n";
        }
    }
    EXPECT_EQ(Log(), expected);
}

TEST_F(LogTest, LongTextsAreCutAtTheirLimits) {
    std::string message(5000, 'm');
    WriteLogEntry(JORLOG_SITE(kLogInfo), "%s", message.c_str());
    std::string longName = std::string(400, 'n') + ".cpp";
    // The 404-character name fills its field and loses its end, extension included, while the line
    // number and bracket after it survive: "nnn:77]".
    WriteLogEntry(_tagLOG_SITE{2, longName.c_str(), 77}, "short");
    std::string gameMessage(2000, 'g');
    WriteGameLog("%s", gameMessage.c_str());

    std::istringstream lines(Log());
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    // getline removes the LF but leaves the CR, which is still written after the cut at 3723
    // bytes.
    EXPECT_EQ(line.substr(line.find("] m")), "] " + message.substr(0, 3723) + "\r");
    ASSERT_TRUE(std::getline(lines, line));
    // Date (11) + time-and-site (323) + message + CR.
    EXPECT_EQ(line.size(), 11u + 323u + 5u + 1u);
    EXPECT_NE(line.find("nnn:77] short\r"), std::string::npos);
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "2026/03/04     05:06:07      " + gameMessage.substr(0, 1023) + "\r");
}

TEST_F(LogTest, ACutNeverHalvesATwoByteCharacter) {
    struct Case {
        size_t asciiBefore;  // bytes in front of the two-byte character
        size_t kept;         // bytes of the message written
    };
    // The same positions for the game log, whose limit is 1023 bytes.
    constexpr size_t kGameShorter = 3723 - 1023;
    // With 3722 bytes in front, the pair would take bytes 3723 and 3724 and cross the limit, so
    // both go. With 3721 it ends exactly at 3723 and stays. The game text has 2700 fewer bytes in
    // front, 1022 or 1021, and meets its limit in the same way. The sums need the literal to be
    // two bytes long.
    for (const Case& c : {Case{3722, 3722}, Case{3721, 3723}}) {
        std::string message = std::string(c.asciiBefore, 'm') + "牌" + std::string(10, 'z');
        WriteLogEntry(JORLOG_SITE(kLogInfo), "%s", message.c_str());
        std::string gameMessage = std::string(c.asciiBefore - kGameShorter, 'g') + "牌" + "zz";
        WriteGameLog("%s", gameMessage.c_str());

        std::istringstream lines(Log());
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line.substr(line.find("] m") + 2), message.substr(0, c.kept) + "\r");
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, "2026/03/04     05:06:07      " +
                            gameMessage.substr(0, c.kept - kGameShorter) + "\r");
        // Lines are appended, so without this the second case would read the lines of the first.
        std::filesystem::remove(dir_.File("Game20260304.log"));
    }
}

TEST_F(LogTest, FlagWord) {
    JorLogInit(nullptr, kJorLogToFile);  // no CR LF
    WriteLogEntry(JORLOG_SITE(2), "a");
    WriteLogEntry(JORLOG_SITE(2), "b");
    // The null name keeps "Game", which is why Log() still finds the text. Without line ends the
    // second entry starts right after the first.
    std::string text = Log();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("] a2026-03-04"), std::string::npos);

    JorLogInit(nullptr, kJorLogCrLf);  // nothing written anywhere
    WriteLogEntry(JORLOG_SITE(2), "c");
    EXPECT_EQ(Log().find("] c"), std::string::npos);

    JorLogInit(nullptr, 0);  // keeps the flag word
    WriteLogEntry(JORLOG_SITE(2), "d");
    // Zero keeps the word set just before, which writes nothing; had it brought back the defaults,
    // "d" would be in the file.
    EXPECT_EQ(Log().find("] d"), std::string::npos);
}

TEST_F(LogTest, LinesOutsideInitAndTermAreDropped) {
    JorLogTerm();
    WriteLogEntry(JORLOG_SITE(2), "late");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("Game20260304.log")));
    JorLogInit(nullptr, 0);
    WriteLogEntry(JORLOG_SITE(2), "again");
    EXPECT_NE(Log().find("] again\r\n"), std::string::npos) << "name and flags were kept";
}

TEST_F(LogTest, EachLineTakesTheDateOfItsOwnTimeReading) {
    g_now = plat::LocalTime{2026, 12, 31, 23, 59, 59, 999, 4};
    // Name and stamp come from one reading of the clock. With a second reading, a line stamped
    // 23:59:59.999 could land in the file of the next day.
    WriteLogEntry(JORLOG_SITE(2), "old year");
    g_now = plat::LocalTime{2027, 1, 1, 0, 0, 0, 0, 5};
    WriteLogEntry(JORLOG_SITE(2), "new year");
    WriteGameLog("new day");
    EXPECT_NE(Log("Game20261231.log").find("2026-12-31 23:59:59.999 "), std::string::npos);
    EXPECT_EQ(Log("Game20261231.log").find("new"), std::string::npos);
    EXPECT_NE(Log("Game20270101.log").find("2027-01-01 00:00:00.000 "), std::string::npos);
    EXPECT_NE(Log("Game20270101.log").find("2027/01/01     00:00:00      new day\r\n"),
              std::string::npos);
}

TEST_F(LogTest, LinesOfManyThreadsNeverInterleave) {
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    SetLogClock(nullptr);  // the real clock, as threads see it
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                WriteLogEntry(JORLOG_SITE(kLogInfo), "thread %d line %d", t, i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    // Matches a whole line, so two mixed lines fail it. It captures the thread id, t and i; the
    // final \r is what getline leaves.
    const std::regex pattern(
        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(\d+)\]\[INFO\]\[log_test\.cpp:\d+\] )"
        R"(thread (\d) line (\d+)\r)");
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        all += dir_.Read(entry.path().filename().string());  // a run across midnight
    }
    std::istringstream lines(all);
    std::string line;
    std::map<int, int> nextLine;
    std::map<int, std::string> idOfThread;
    int count = 0;
    while (std::getline(lines, line)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, pattern)) << line;
        int t = std::stoi(m[2]);
        // The map starts each thread at 0, so its lines must come as 0, 1, 2 and so on, with no
        // gap and no repeat.
        EXPECT_EQ(std::stoi(m[3]), nextLine[t]++);
        if (idOfThread.count(t) == 0) {
            idOfThread[t] = m[1];
        }
        EXPECT_EQ(idOfThread[t], m[1]);
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
    EXPECT_EQ(idOfThread.size(), static_cast<size_t>(kThreads));
}

TEST(LogDefaults, FirstInitWithoutNameOrFlagsKeepsJorLogAndItsFlags) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    // The threadsafe style runs this test again in a new process, where no earlier test has called
    // JorLogInit. The block reports through its exit code: 0 if the JORLog file with today's date
    // holds the line and ends in CR LF.
    EXPECT_EXIT(
        {
            plat::SetProgramFolder(dir.path());
            JorLogInit(nullptr, 0);
            WriteLogEntry(JORLOG_SITE(2), "first");
            plat::LocalTime t = plat::LocalNow();
            char name[32];
            std::snprintf(name, sizeof name, "JORLog%04d%02d%02d.log", t.year, t.month, t.day);
            std::string text = dir.Read(name);
            bool ok = text.find("[INFO][log_test.cpp:") != std::string::npos &&
                      text.ends_with("] first\r\n");
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
