/*
 * Packs the player's black-dig and double choices into one kind of 36-byte body and sends them;
 * the dig waits for the server's code, the double does not.
 */
#include "game/GameRequest.h"

#include <string>
#include <vector>

#include "game/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"

// The choices stand at bytes 16 and 20; a black dig uses the first and sends 0 as the second.
RequestBody CGameRequest::ChoiceBody(const CGameWinApp& app, int32_t first, int32_t second) {
    RequestBody body(kPlayerChoiceSize);
    body.Head(app).I32(16, first).I32(20, second);
    return body;
}

bool CGameRequest::SendBlackDig(int32_t choice) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    std::string text;
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    // The card-game layer logs a failed call.
    return Call(text, kBlackDigRequest, ChoiceBody(*app, choice, 0), code, reply) &&
           code == kReplySuccess;
}

bool CGameRequest::SendDouble(int32_t doubleFlag, int32_t superFlag) {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr && Send(kDoubleRequest, ChoiceBody(*app, doubleFlag, superFlag), false);
}
