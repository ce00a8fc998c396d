// What the HTTP and FTP transfers share: their time limits and the ways a
// transfer can fail.
#pragma once

#include <cstdint>

namespace plat {

// Every transfer is bounded; these are the limits unless a caller sets its own.
struct TransferTimeouts {
    // Making the connection (for FTP also the server's data connection back
    // to us in active mode).
    uint32_t connectMs = 5000;
    // The whole transfer, connecting included.
    uint32_t totalMs = 10000;
};

enum class TransferError {
    kNone,
    kBadRequest,      // malformed or refused before anything was sent
    kResolve,         // the server's name does not resolve
    kConnectFailed,   // refused or unreachable
    kConnectTimeout,  // no connection within connectMs
    kTimeout,         // connected, but not done within totalMs
    kBroken,          // the connection ended or failed before the transfer was complete
    kTooLarge,        // the reply is larger than a reply may be
    kBadReply,        // the server's reply makes no sense
    kLoginRefused,    // FTP: the server refused the user or password
    kRefused,         // FTP: the server refused to store the file
    kLocalFile,       // FTP: the local file cannot be read
    kFailed,          // anything else
};

const char* TransferErrorName(TransferError error);

}  // namespace plat
