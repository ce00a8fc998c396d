/*
 * Runs zlib between a reader and a writer one window at a time: each input chunk is fed to zlib
 * and its output is drained to the writer before the next chunk is read. The block forms wrap
 * memory in such streams through RunIntoBlock, which takes either loop as a function pointer.
 */
#include "comm/ZlibStreams.h"

#include <zlib.h>

int ZlibDeflateStream(CBAStreamWriter& writer, CBAStreamReader& reader) {
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
        return 0;
    }
    std::vector<uint8_t> in(kDeflateInputWindow);
    uint8_t out[kDeflateOutputWindow];
    for (;;) {
        uint32_t read = 0;
        if (reader.Read(in.data(), kDeflateInputWindow, &read) != kStreamOk || read == 0) {
            break;
        }
        stream.next_in = in.data();
        stream.avail_in = read;
        // A full output window means zlib may hold more for this chunk, so deflate is called again
        // with the same flush until part of the window stays free.
        for (;;) {
            stream.next_out = out;
            stream.avail_out = sizeof(out);
            const int result = deflate(&stream, Z_SYNC_FLUSH);
            const uint32_t produced = uint32_t(sizeof(out) - stream.avail_out);
            uint32_t written = 0;
            const bool wrote = writer.Write(out, produced, &written) == kStreamOk && written > 0;
            if (result != Z_OK || stream.avail_out != 0 || !wrote) {
                break;
            }
        }
    }
    deflateEnd(&stream);
    return 1;
}

int ZlibInflateStream(CBAStreamWriter& writer, CBAStreamReader& reader) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return 0;
    }
    uint8_t in[kInflateInputWindow];
    std::vector<uint8_t> out(kInflateOutputWindow);
    uint64_t total = 0;
    bool ended = false;
    bool failed = false;
    while (!ended && !failed) {
        uint32_t read = 0;
        if (reader.Read(in, sizeof(in), &read) != kStreamOk || read == 0) {
            break;
        }
        stream.next_in = in;
        stream.avail_in = read;
        for (;;) {
            stream.next_out = out.data();
            stream.avail_out = kInflateOutputWindow;
            const int result = inflate(&stream, Z_SYNC_FLUSH);
            // Z_BUF_ERROR only says that no progress is possible without more input, as after
            // output that exactly filled the window; it ends the inner loop, not the stream. Other
            // results fail, a needed dictionary among them.
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                failed = true;  // damaged stream: nothing of it is trusted
                break;
            }
            const uint32_t produced = kInflateOutputWindow - stream.avail_out;
            total += produced;
            // Checked before the write, so the writer never gets more than kMaxInflatedSize bytes.
            if (total > kMaxInflatedSize) {
                failed = true;
                break;
            }
            // A call that ends the stream keeps its output too.
            uint32_t written = 0;
            if (produced != 0 && writer.Write(out.data(), produced, &written) != kStreamOk) {
                failed = true;
                break;
            }
            if (result == Z_STREAM_END) {
                ended = true;
                break;
            }
            if (result != Z_OK || stream.avail_out != 0) {
                break;
            }
        }
    }
    inflateEnd(&stream);
    // Input that runs out before an end mark still counts as success, because streams made by
    // ZlibDeflateStream have none.
    return failed ? 0 : 1;
}

namespace {

// On failure output is left empty: chunks written before the error are in the local array and go
// with it.
int RunIntoBlock(int (*loop)(CBAStreamWriter&, CBAStreamReader&), const uint8_t* data,
                 uint32_t length, std::vector<uint8_t>& output) {
    output.clear();
    std::vector<uint8_t> array;
    array.reserve(length);
    CBAStreamReader reader(data, length);
    CBAStreamWriter writer(&array);
    if (!loop(writer, reader) || writer.Position() == 0) {
        return 0;
    }
    array.resize(writer.Position());
    output = std::move(array);
    return 1;
}

}  // namespace

int ZlibCompressBytes(const uint8_t* data, uint32_t length, std::vector<uint8_t>& output) {
    return RunIntoBlock(ZlibDeflateStream, data, length, output);
}

int ZlibUncompressBytes(const uint8_t* data, uint32_t length, std::vector<uint8_t>& output) {
    return RunIntoBlock(ZlibInflateStream, data, length, output);
}
