// A file opened for reading by position: every read names its offset, so the
// entries of one pack can share a single handle without a shared file
// pointer between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class ReadOnlyFile {
public:
    // Opens a UTF-8 path (see ResolveNativePath for the program's GBK names);
    // null when it cannot be opened or is a folder.
    static std::unique_ptr<ReadOnlyFile> Open(const std::string& nativePath);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The file's current size; -1 when it cannot be read.
    int64_t Size() const;
    // Reads exactly `count` bytes from `offset`; false on a short read or an error.
    bool ReadAt(uint64_t offset, void* buffer, size_t count) const;

    const std::string& Path() const { return path_; }

private:
    ReadOnlyFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_;
    std::string path_;
};

}  // namespace plat
