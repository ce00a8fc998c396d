#include <gtest/gtest.h>

#include "tools/dume-server/ServerOptions.h"

TEST(ServerOptions, ParsesEveryOption) {
    ServerOptions options;
    std::string error;
    ASSERT_TRUE(
        ParseServerOptions({"--settings", "a.ini", "--port", "0", "--seed", "42", "--bot-wait-ms",
                            "250", "--bot-think-ms", "900", "--bot-chat-ms", "1500",
                            "--turn-seconds", "7", "--log", "server.log"},
                           options, error))
        << error;
    EXPECT_EQ(options.settingsPath, "a.ini");
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.botWaitMs, 250u);
    EXPECT_EQ(options.botThinkMs, 900u);
    EXPECT_EQ(options.botChatMs, 1500u);
    EXPECT_EQ(options.turnSeconds, 7);
    EXPECT_EQ(options.logPath, "server.log");
}

TEST(ServerOptions, MatchOptions) {
    ServerOptions options;
    std::string error;
    ASSERT_TRUE(ParseServerOptions({"--match", "--match-players", "9", "--match-countdown", "5",
                                    "--match-rounds", "3", "--match-hands", "2", "--port", "0"},
                                   options, error))
        << error;
    EXPECT_TRUE(options.match);
    EXPECT_FALSE(options.matchSignUpOnEnter);
    EXPECT_EQ(options.matchPlayers, 9);
    EXPECT_EQ(options.matchCountdown, 5);
    EXPECT_EQ(options.matchRounds, 3);
    EXPECT_EQ(options.matchHands, 2);
    ServerOptions automatic;
    ASSERT_TRUE(ParseServerOptions({"--match-sign-up-on-enter"}, automatic, error));
    EXPECT_TRUE(automatic.match);
    EXPECT_TRUE(automatic.matchSignUpOnEnter);
    ServerOptions plain;
    ASSERT_TRUE(ParseServerOptions({}, plain, error));
    EXPECT_FALSE(plain.match);
}

TEST(ServerOptions, DefaultsServeTheClientsPort) {
    ServerOptions options;
    std::string error;
    ASSERT_TRUE(ParseServerOptions({}, options, error));
    EXPECT_EQ(options.port, 21250);
    EXPECT_EQ(options.botChatMs, 0u) << "the bots are silent unless asked";
    EXPECT_TRUE(options.logPath.empty());
}

TEST(ServerOptions, RefusesBadArguments) {
    const std::vector<std::vector<std::string>> cases = {
        {"--port"},
        {"--port", "65536"},
        {"--port", "-1"},
        {"--seed", "x"},
        {"--bot-wait-ms", "1e3"},
        {"--bot-think-ms", "60001"},
        {"--bot-chat-ms", "3600001"},
        {"--bot-chat-ms", "-5"},
        {"--turn-seconds", "0"},
        {"--turn-seconds", "1000"},
        {"--log", ""},
        {"--match-players", "7"},
        {"--match-players", "0"},
        {"--match-countdown", "0"},
        {"--match-rounds", "10"},
        {"--match-hands", "x"},
        {"--fast", "1"},
        {"extra"},
    };
    for (const auto& args : cases) {
        ServerOptions options;
        std::string error;
        EXPECT_FALSE(ParseServerOptions(args, options, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(ServerOptions, ParsesTheSafeBoxAndTheRoomsSilverLimits) {
    ServerOptions options;
    std::string error;
    ASSERT_TRUE(ParseServerOptions(
        {"--room-silver", "1000:50000", "--safe-box-silver", "6000000000", "--safe-box-password",
         "12345678", "--daily-take-limit", "30000", "--monthly-take-limit", "5000000000",
         "--gift-silver", "800", "--closed-safe-box-room", "7", "--closed-safe-box-room", "9"},
        options, error))
        << error;
    EXPECT_EQ(options.minimumSilver, 1000);
    EXPECT_EQ(options.maximumSilver, 50000);
    EXPECT_EQ(options.safeBox.openingBalance, 6000000000);
    EXPECT_EQ(options.safeBox.password, "12345678");
    EXPECT_EQ(options.safeBox.dailyTakeLimit, 30000);
    EXPECT_EQ(options.safeBox.monthlyTakeLimit, 5000000000);
    EXPECT_EQ(options.safeBox.giftSilver, 800);
    EXPECT_EQ(options.safeBox.closedRooms, (std::vector<int32_t>{7, 9}));
}

TEST(ServerOptions, RefusesBadSafeBoxValuesWithoutRepeatingAPassword) {
    const std::vector<std::vector<std::string>> cases = {
        {"--room-silver", "1000"},           {"--room-silver", "5000:1000"},
        {"--room-silver", "-1:0"},           {"--safe-box-silver", "-5"},
        {"--gift-silver", "2147483648"},     {"--closed-safe-box-room", "x"},
        {"--safe-box-password", "1234567"},  {"--safe-box-password", "12345678901234567"},
        {"--safe-box-password", "1234567a"},
    };
    for (const auto& args : cases) {
        ServerOptions options;
        std::string error;
        EXPECT_FALSE(ParseServerOptions(args, options, error)) << args[0] << " " << args[1];
        if (args[0] == "--safe-box-password") {
            EXPECT_EQ(error.find(args[1]), std::string::npos) << error;
        }
    }
    ServerOptions unlimited;
    std::string error;
    EXPECT_TRUE(ParseServerOptions({"--room-silver", "5000:0"}, unlimited, error)) << error;
}

TEST(ServerOptions, TakesThePageHostOfTheActivityPages) {
    ServerOptions options;
    std::string error;
    ASSERT_TRUE(ParseServerOptions({"--activity-pages", "http://127.0.0.1:8123"}, options, error))
        << error;
    EXPECT_EQ(options.activityPagesBase, "http://127.0.0.1:8123");
    // A base only: no path, query or the configuration's own separators.
    for (const char* bad : {"127.0.0.1:8123", "http://", "http://h/x", "http://h|x", "https://h"}) {
        ServerOptions refused;
        EXPECT_FALSE(ParseServerOptions({"--activity-pages", bad}, refused, error)) << bad;
    }
}
