// The client's side of the lobby channel: the connection to the lobby's
// endpoint, the records both ways and their cipher, and the web-sign
// requests waiting for their answer.
//
// Threads: the connection is read on the communication thread (Attach runs
// there), which acknowledges records at once, answers web signs itself and
// relays the main window's records to it as posted WM_COPYDATA. Any thread
// may send; a record sent with SendRecord waits for the lobby's
// acknowledgement, which the communication thread hands over.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/ProcessEndpoint.h"
#include "platform/Sync.h"
#include "qoFrameNT/LobbyRecords.h"

inline constexpr uint32_t kLobbyKeyBytes = 16;

// The lobby channel key: built in, replaced by [Lobby] ChannelKey=<32 hex
// digits> of an ini file. A secret shared with the lobby: never logged.
const uint8_t* GetLobbyChannelKey();
bool LoadLobbyChannelSettings(const std::string& iniPath, std::string* error);
void ResetLobbyChannelSettings();

// Whole records under the key (AES, ECB). LobbyEncrypt writes
// length - length % 16 + 16 bytes into `out` and answers that length;
// LobbyDecrypt deciphers the whole blocks of `in` into a buffer of the
// record's length. Both answer 0 on failure.
uint32_t LobbyEncrypt(uint32_t length, const uint8_t* plain, std::vector<uint8_t>& out);
bool LobbyDecrypt(uint32_t length, const uint8_t* in, std::vector<uint8_t>& plain);

// Frees the record of a WM_COPYDATA that could not be delivered.
void FreeHallCopyDataMessage(const plat::Message& message);

class LobbyChannel {
public:
    // `hallId` is the lobby's endpoint id from the command line.
    explicit LobbyChannel(uint32_t hallId);
    ~LobbyChannel();
    LobbyChannel(const LobbyChannel&) = delete;
    LobbyChannel& operator=(const LobbyChannel&) = delete;

    // On the thread that reads the channel: connects and registers the
    // connection on the thread's wait. False when the lobby is not there.
    bool Attach();
    // The lobby window exists: connected and no hang-up seen.
    bool IsAlive() const { return alive_.load(); }
    uint32_t HallId() const { return hallId_; }

    // Where the main window's records go (0: dropped).
    void SetMainWindow(plat::WindowHandle window) { mainWindow_.store(window); }
    // The wait dialog's handler of its records (kind 14), on the reading thread.
    void SetDialogHandler(std::function<void(uint32_t kind, const std::vector<uint8_t>&)> handler);

    // A copy-data record to the lobby window, waiting up to `timeoutMs` for
    // the lobby to have processed it. `encipher` off only for the state report.
    bool SendRecord(uint32_t kind, uint64_t wparam, const uint8_t* data, uint32_t length,
                    bool encipher, uint32_t timeoutMs = 5000);
    // A message posted to the lobby window, or with `target` to another of
    // the lobby's windows.
    bool Post(uint32_t message, uint64_t wparam, int64_t lparam, uint32_t target = 0);

    // Web-sign requests the answer may name.
    void AddWaitingRequest(_tagGET_MYWEBSIGN* request);
    void RemoveWaitingRequest(_tagGET_MYWEBSIGN* request);
    // The answer (deciphered, kind 14): ignored unless it names a waiting
    // request; the sign is copied when the user ids agree; the event is set.
    void CompleteWebSign(const uint8_t* record, size_t length);
    uint32_t NextToken() { return nextToken_.fetch_add(1); }

    // Counters for tests and the log: records taken and ignored.
    int32_t RecordsIgnored() const { return ignored_.load(); }

private:
    struct PendingAck;
    void OnReadable(uint32_t ready);
    void OnFrame(const plat::EndpointFrame& frame);
    void Hangup();

    const uint32_t hallId_;
    std::unique_ptr<plat::EndpointConnection> connection_;
    std::atomic<bool> alive_{false};
    std::atomic<plat::WindowHandle> mainWindow_{0};
    std::atomic<uint32_t> nextSeq_{1};
    std::atomic<uint32_t> nextToken_{1};
    std::atomic<int32_t> ignored_{0};
    std::function<void(uint32_t, const std::vector<uint8_t>&)> dialogHandler_;

    std::mutex lock_;  // the waiting acknowledgements and web-sign requests
    std::map<uint32_t, std::shared_ptr<PendingAck>> pending_;
    std::map<uint32_t, _tagGET_MYWEBSIGN*> waitingSigns_;
};
