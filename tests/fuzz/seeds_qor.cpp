// Seeds for fuzz_qor: packs of no, one and several entries, including an
// empty entry and two entries of one name.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/QoPackWriter.h"

int main(int argc, char** argv) {
    using Lumarex::QoPackWriter;
    if (argc != 2) {
        return 2;
    }
    std::vector<QoPackWriter> packs(4);
    packs[1].AddFile("bg.png", {1, 2, 3, 4});
    for (int i = 0; i < 5; ++i) {
        packs[2].AddFile("card" + std::to_string(i) + ".png",
                         std::vector<uint8_t>(i * 7, uint8_t(i)));
    }
    packs[2].AddFile("hit.wav", {});
    packs[3].AddFile("same.png", {1});
    packs[3].AddFile("same.png", {2, 2});
    for (size_t n = 0; n < packs.size(); ++n) {
        const std::vector<uint8_t> block = packs[n].Build();
        const std::string path = std::string(argv[1]) + "/seed_" + std::to_string(n);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(block.data(), 1, block.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
