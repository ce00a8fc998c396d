/*
 * Runs real FTP uploads against a server inside the test process and follows each job to its end.
 * StartFtpUpload hands the work to a thread, which posts a message to the given window with the
 * job in wparam and the result in lparam. Whoever takes that message owns the job. Where no window
 * can take it, the thread frees the job, and WaitForFtpUploads is how the tests learn that the
 * work is over.
 */
#include "comm/FtpUpload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "support/TempDir.h"
#include "tools/testpeers/FtpPeer.h"
#include "tools/testpeers/ProxyPeer.h"

using testing_support::TempDir;

namespace {

constexpr uint32_t kResultMessage = plat::kMsgUser + 77;
constexpr uint32_t kWaitMs = 15000;

// Holds a server, the folder it serves and a 3000-byte file to send. The member order matters:
// root and local are built from temp, and peer is destroyed before the directory it serves.
struct UploadFixture {
    TempDir temp;
    std::string root = temp.File("root");
    std::string local = temp.File("match.rep");
    std::unique_ptr<testpeers::FtpPeer> peer;
    FtpUploadOptions options;

    UploadFixture() {
        std::filesystem::create_directories(root + "/replays");
        temp.Write("match.rep", std::string(3000, 'r'));
        testpeers::FtpPeerOptions served;
        served.root = root;
        peer = std::make_unique<testpeers::FtpPeer>(served);
        // The peer's port is known only once it exists, so the options are completed here.
        options.port = peer->Port();
    }
    std::string Stored(const std::string& path) const { return temp.Read("root/" + path); }
};

// The next result message to `window`, or a null job after kWaitMs.
std::pair<std::unique_ptr<FtpJob>, int64_t> NextResult(plat::WindowHandle window) {
    plat::Message message;
    // Messages for other windows or with other ids are dropped. The time limit applies to each
    // wait, so a stray message starts it afresh.
    while (plat::GetMessage(message, kWaitMs) == plat::GetResult::kMessage) {
        if (message.window == window && message.id == kResultMessage) {
            // The message carries a bare pointer. Wrapping it at once frees the job even when an
            // assertion ends the test early.
            return {std::unique_ptr<FtpJob>(reinterpret_cast<FtpJob*>(message.wparam)),
                    message.lparam};
        }
    }
    // -1 keeps "no message came" apart from 0, which is a failed upload.
    return {nullptr, -1};
}

}  // namespace

TEST(FtpUpload, PostsTheFinishedJobToTheWindow) {
    UploadFixture fixture;
    plat::WindowHandle window = plat::CreateMessageWindow(nullptr);
    StartFtpUpload(fixture.local, "127.0.0.1", "replays/", "Match.rep", "", "", window,
                   kResultMessage, fixture.options);
    auto [job, result] = NextResult(window);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(job->done, 1);
    EXPECT_EQ(job->window, window);
    EXPECT_EQ(job->message, kResultMessage);
    EXPECT_EQ(job->remoteName, "Match.rep");
    EXPECT_EQ(job->localPath, fixture.local);
    EXPECT_EQ(fixture.Stored("replays/Match.rep"), std::string(3000, 'r'));
    plat::DestroyWindow(window);
}

TEST(FtpUpload, TheFolderAndNameRunTogether) {
    UploadFixture fixture;
    plat::WindowHandle window = plat::CreateMessageWindow(nullptr);
    StartFtpUpload(fixture.local, "127.0.0.1", "replays", "x.rep", "", "", window, kResultMessage,
                   fixture.options);
    auto [job, result] = NextResult(window);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(result, 1);
    // No separator is put between folder and name: "replays" and "x.rep" become "replaysx.rep" in
    // the root. Callers must end the folder with a slash, as the other tests do.
    EXPECT_TRUE(std::filesystem::exists(fixture.root + "/replaysx.rep"));
    plat::DestroyWindow(window);
}

TEST(FtpUpload, AFailurePostsResultZero) {
    UploadFixture fixture;
    plat::WindowHandle window = plat::CreateMessageWindow(nullptr);
    FtpUploadOptions closed;
    closed.port = testpeers::ClosedLoopbackPort();
    // One upload fails at the connection, the other for want of a local file. Their messages can
    // come in either order, so the loop checks only what both have in common.
    StartFtpUpload(fixture.local, "127.0.0.1", "", "x.rep", "", "", window, kResultMessage, closed);
    StartFtpUpload(fixture.temp.File("absent.rep"), "127.0.0.1", "", "y.rep", "", "", window,
                   kResultMessage, fixture.options);
    for (int i = 0; i < 2; ++i) {
        auto [job, result] = NextResult(window);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(result, 0);
        // done means that the thread has finished, not that the upload succeeded; the result tells
        // that.
        EXPECT_EQ(job->done, 1);
    }
    plat::DestroyWindow(window);
}

// The way the game frame starts it: no window, message 0. The thread frees
// its own job (the leak checker watches).
TEST(FtpUpload, WithoutAWindowTheThreadFreesItsJob) {
    UploadFixture fixture;
    StartFtpUpload(fixture.local, "127.0.0.1", "", "alone.rep", "", "", 0, 0, fixture.options);
    // With no message to wait for, this call must come before the stored file is read and before
    // the fixture takes the server away.
    EXPECT_TRUE(WaitForFtpUploads(kWaitMs));
    EXPECT_EQ(fixture.Stored("alone.rep"), std::string(3000, 'r'));
    plat::Message message;
    EXPECT_FALSE(plat::PeekMessage(message));
}

// A window gone before the result could be posted cannot take the job; the
// thread frees it instead of losing it.
TEST(FtpUpload, AWindowGoneBeforeTheResultLeavesNoJobBehind) {
    UploadFixture fixture;
    plat::WindowHandle window = plat::CreateMessageWindow(nullptr);
    // Destroying the window before the start makes the outcome certain, however fast the upload
    // runs. The file is still delivered; only the notice has nowhere to go.
    plat::DestroyWindow(window);
    StartFtpUpload(fixture.local, "127.0.0.1", "", "late.rep", "", "", window, kResultMessage,
                   fixture.options);
    EXPECT_TRUE(WaitForFtpUploads(kWaitMs));
    EXPECT_TRUE(std::filesystem::exists(fixture.root + "/late.rep"));
}

TEST(FtpUpload, UploadsRunSideBySide) {
    UploadFixture fixture;
    plat::WindowHandle window = plat::CreateMessageWindow(nullptr);
    const std::set<std::string> names = {"a.rep", "b.rep", "c.rep", "d.rep"};
    for (const std::string& name : names) {
        StartFtpUpload(fixture.local, "127.0.0.1", "replays/", name, "", "", window, kResultMessage,
                       fixture.options);
    }
    // Uploads may finish in any order, so the names are gathered in a set. A name reported twice
    // would leave another one missing and fail the comparison.
    std::set<std::string> finished;
    for (size_t i = 0; i < names.size(); ++i) {
        auto [job, result] = NextResult(window);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(result, 1) << job->remoteName;
        finished.insert(job->remoteName);
    }
    EXPECT_EQ(finished, names);
    for (const std::string& name : names) {
        EXPECT_EQ(fixture.Stored("replays/" + name), std::string(3000, 'r')) << name;
    }
    plat::DestroyWindow(window);
}
