// One synchronous FTP upload over libcurl: binary transfer type, active mode
// (the server connects back to us for the data), no folders created.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Transfer.h"

namespace plat {

struct FtpUploadRequest {
    std::string server;  // a host name or dotted address
    uint16_t port = 21;
    std::string user;  // empty: anonymous login
    std::string password;
    // The name the server stores the file under, as the STOR command gives
    // it: relative to the login folder, or absolute with a leading '/'.
    std::string remotePath;
    std::string localPath;  // normalised like every platform path
    TransferTimeouts timeouts;
};

// Blocks until the server has confirmed the stored file or the upload failed.
// A server name with characters no host name has, or a remote path that is
// empty, ends in '/' or holds CR, LF or NUL, is refused (kBadRequest).
TransferError UploadFtpFile(const FtpUploadRequest& request);

}  // namespace plat
