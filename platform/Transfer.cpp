/*
 * Maps a transfer error to a short fixed text. The strings are literals, so a caller may keep the
 * pointer and must not free it.
 */
#include "platform/Transfer.h"

namespace plat {

const char* TransferErrorName(TransferError error) {
    switch (error) {
        case TransferError::kNone:
            return "none";
        case TransferError::kBadRequest:
            return "bad request";
        case TransferError::kResolve:
            return "name not resolved";
        case TransferError::kConnectFailed:
            return "connect failed";
        case TransferError::kConnectTimeout:
            return "connect timed out";
        case TransferError::kTimeout:
            return "timed out";
        case TransferError::kBroken:
            return "transfer broken off";
        case TransferError::kTooLarge:
            return "reply too large";
        case TransferError::kBadReply:
            return "bad reply";
        case TransferError::kLoginRefused:
            return "login refused";
        case TransferError::kRefused:
            return "refused by the server";
        case TransferError::kLocalFile:
            return "local file unreadable";
        case TransferError::kFailed:
            return "failed";
    }
    // Reached only by a value outside the enumerators, which then reads like kFailed. The switch
    // has no default, so a compiler that checks enum switches can point out an error added without
    // a text.
    return "failed";
}

}  // namespace plat
