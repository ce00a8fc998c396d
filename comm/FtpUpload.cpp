#include "comm/FtpUpload.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "platform/FtpTransfer.h"
#include "platform/Thread.h"

namespace {

// The upload threads run detached; this counts them for WaitForFtpUploads.
struct RunningUploads {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

RunningUploads& Running() {
    // Never destroyed: a thread still running at exit may touch it last.
    static auto* running = new RunningUploads;
    return *running;
}

void CountUpload(int change) {
    RunningUploads& running = Running();
    std::lock_guard<std::mutex> lock(running.mutex);
    running.count += change;
    if (running.count == 0) {
        running.ended.notify_all();
    }
}

// Hands the job to its window with the result, or deletes it when there is
// no window to take it.
void Finish(FtpJob* job, int result) {
    if (job->window == 0 ||
        !plat::PostMessage(job->window, job->message, reinterpret_cast<uint64_t>(job), result)) {
        delete job;
    }
}

}  // namespace

void StartFtpUpload(const std::string& localPath, const std::string& server,
                    const std::string& remoteFolder, const std::string& remoteName,
                    const std::string& user, const std::string& password, plat::WindowHandle window,
                    uint32_t message, const FtpUploadOptions& options) {
    auto* job = new FtpJob;
    job->window = window;
    job->message = message;
    job->server = server;
    job->remoteFolder = remoteFolder;
    job->remoteName = remoteName;
    job->localPath = localPath;
    job->user = user;
    job->password = password;
    job->port = options.port;
    job->timeouts = options.timeouts;

    CountUpload(+1);
    try {
        plat::Thread thread([job] {
            FtpUploadThreadProc(job);
            CountUpload(-1);
        });
        thread.Detach();
    } catch (const std::system_error&) {
        // No thread to be had: the upload fails at once, reported the same way.
        job->done = 1;
        Finish(job, 0);
        CountUpload(-1);
    }
}

void FtpUploadThreadProc(FtpJob* job) {
    int result = FtpUploadFile(*job);
    job->done = 1;
    Finish(job, result);
}

int FtpUploadFile(const FtpJob& job) {
    plat::FtpUploadRequest request;
    request.server = job.server;
    request.port = job.port;
    request.user = job.user;
    request.password = job.password;
    request.remotePath = job.remoteFolder + job.remoteName;
    request.localPath = job.localPath;
    request.timeouts = job.timeouts;
    return plat::UploadFtpFile(request) == plat::TransferError::kNone ? 1 : 0;
}

bool WaitForFtpUploads(uint32_t timeoutMs) {
    RunningUploads& running = Running();
    std::unique_lock<std::mutex> lock(running.mutex);
    return running.ended.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&running] { return running.count == 0; });
}
