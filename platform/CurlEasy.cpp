/*
 * Owns one libcurl easy handle and folds curl's many result codes into the platform's
 * TransferError. The constructor may leave the handle null, so Valid is checked before anything
 * else. Prepare then sets the shared limits, the caller adds its own options through Handle, and
 * Perform blocks until the transfer ends.
 */
#include "platform/CurlEasy.h"

#include <mutex>

namespace plat {

namespace {

// curl_global_init is not safe to race with other threads' first transfers.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlEasy::CurlEasy() {
    // Comes first because curl_easy_init would otherwise do the global setup itself, outside the
    // once guard.
    InitCurlOnce();
    handle_ = curl_easy_init();
}

CurlEasy::~CurlEasy() {
    if (handle_ != nullptr) {
        curl_easy_cleanup(handle_);
    }
}

void CurlEasy::Prepare(const char* protocols, const TransferTimeouts& timeouts) {
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, protocols);
    // Transfers run on worker threads too; signals belong to the program.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    // The total limit includes the connect phase. To curl, 0 means its default for connecting but
    // no limit at all for the total.
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connectMs));
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.totalMs));
}

TransferError CurlEasy::Perform(TransferError refusedByCallback) {
    CURLcode code = curl_easy_perform(handle_);
    switch (code) {
        case CURLE_OK:
            return TransferError::kNone;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return TransferError::kBadRequest;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return TransferError::kResolve;
        case CURLE_COULDNT_CONNECT:
            return TransferError::kConnectFailed;
        case CURLE_OPERATION_TIMEDOUT: {
            // curl reports both limits with one code; a connection that was
            // never made is the connect limit's.
            curl_off_t connected = 0;
            // Microseconds from the start until the connection stood: 0 gives kConnectTimeout,
            // 35000 gives kTimeout.
            curl_easy_getinfo(handle_, CURLINFO_CONNECT_TIME_T, &connected);
            return connected == 0 ? TransferError::kConnectTimeout : TransferError::kTimeout;
        }
        // In active FTP the server connects back to us; that connection never came, so it counts
        // as a connect timeout.
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return TransferError::kConnectTimeout;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            return TransferError::kBroken;
        case CURLE_WRITE_ERROR:
        case CURLE_ABORTED_BY_CALLBACK:
            // Curl only knows that a callback took too few bytes or asked to abort; the reason is
            // the caller's, so its error is passed through.
            return refusedByCallback;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_FTP_WEIRD_PASS_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
            return TransferError::kBadReply;
        case CURLE_LOGIN_DENIED:
            return TransferError::kLoginRefused;
        case CURLE_UPLOAD_FAILED:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_REMOTE_DISK_FULL:
        case CURLE_QUOTE_ERROR:
            return TransferError::kRefused;
        // Raised when the upload's source cannot be read; a failed network read is
        // CURLE_RECV_ERROR above.
        case CURLE_READ_ERROR:
            return TransferError::kLocalFile;
        default:
            return TransferError::kFailed;
    }
}

}  // namespace plat
