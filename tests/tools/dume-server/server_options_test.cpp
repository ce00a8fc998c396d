#include <gtest/gtest.h>

#include "tools/dume-server/ServerOptions.h"

TEST(ServerOptions, ParsesEveryOption) {
    ServerOptions options;
    std::string error;
    ASSERT_TRUE(ParseServerOptions(
        {"--settings", "a.ini", "--port", "0", "--seed", "42", "--bot-wait-ms", "250",
         "--bot-think-ms", "900", "--turn-seconds", "7", "--log", "server.log"},
        options, error))
        << error;
    EXPECT_EQ(options.settingsPath, "a.ini");
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.botWaitMs, 250u);
    EXPECT_EQ(options.botThinkMs, 900u);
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
