// A loopback FTP server for tests: Debian's pyftpdlib, run by a script of
// ours (ftp_peer.py) as a child process that stores into a given folder.
// The child ends when this object does (and when its parent dies). Its
// commands go to a file beside the root folder.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testpeers {

struct FtpPeerOptions {
    std::string root;  // the folder the server stores into
    // A named user besides the anonymous login; both may write unless
    // readOnly.
    std::string user;
    std::string password;
    bool readOnly = false;
    // Closes every data connection once it has brought this many bytes
    // (0: never), answering 426.
    uint32_t failAfterBytes = 0;
};

class FtpPeer {
public:
    explicit FtpPeer(FtpPeerOptions options);
    ~FtpPeer();
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    // 0 when the server did not start.
    uint16_t Port() const { return port_; }
    // Every command the server received, in order (passwords masked).
    std::vector<std::string> Commands() const;

private:
    std::string logPath_;
    pid_t child_ = -1;
    int input_ = -1;  // the child's standard input; closing it ends the child
    uint16_t port_ = 0;
};

}  // namespace testpeers
