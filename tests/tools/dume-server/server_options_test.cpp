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
