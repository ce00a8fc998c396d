// Fuzz target: the readers of the lobby's records on hostile bytes (after
// deciphering, the bytes the lobby chose): the start data of an ordinary and
// of a match client, a looker record, the web-sign answer and the channel's
// own frames. Each must refuse what does not add up and never read outside
// the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/Paths.h"
#include "platform/ProcessEndpoint.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/LobbyChannel.h"

namespace {

class FuzzApp : public CSKGameWinApp {
public:
    FuzzApp() : CSKGameWinApp("dume", 21250, 3, 0) {}
    int32_t GetChairCount() override { return 3; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refusals are logged beside the program; a folder that does not exist
    // keeps the runs from writing a log line each.
    plat::SetProgramFolder("/nonexistent/digpit-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t selector = data[0];
    const uint8_t* record = data + 1;
    const size_t length = size - 1;
    FuzzApp app;
    app.ParseHallCommandLine("\"31|127.0.0.1|77|4242|9|1001|5|2|0|0|dume|0|4|64|0\"");
    switch (selector % 5) {
        case 0:
            if (app.InitGameData(record, length)) {
                // What was kept must be within its slots.
                if (app.GetTablePlayerCount() < 0 || app.GetTablePlayerCount() > kMaxPlayers ||
                    app.RoomList().size() > size_t(kMaxRoomListEntries)) {
                    std::abort();
                }
                app.FindNeighbourRoom(true);
                app.FindNeighbourRoom(false);
                app.GetPlayerTitleByChair(2);
            }
            break;
        case 1:
            app.InitMatchData(record, length);
            app.GetMatchName();
            break;
        case 2:
            app.AddLookerRecord(record, length);
            break;
        case 3: {
            LobbyChannel channel(4242);
            _tagGET_MYWEBSIGN request;
            request.userId = 1001;
            request.token = 1;
            channel.AddWaitingRequest(&request);
            channel.CompleteWebSign(record, length);
            if (request.sign[sizeof request.sign - 1] != 0) {
                std::abort();
            }
            channel.RemoveWaitingRequest(&request);
            break;
        }
        default: {
            plat::EndpointFrame frame;
            if (plat::DecodeEndpointFrame(record, length, frame) &&
                frame.payload.size() + plat::kEndpointHeaderSize != length) {
                std::abort();
            }
            std::vector<uint8_t> plain;
            LobbyDecrypt(uint32_t(length), record, plain);
            break;
        }
    }
    return 0;
}
