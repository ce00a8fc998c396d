#include "comm/ScreenshotWriter.h"

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace {

// libjpeg's standard error manager formats and prints its messages; only
// its ending is ours: its own exit() would end the program over a full disk,
// so an error jumps back and the write fails instead.
struct JpegErrors {
    jpeg_error_mgr standard;
    std::jmp_buf failed;
};

[[noreturn]] void FailJpeg(j_common_ptr info) {
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->failed, 1);
}

// Holds nothing that needs destroying, so the jump out of libjpeg leaves no
// object behind.
bool Compress(FILE* file, JSAMPROW* rows, int32_t width, int32_t height, int32_t quality) {
    jpeg_compress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = FailJpeg;
    if (setjmp(errors.failed) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        jpeg_write_scanlines(&info, rows + info.next_scanline,
                             info.image_height - info.next_scanline);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool WriteRgbJpegFile(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
                      int32_t quality) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    FILE* file = std::fopen(plat::NormalizePath(path != nullptr ? path : "").c_str(), "wb");
    if (file == nullptr) {
        plat::ShowFatalMessage(
            "", std::string("JpegFile :\nCan't open ") + (path != nullptr ? path : "") + "\n");
        return false;
    }
    // Last buffer row first: the bottom-up buffer becomes an upright picture.
    size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<JSAMPROW> rows(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] =
            const_cast<uint8_t*>(pixels) + static_cast<size_t>(height - 1 - y) * rowBytes;
    }
    bool written = Compress(file, rows.data(), width, height, quality);
    // A write the disk did not take shows only when the file is closed.
    return std::fclose(file) == 0 && written;
}

bool CaptureScreenToJpeg(const plat::PixelSurface& screen, const char* path, int32_t quality) {
    if (screen.Empty()) {
        return false;
    }
    size_t width = static_cast<size_t>(screen.width);
    std::vector<uint8_t> rgb(width * static_cast<size_t>(screen.height) * 3);
    // Bottom row first, as WriteRgbJpegFile takes the rows.
    for (int32_t y = 0; y < screen.height; ++y) {
        const uint8_t* from = screen.Row(screen.height - 1 - y);
        uint8_t* to = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (size_t x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    return WriteRgbJpegFile(path, rgb.data(), screen.width, screen.height, quality);
}
