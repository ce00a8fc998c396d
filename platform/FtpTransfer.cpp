/*
 * Sends one local file to an FTP server in a single blocking libcurl transfer. The request is
 * checked first, then the file is opened and measured, and only then is a curl handle prepared, so
 * a refused request or an unreadable file causes no network traffic. libcurl pulls the bytes
 * through ReadLocal, and LocalFile closes the file on each way out.
 */
#include "platform/FtpTransfer.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/CurlEasy.h"
#include "platform/Paths.h"

namespace plat {

namespace {

// The name goes into the URL unescaped, where a '/', '@' or ':' would change what libcurl takes
// for the host, so just ASCII letters, digits, '.' and '-' pass.
bool IsHostName(const std::string& server) {
    if (server.empty()) {
        return false;
    }
    for (char c : server) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '.' && c != '-') {
            return false;
        }
    }
    return true;
}

// CR or LF would end the STOR command and start another one.
bool IsStorablePath(const std::string& path) {
    return !path.empty() && path.back() != '/' &&
           path.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// Every byte but the unreserved ones and '/' is escaped, so GBK names, blanks,
// '#' and '?' reach the server as the bytes they are.
std::string EscapePath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            // The byte 0xCB becomes "%CB": 0xCB >> 4 is 12, the digit C, and 0xCB & 15 is 11, the
            // digit B. The loop variable is unsigned so that bytes from 0x80 up do not give a
            // negative index.
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

struct LocalFile {
    FILE* file = nullptr;
    ~LocalFile() {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
};

// A return of 0 means the end of the file to libcurl, so a read error has to be reported as an
// abort, or a truncated file would pass for a complete one.
size_t ReadLocal(char* buffer, size_t size, size_t count, void* source) {
    FILE* file = static_cast<FILE*>(source);
    size_t read = std::fread(buffer, 1, size * count, file);
    return read == 0 && std::ferror(file) ? CURL_READFUNC_ABORT : read;
}

}  // namespace

TransferError UploadFtpFile(const FtpUploadRequest& request) {
    if (!IsHostName(request.server) || !IsStorablePath(request.remotePath)) {
        return TransferError::kBadRequest;
    }
    LocalFile local;
    local.file = std::fopen(NormalizePath(request.localPath).c_str(), "rb");
    struct stat info {};
    // Opening a directory for reading can succeed, hence the test for a regular file. The size
    // comes from the open descriptor, so it belongs to the file that is sent.
    if (local.file == nullptr || fstat(fileno(local.file), &info) != 0 || !S_ISREG(info.st_mode)) {
        return TransferError::kLocalFile;
    }

    CurlEasy curl;
    if (!curl.Valid()) {
        return TransferError::kFailed;
    }
    CURL* handle = curl.Handle();
    curl.Prepare("ftp", request.timeouts);
    std::string url = "ftp://" + request.server + ":" + std::to_string(request.port) + "/" +
                      EscapePath(request.remotePath);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    if (!request.user.empty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, request.password.c_str());
    }
    // One STOR with the whole path, no change of folder on the way.
    curl_easy_setopt(handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    // Active mode, on the address of the control connection.
    curl_easy_setopt(handle, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(handle, CURLOPT_ACCEPTTIMEOUT_MS,
                     static_cast<long>(request.timeouts.connectMs));
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadLocal);
    curl_easy_setopt(handle, CURLOPT_READDATA, local.file);
    return curl.Perform(TransferError::kLocalFile);
}

}  // namespace plat
