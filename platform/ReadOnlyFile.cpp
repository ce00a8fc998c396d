/*
 * Holds one read-only descriptor, which the object owns from Open until its destructor closes it;
 * pread takes the offset with each call, so reads move no shared position.
 */
#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::Open(const std::string& nativePath) {
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    // A read-only open succeeds on a folder too, so folders are turned away here.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ReadOnlyFile>(new ReadOnlyFile(fd, nativePath));
}

ReadOnlyFile::~ReadOnlyFile() {
    ::close(fd_);
}

int64_t ReadOnlyFile::Size() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        return -1;
    }
    return int64_t(info.st_size);
}

bool ReadOnlyFile::ReadAt(uint64_t offset, void* buffer, size_t count) const {
    auto* out = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        const ssize_t got = ::pread(fd_, out, count, off_t(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means end of file: 10 bytes asked at offset 95 of a 100-byte file copy 5, then
        // fail.
        if (got <= 0) {
            return false;
        }
        out += got;
        offset += uint64_t(got);
        count -= size_t(got);
    }
    return true;
}

}  // namespace plat
