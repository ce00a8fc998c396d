// replay-maker: writes the replay of one seeded hand of three bots and
// prints the file it wrote.
//   replay-maker OUT.zorep [--seed N] [--ms-per-step MS] [--chair C]
#include <cstdio>
#include <string>

#include "tools/replay-maker/MakerOptions.h"

int main(int argc, char** argv) {
    const std::optional<MakerOptions> options = ParseMakerOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "%s\n", kMakerUsage);
        return 2;
    }
    const std::string file = MakeHandReplay(options->hand);
    if (file.empty()) {
        std::fprintf(stderr, "replay-maker: no settled hand from seed %u\n", options->hand.seed);
        return 1;
    }
    const char* path = options->outPath.c_str();
    FILE* out = std::fopen(path, "wb");
    bool written = out != nullptr && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    written = out != nullptr && std::fclose(out) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "replay-maker: cannot write %s\n", path);
        return 1;
    }
    std::printf("replay-maker: wrote %s (%zu bytes)\n", path, file.size());
    return 0;
}
