// lobby-standin: the lobby's side of the lobby channel, for tests and for
// running the client without the lobby program. It listens as a lobby
// window, starts the client with a command line, answers web-sign requests,
// sends scripted records once the client has announced its main window, and
// logs every record and message it receives (enciphered records deciphered).
//
//   lobby-standin [--id N] [--log FILE] [--key-ini FILE] [--sign TEXT]
//                 [--sign-user N] [--send KIND:FILE]... [--seat-player NAME]
//                 [--seat-match NAME] [--advert-host HOST:PORT [--game-ini FILE]]
//                 --command-line TEXT -- PROGRAM [ARG...]
//
// "{id}" in the command line becomes the stand-in's endpoint id. The web-sign
// answer names the user `--sign-user` gives, else the seated player, else 0. The client
// gets the command line as its last argument. `--seat-player` sends the start
// data (kind 1) of the command line's room, table, chair and user, the
// player called NAME, as a lobby would; `--seat-match` the start data of a
// match client instead (a match of the room with a silver fee). `--advert-host` gives the room's
// advert host, where the client asks for its advert page, and puts the host on the lobby's
// allow-list (enciphered with the key of the game ini FILE, else the built-in one); without it
// the client gets no advert page. The stand-in ends when the client
// has gone, with the client's exit status; SIGINT or SIGTERM is passed on to the client (which
// closes by its own rules) and the stand-in waits for it.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "comm/LittleEndian.h"
#include "comm/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/ProcessEndpoint.h"
#include "platform/ProcessLaunch.h"
#include "platform/TextCodec.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/HallCommandLine.h"
#include "qoFrameNT/LobbyChannel.h"
#include "qoFrameNT/LobbyRecords.h"
#include "tools/lobby-standin/StandinAllowList.h"
#include "tools/lobby-standin/StandinStartData.h"

namespace {

struct Record {
    uint32_t kind = 0;
    std::vector<uint8_t> bytes;
};

struct Options {
    uint32_t id = 0;
    std::string logPath;
    std::string keyIni;
    std::string sign = "standin-sign";
    int32_t signUser = -1;        // the user the sign answer names; -1: the seated one (else 0)
    std::vector<Record> records;  // to the main window after its announcement
    std::string commandLine;
    std::vector<std::string> program;
    std::string seatPlayer;  // UTF-8; empty: no start data of our own
    int32_t seatUser = 0;
    std::vector<uint8_t> userRecord;  // the seat's player record, for its card
    // Where the stand-ins of this machine leave their players' records, so
    // each can show the others' cards as a lobby knows every player.
    std::string usersDir;
    bool match = false;      // the start data of a match client
    std::string advertHost;  // "host:port"; empty: no advert page
    std::string gameIni;
};

FILE* g_log = stderr;
volatile sig_atomic_t g_closeAsked = 0;

void OnCloseSignal(int) {
    g_closeAsked = 1;
}

// The client's default port, for a command line that names none.
constexpr int32_t kDefaultGamePort = 21250;
constexpr uint32_t kStartDataKind = 1;
constexpr int32_t kSeatSilver = 5000;
constexpr int32_t kMatchFee = 500;

void Log(const char* format, const std::string& text) {
    std::fprintf(g_log, "%u ", plat::TickCount());
    std::fprintf(g_log, format, text.c_str());
    std::fputc('\n', g_log);
    std::fflush(g_log);
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string hex;
    BytesToHexString(bytes.data(), int32_t(bytes.size()), hex);
    return hex;
}

bool ReadRecordArgument(const std::string& text, Record& record) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    record.kind = uint32_t(std::strtoul(text.substr(0, colon).c_str(), nullptr, 10));
    std::ifstream in(text.substr(colon + 1), std::ios::binary);
    if (!in) {
        return false;
    }
    record.bytes.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    options.id = uint32_t(getpid());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--") {
            options.program.assign(argv + i + 1, argv + argc);
            break;
        } else if (arg == "--id") {
            options.id = uint32_t(std::strtoul(value().c_str(), nullptr, 10));
        } else if (arg == "--log") {
            options.logPath = value();
        } else if (arg == "--key-ini") {
            options.keyIni = value();
        } else if (arg == "--sign") {
            options.sign = value();
        } else if (arg == "--sign-user") {
            options.signUser = TextToInt(value().c_str());
        } else if (arg == "--send") {
            Record record;
            if (!ReadRecordArgument(value(), record)) {
                error = "bad --send " + arg;
                return false;
            }
            options.records.push_back(record);
        } else if (arg == "--users-dir") {
            options.usersDir = value();
        } else if (arg == "--seat-player") {
            options.seatPlayer = value();
        } else if (arg == "--seat-match") {
            options.seatPlayer = value();
            options.match = true;
        } else if (arg == "--advert-host") {
            options.advertHost = value();
            // A name or an address and a port; it fills a 64-byte text.
            const size_t colon = options.advertHost.rfind(':');
            if (colon == std::string::npos || colon == 0 || options.advertHost.size() > 63 ||
                options.advertHost.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:") !=
                    std::string::npos ||
                TextToInt(options.advertHost.substr(colon + 1).c_str()) <= 0) {
                error = "--advert-host needs HOST:PORT";
                return false;
            }
        } else if (arg == "--game-ini") {
            options.gameIni = value();
        } else if (arg == "--command-line") {
            options.commandLine = value();
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (options.program.empty() || options.id == 0) {
        error = "a program to start and a nonzero id are needed";
        return false;
    }
    size_t at;
    while ((at = options.commandLine.find("{id}")) != std::string::npos) {
        options.commandLine.replace(at, 4, std::to_string(options.id));
    }
    if (!options.seatPlayer.empty()) {
        const auto line = ParseHallCommandLine(options.commandLine, kDefaultGamePort);
        if (!line) {
            error = "--seat-player needs a command line of at least 9 fields";
            return false;
        }
        StandinSeat seat;
        seat.roomId = line->roomId;
        seat.tableNo = line->tableNo;
        seat.chairNo = line->chairNo;
        seat.userId = line->userId;
        seat.roomOptions = line->roomOptions.value_or(0);
        seat.roomConfigs = line->roomConfigs.value_or(0);
        seat.roomFlags = line->roomFlags.value_or(0);
        seat.playerName = plat::Utf8ToGbk(options.seatPlayer);
        seat.silver = kSeatSilver;
        seat.advertHost = options.advertHost;
        options.seatUser = seat.userId;
        if (options.signUser < 0) {
            // A lobby signs for the player it seated.
            options.signUser = seat.userId;
        }
        options.userRecord = BuildStandinUserRecord(seat);
        if (options.match) {
            StandinMatch match;
            match.name = "本机淘汰赛";  // literals are GBK already
            match.awardUrl = "http://127.0.0.1/match/award?match=1";
            match.feeKind = 1;
            match.feeAmount = kMatchFee;
            options.records.push_back(
                Record{kStartDataKind, BuildStandinMatchStartData(seat, match)});
        } else {
            options.records.push_back(Record{kStartDataKind, BuildStandinStartData(seat)});
        }
    }
    options.signUser = std::max(options.signUser, 0);
    return true;
}

class Standin {
public:
    explicit Standin(const Options& options) : options_(options) {}

    int Run() {
        std::string error;
        if (!listener_.Listen(options_.id, &error)) {
            Log("listen failed: %s", error);
            return 2;
        }
        std::vector<std::string> arguments(options_.program.begin() + 1, options_.program.end());
        arguments.push_back(options_.commandLine);
        if (!plat::SpawnProgram(options_.program[0], arguments, &child_)) {
            Log("cannot start %s", options_.program[0]);
            return 2;
        }
        Log("started client pid %s", std::to_string(child_));
        PublishOwnUser();
        connection_ = listener_.Accept(20000);
        if (!connection_) {
            Log("%s", "the client never connected");
            return Finish();
        }
        Log("client connected, pid %s", std::to_string(connection_->PeerProcessId()));
        for (;;) {
            PassOnClose();
            pollfd entry{connection_->Descriptor(), POLLIN, 0};
            poll(&entry, 1, 200);
            plat::EndpointFrame frame;
            auto result = connection_->ReceiveFrame(frame);
            if (result == plat::EndpointConnection::Receive::kFrame) {
                OnFrame(frame);
            } else if (result == plat::EndpointConnection::Receive::kMalformed) {
                Log("%s", "malformed frame");
            } else if (result == plat::EndpointConnection::Receive::kClosed) {
                Log("%s", "client closed the channel");
                return Finish();
            }
        }
    }

private:
    // A close asked of the lobby goes to the client once; the client's own
    // close rules then end it and the channel.
    void PassOnClose() {
        if (g_closeAsked != 0 && !closePassed_) {
            closePassed_ = true;
            Log("%s", "close asked: passed on to the client");
            kill(child_, SIGTERM);
        }
    }

    int Finish() {
        int status = 0;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
            PassOnClose();
        }
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        Log("client exited %s", std::to_string(code));
        return code;
    }

    void OnFrame(const plat::EndpointFrame& frame) {
        if ((frame.flags & plat::kEndpointAckWanted) != 0) {
            plat::EndpointFrame ack;
            ack.type = plat::kEndpointAck;
            ack.seq = frame.seq;
            ack.source = options_.id;
            ack.target = frame.source;
            connection_->Send(ack);
        }
        char line[128];
        if (frame.type == plat::kEndpointPost) {
            std::snprintf(line, sizeof line, "post 0x%X to %u wparam %llu lparam %lld",
                          frame.message, frame.target,
                          static_cast<unsigned long long>(frame.wparam),
                          static_cast<long long>(frame.lparam));
            Log("recv %s", line);
            if (frame.message == WM_HALL_GETWEBSIGN) {
                AnswerWebSign(frame);
            } else if (frame.message == WM_HALL_SHOWUSER) {
                ShowUserCard(int32_t(frame.lparam));
            } else if ((frame.message == WM_HALL_GAMEWND || frame.message == WM_HALL_MATCHWND) &&
                       !sent_) {
                sent_ = true;
                for (const Record& record : options_.records) {
                    Send(record.kind, kClientMainWindowEndpoint, record.bytes);
                }
            }
            return;
        }
        if (frame.type != plat::kEndpointCopyData) {
            return;
        }
        std::vector<uint8_t> plain = frame.payload;
        const bool clear = frame.message == kHallReport || frame.message == kHallReportPlaying;
        if (!clear) {
            LobbyDecrypt(uint32_t(frame.payload.size()), frame.payload.data(), plain);
        }
        std::snprintf(line, sizeof line, "copydata %u wparam %llu length %zu", frame.message,
                      static_cast<unsigned long long>(frame.wparam), frame.payload.size());
        Log("recv %s", std::string(line) + " " + Hex(plain));
    }

    std::string UserRecordPath(int32_t userId) const {
        return options_.usersDir + "/" + std::to_string(userId) + ".user";
    }

    void PublishOwnUser() {
        if (options_.usersDir.empty() || options_.userRecord.empty()) {
            return;
        }
        std::error_code ignored;
        std::filesystem::create_directories(options_.usersDir, ignored);
        const std::string path = UserRecordPath(options_.seatUser);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(options_.userRecord.data()),
                  std::streamsize(options_.userRecord.size()));
        if (!out) {
            Log("cannot write %s", path);
        }
    }

    // The lobby's card of a player: the record goes back as kind 7; a
    // player this machine's lobbies do not know gets no card.
    void ShowUserCard(int32_t userId) {
        std::vector<uint8_t> record;
        if (userId == options_.seatUser && !options_.userRecord.empty()) {
            record = options_.userRecord;
        } else if (!options_.usersDir.empty() && userId > 0) {
            std::ifstream in(UserRecordPath(userId), std::ios::binary);
            record.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (record.size() != _tagUSER_DATA::kSize) {
            Log("show user %s: no record here", std::to_string(userId));
            return;
        }
        Send(kHallShowUser, kClientMainWindowEndpoint, record);
    }

    void AnswerWebSign(const plat::EndpointFrame& request) {
        _tagWEBSIGN_REPLY reply;
        reply.SetI32(0, options_.signUser);
        reply.SetText(8, kWebSignWidth, options_.sign);
        reply.SetU32(268, uint32_t(request.lparam));
        Send(kHallWebSignReply, kClientCommDialogEndpoint,
             std::vector<uint8_t>(reply.Data(), reply.Data() + _tagWEBSIGN_REPLY::kSize));
    }

    void Send(uint32_t kind, uint32_t target, const std::vector<uint8_t>& plain) {
        plat::EndpointFrame frame;
        frame.type = plat::kEndpointCopyData;
        frame.source = options_.id;
        frame.target = target;
        frame.message = kind;
        LobbyEncrypt(uint32_t(plain.size()), plain.data(), frame.payload);
        const bool ok = connection_->Send(frame);
        char line[64];
        std::snprintf(line, sizeof line, "%u to %u, %zu bytes", kind, target, plain.size());
        Log(ok ? "sent %s" : "send failed %s", line);
    }

    const Options& options_;
    plat::EndpointListener listener_;
    std::unique_ptr<plat::EndpointConnection> connection_;
    int32_t child_ = 0;
    bool sent_ = false;
    bool closePassed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "lobby-standin: %s\n", error.c_str());
        return 2;
    }
    if (!options.logPath.empty()) {
        g_log = std::fopen(options.logPath.c_str(), "a");
        if (g_log == nullptr) {
            std::fprintf(stderr, "lobby-standin: cannot write %s\n", options.logPath.c_str());
            return 2;
        }
    }
    if (!options.keyIni.empty() && !LoadLobbyChannelSettings(options.keyIni, &error)) {
        std::fprintf(stderr, "lobby-standin: %s\n", error.c_str());
        return 2;
    }
    if (!options.advertHost.empty() &&
        !ListAdvertHost(options.advertHost.substr(0, options.advertHost.rfind(':')),
                        options.gameIni, error)) {
        // The client still starts; its pane refuses the page it cannot find listed.
        Log("advert allow-list: %s", error);
    }
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    Standin standin(options);
    return standin.Run();
}
