// replay-maker: writes the replay of one seeded hand of three bots.
//   replay-maker OUT.zorep [--seed N] [--ms-per-step MS] [--chair C]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/replay-maker/HandReplay.h"

int main(int argc, char** argv) {
    const char* usage = "usage: replay-maker OUT.zorep [--seed N] [--ms-per-step MS] [--chair C]";
    if (argc < 2) {
        std::fprintf(stderr, "%s\n", usage);
        return 2;
    }
    HandReplayOptions options;
    for (int i = 2; i + 1 < argc; i += 2) {
        const long value = std::strtol(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--seed") == 0) {
            options.seed = uint32_t(value);
        } else if (std::strcmp(argv[i], "--ms-per-step") == 0) {
            options.msPerStep = uint32_t(value);
        } else if (std::strcmp(argv[i], "--chair") == 0) {
            options.chair = int32_t(value);
        } else {
            std::fprintf(stderr, "%s\n", usage);
            return 2;
        }
    }
    const std::string file = MakeHandReplay(options);
    if (file.empty()) {
        std::fprintf(stderr, "replay-maker: no settled hand from seed %u\n", options.seed);
        return 1;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size()) {
        std::fprintf(stderr, "replay-maker: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fclose(out);
    return 0;
}
