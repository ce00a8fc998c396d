/*
 * Uploads files with UploadFtpFile to small servers run by the test itself on the loopback
 * address. A fixture supplies a local file and a server folder, a peer serves that folder and
 * records the commands it receives, and the request ties them together. Success is judged by the
 * stored bytes as well as by the result, and failures by the exact error where only one is
 * possible. An empty command list shows that a bad request was turned down before anything was
 * said to the server.
 */
#include "platform/FtpTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "support/TempDir.h"
#include "tools/testpeers/FtpPeer.h"
#include "tools/testpeers/ProxyPeer.h"
#include "tools/testpeers/SilentPeer.h"

using namespace plat;
using testing_support::TempDir;
using testpeers::FtpPeer;
using testpeers::FtpPeerOptions;

namespace {

// Content of a given size that is the same in every run, so that a stored copy can be compared
// byte by byte.
std::string Bytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        // The first term alone would repeat every 256 bytes, and the second shifts it every 251.
        // Byte 0 is 0 but byte 256 is 1, so a block that is lost or written twice changes the
        // content.
        bytes[i] = char(i * 131 + i / 251);
    }
    return bytes;
}

// A local file to send and a server folder to receive it, with a sub-folder.
struct FtpFixture {
    // Must stay the first member: `root` and `local` are built from it, and members are
    // initialised in the order they are declared.
    TempDir temp;
    std::string root = temp.File("root");
    std::string local = temp.File("replay.rep");
    FtpFixture(const std::string& content = Bytes(5000)) {
        // Creates the root as well as `sub`. The client makes no folders, so uploads into `sub`
        // need it to be there.
        std::filesystem::create_directories(root + "/sub");
        temp.Write("replay.rep", content);
    }
    FtpUploadRequest Request(const FtpPeer& peer, const std::string& remotePath) const {
        FtpUploadRequest request;
        request.server = "127.0.0.1";
        request.port = peer.Port();
        request.remotePath = remotePath;
        request.localPath = local;
        return request;
    }
    std::string Stored(const std::string& remotePath) const {
        return temp.Read("root/" + remotePath);
    }
};

FtpPeerOptions Served(const std::string& root) {
    FtpPeerOptions options;
    options.root = root;
    return options;
}

bool HasCommand(const std::vector<std::string>& commands, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    return std::any_of(commands.begin(), commands.end(),
                       [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

}  // namespace

TEST(FtpTransfer, StoresTheFileAnonymouslyInActiveBinaryMode) {
    FtpFixture fixture;
    FtpPeer peer(Served(fixture.root));
    ASSERT_NE(peer.Port(), 0);
    // The name has a space and a '#'. In a URL the '#' would start a fragment and cut the name
    // short, so it has to reach the server as plain text.
    EXPECT_EQ(UploadFtpFile(fixture.Request(peer, "sub/game 1#a.rep")), TransferError::kNone);
    EXPECT_EQ(fixture.Stored("sub/game 1#a.rep"), fixture.temp.Read("replay.rep"));

    auto commands = peer.Commands();
    EXPECT_TRUE(HasCommand(commands, "USER anonymous"));
    EXPECT_TRUE(HasCommand(commands, "TYPE I"));
    // Either command will do: both have the server open the data connection to the client. PASV
    // and EPSV would turn that round.
    EXPECT_TRUE(HasCommand(commands, "EPRT ") || HasCommand(commands, "PORT "));
    EXPECT_FALSE(HasCommand(commands, "PASV") || HasCommand(commands, "EPSV"));
    // One STOR with the whole path; no change of folder.
    EXPECT_TRUE(HasCommand(commands, "STOR sub/game 1#a.rep"));
    EXPECT_FALSE(HasCommand(commands, "CWD"));
}

TEST(FtpTransfer, StoresUnderAnAbsolutePath) {
    FtpFixture fixture;
    FtpPeer peer(Served(fixture.root));
    // The peer takes the leading slash as its own root, so the file arrives in the same folder as
    // with a relative path.
    EXPECT_EQ(UploadFtpFile(fixture.Request(peer, "/sub/abs.rep")), TransferError::kNone);
    EXPECT_EQ(fixture.Stored("sub/abs.rep"), fixture.temp.Read("replay.rep"));
}

TEST(FtpTransfer, SendsAnEmptyFile) {
    FtpFixture fixture("");
    FtpPeer peer(Served(fixture.root));
    EXPECT_EQ(UploadFtpFile(fixture.Request(peer, "empty.rep")), TransferError::kNone);
    // The file's existence is checked by itself, because an empty text alone couldn't show that
    // anything was stored.
    EXPECT_TRUE(std::filesystem::exists(fixture.root + "/empty.rep"));
}

TEST(FtpTransfer, LogsInWithTheUsersPassword) {
    FtpFixture fixture;
    FtpPeerOptions options = Served(fixture.root);
    options.user = "player";
    options.password = "secret";
    FtpPeer peer(options);
    FtpUploadRequest request = fixture.Request(peer, "mine.rep");
    request.user = "player";
    request.password = "secret";
    EXPECT_EQ(UploadFtpFile(request), TransferError::kNone);
    EXPECT_TRUE(HasCommand(peer.Commands(), "USER player"));

    // The same peer serves a second login, so only the password and the target name differ from
    // the upload that worked.
    request.password = "wrong";
    request.remotePath = "not-mine.rep";
    EXPECT_EQ(UploadFtpFile(request), TransferError::kLoginRefused);
    EXPECT_FALSE(std::filesystem::exists(fixture.root + "/not-mine.rep"));
}

TEST(FtpTransfer, TheServerMayRefuseToStore) {
    FtpFixture fixture;
    FtpPeerOptions options = Served(fixture.root);
    options.readOnly = true;
    FtpPeer readOnly(options);
    EXPECT_EQ(UploadFtpFile(fixture.Request(readOnly, "x.rep")), TransferError::kRefused);
    // This peer accepts files, so the refusal below comes from the missing folder and not from
    // read-only mode.
    FtpPeer writable(Served(fixture.root));
    // Folders are not created on the way.
    EXPECT_EQ(UploadFtpFile(fixture.Request(writable, "missing/x.rep")), TransferError::kRefused);
}

TEST(FtpTransfer, AnUploadCutHalfWayFails) {
    // 4 MiB against a cut after 64 KiB: the file is far larger than what the server takes, so the
    // upload can't finish before the break.
    FtpFixture fixture(Bytes(4 << 20));
    FtpPeerOptions options = Served(fixture.root);
    options.failAfterBytes = 64 * 1024;
    FtpPeer peer(options);
    TransferError error = UploadFtpFile(fixture.Request(peer, "cut.rep"));
    // The client may notice the broken data connection first or the server's error reply, so both
    // results are right.
    EXPECT_TRUE(error == TransferError::kBroken || error == TransferError::kRefused)
        << TransferErrorName(error);
}

TEST(FtpTransfer, AMissingLocalFileSendsNothing) {
    FtpFixture fixture;
    FtpPeer peer(Served(fixture.root));
    FtpUploadRequest request = fixture.Request(peer, "x.rep");
    // The second path exists but is a folder, which can't be sent as a file either.
    for (const std::string& local : {fixture.temp.File("absent.rep"), fixture.root}) {
        request.localPath = local;
        EXPECT_EQ(UploadFtpFile(request), TransferError::kLocalFile) << local;
    }
    EXPECT_TRUE(peer.Commands().empty());
}

TEST(FtpTransfer, RefusesNamesThatCouldSteerTheConnection) {
    FtpFixture fixture;
    FtpPeer peer(Served(fixture.root));
    // The first four cases put more than a host into the server field: nothing at all, a path, a
    // user or a port. The others have no file name, or hold a line break that would start a second
    // FTP command, or a zero byte. That last string needs its length of 6, or it would end after
    // the x.
    const struct {
        std::string server, remotePath;
    } cases[] = {
        {"", "x.rep"},
        {"127.0.0.1/evil", "x.rep"},
        {"user@127.0.0.1", "x.rep"},
        {"127.0.0.1:21", "x.rep"},
        {"127.0.0.1", ""},
        {"127.0.0.1", "sub/"},
        {"127.0.0.1", "x.rep\r\nDELE y"},
        {"127.0.0.1", std::string("x\0.rep", 6)},
    };
    for (const auto& c : cases) {
        FtpUploadRequest request = fixture.Request(peer, c.remotePath);
        request.server = c.server;
        EXPECT_EQ(UploadFtpFile(request), TransferError::kBadRequest) << c.server << c.remotePath;
    }
    // Checked after all the cases: not one of them got as far as sending a command.
    EXPECT_TRUE(peer.Commands().empty());
}

TEST(FtpTransfer, ARefusedConnectionFails) {
    FtpFixture fixture;
    FtpUploadRequest request;
    request.server = "127.0.0.1";
    // A loopback port with no listener, so the connection is refused at once and doesn't run into
    // a time limit.
    request.port = testpeers::ClosedLoopbackPort();
    request.remotePath = "x.rep";
    request.localPath = fixture.local;
    EXPECT_EQ(UploadFtpFile(request), TransferError::kConnectFailed);
}

TEST(FtpTransfer, AServerThatNeverGreetsEndsWithinTheLimits) {
    FtpFixture fixture;
    // The connection succeeds but no greeting follows, so only the client's own limits can end the
    // wait.
    testpeers::SilentPeer silent;
    FtpUploadRequest request;
    request.server = "127.0.0.1";
    request.port = silent.Port();
    request.remotePath = "x.rep";
    request.localPath = fixture.local;
    request.timeouts = {400, 800};
    auto start = std::chrono::steady_clock::now();
    TransferError error = UploadFtpFile(request);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    // Which limit is reported depends on the phase the client counts the missing greeting to.
    EXPECT_TRUE(error == TransferError::kConnectTimeout || error == TransferError::kTimeout)
        << TransferErrorName(error);
    // The lower bound sits a little under the shorter limit of 400 ms and shows that the client
    // really waited. The upper one leaves a slow machine ample room and still catches a hang.
    EXPECT_GE(ms, 350);
    EXPECT_LT(ms, 5000);
}
