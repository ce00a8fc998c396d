// Seeds for fuzz_pps: small pictures of every layout, compression type and
// frame option, written by the encoder.
#include <cstdio>
#include <string>

#include "engine/PictureFixtures.h"
#include "engine/PpsCodec.h"

// Encodes one generated picture for each pairing of layout and compression type, 6 x 5 = 30 files,
// and writes each block as it comes from the encoder. No selector byte is added, because the fuzz
// target decodes its input from the first byte.
int main(int argc, char** argv) {
    using namespace Lumarex;
    if (argc != 2) {
        return 2;
    }
    const uint32_t layouts[] = {IMAGE_FLAG_PALETTE | IMAGE_FLAG_TRANSPARENT,
                                IMAGE_FLAG_PALETTE | IMAGE_FLAG_ALPHA,
                                IMAGE_FLAG_EXTRA_BLOCK,
                                IMAGE_FLAG_EXTRA_BLOCK | IMAGE_FLAG_ALPHA,
                                IMAGE_FLAG_TRANSPARENT,
                                IMAGE_FLAG_ALPHA};
    const uint8_t types[] = {PPS_TYPE_RAW, PPS_TYPE_RLE, PPS_TYPE_RLE_ZLIB, PPS_TYPE_ZLIB,
                             PPS_TYPE_BEST_OF};
    const uint8_t extra[kExtraBlockSize] = {};
    int n = 0;
    for (uint32_t layout : layouts) {
        // The types vary fastest, so a file number is layout index x 5 + type index: seed_7 is the
        // second layout with PPS_TYPE_RLE_ZLIB.
        for (uint8_t type : types) {
            // n also seeds the picture, so it must be read here before the path below increments
            // it.
            fixtures::OwnedRecord r(fixtures::MakePicture(
                {7, 5, 3, layout | IMAGE_FLAG_DELAYS | IMAGE_FLAG_EDGES}, uint32_t(n)));
            const std::vector<uint8_t> block = EncodePpsImage(r.record, extra, type);
            const std::string path = std::string(argv[1]) + "/seed_" + std::to_string(n++);
            if (FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(block.data(), 1, block.size(), f);
                std::fclose(f);
            }
        }
    }
    return 0;
}
