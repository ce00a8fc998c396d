// The dig-pit game's connection: the card-game requests and the game's own
// black-dig and double requests, both sent from the scene's buttons.
#pragma once

#include <cstdint>

#include "qoFrameNT/GameConnect.h"

class CGameRequest : public CSKGameConnect {
public:
    // 1 digs black, 0 gives up. True when the server accepted it (code 10).
    virtual bool SendBlackDig(int32_t choice);
    // Awaits no reply: true when the request went out.
    virtual bool SendDouble(int32_t doubleFlag, int32_t superFlag);

private:
    RequestBody ChoiceBody(const CGameWinApp& app, int32_t first, int32_t second);
};
