// One local file sent to an FTP server on a short thread of its own, the
// result posted to a window when one is named.
#pragma once

#include <cstdint>
#include <string>

#include "platform/MessageQueue.h"
#include "platform/Transfer.h"

// The job of one upload. From StartFtpUpload to the end of its thread it
// belongs to the thread; with a window it is then handed to the window with
// the result message, whose receiver deletes it. A receiver that may be
// destroyed with the message still queued registers a discard handler for
// its message id (plat::SetDiscardHandler) that deletes the job.
struct FtpJob {
    plat::WindowHandle window = 0;  // receives the result message; 0: none
    uint32_t message = 0;           // wparam: this job; lparam: the result
    int32_t reserved = 0;
    int32_t done = 0;  // 1 once the upload has ended
    std::string server;
    std::string remoteFolder;  // put directly in front of remoteName
    std::string remoteName;
    std::string localPath;
    std::string user;  // empty: anonymous
    std::string password;
    uint16_t port = 21;
    plat::TransferTimeouts timeouts;
};

// What a caller may set besides the job's texts.
struct FtpUploadOptions {
    uint16_t port = 21;
    plat::TransferTimeouts timeouts;
};

// Starts the upload and returns at once.
void StartFtpUpload(const std::string& localPath, const std::string& server,
                    const std::string& remoteFolder, const std::string& remoteName,
                    const std::string& user, const std::string& password, plat::WindowHandle window,
                    uint32_t message, const FtpUploadOptions& options = {});

// The thread's body: uploads, sets done, then posts the job to its window or
// (no window, or the window is gone) deletes it.
void FtpUploadThreadProc(FtpJob* job);

// 1 when the server has stored the whole file under remoteFolder +
// remoteName (no separator added), else 0. Binary, active mode.
int FtpUploadFile(const FtpJob& job);

// Waits until no upload thread runs any more (for an orderly exit); false
// when some are still running after `timeoutMs`.
bool WaitForFtpUploads(uint32_t timeoutMs);
