// The card-game requests of the connection.
#include <cstring>

#include "comm/LittleEndian.h"
#include "comm/Log.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameWinApp.h"
#include "table/CardUnits.h"

// ---- card-game layer ----

uint32_t CSKGameConnect::GetRequestTimeout(uint32_t requestId) {
    // The limit matches the one in ProcessRequest: an id of 220000 still takes the base class's
    // timeout, 220001 and up take 5.
    return requestId > 220000 ? 5 : CGameConnect::GetRequestTimeout(requestId);
}

// The base class does the exchange for every id. This layer only adds what follows a failure of an
// id above 220000: a log entry, and on a timeout a notice to the player. The methods below that
// send such ids through here need no notice of their own.
bool CSKGameConnect::ProcessRequest(std::string& text, uint32_t requestId, uint32_t& length,
                                    const uint8_t* body, uint32_t& replyCode,
                                    std::vector<uint8_t>& reply, bool replyWanted) {
    if (requestId <= 220000) {
        return CGameConnect::ProcessRequest(text, requestId, length, body, replyCode, reply,
                                            replyWanted);
    }
    if (CGameConnect::ProcessRequest(text, requestId, length, body, replyCode, reply,
                                     replyWanted)) {
        return true;
    }
    // A fire-and-forget request that could not be sent is a failure too:
    // the caller must not act as if the server had it.
    WriteLogEntry(JORLOG_SITE(kLogInfo), "ProcoessRequest Faild,ReQuestid:%ld,nResponse:%ld",
                  long(requestId), long(replyCode));
    // A move that went out unanswered: the table waits for the server's
    // report of it, and the player is told why nothing happens.
    if (replyCode == kReplyTimedOut) {
        // Other failures are logged without a notice. With no app object the notice is skipped and
        // the result stays the same.
        if (CGameWinApp* app = GetGameWinApp()) {
            app->ShowChatLine(kServerNotAnsweringLine);
            app->ShowStatusText(kServerNotAnsweringText, kServerNotAnsweringSeconds);
        }
    }
    // Telling the player does not turn the failure into a success.
    return false;
}

// Returns false without sending when there is no app object, since FillNotifyFailure needs one to
// fill the body.
bool CSKGameConnect::ReportNotifyFailure(uint32_t notificationId, const uint8_t* data,
                                         uint32_t length) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    RequestBody body(128);
    FillNotifyFailure(body, *app, notificationId, length);
    // The value at offset 8 ends at byte 12, hence the length test. A shorter or null notification
    // is still reported, just without this field.
    if (notificationId == 229500 && data != nullptr && length >= 12) {
        body.I32(24, ReadI32Le(data + 8));
    }
    return Send(201162, body, false);
}

// The null test has to come first: the body's head is filled from the app object.
bool CSKGameConnect::AskLookCards() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr && Send(229550, RequestBody(32).Head(*app), false);
}

// The reply's bytes are dropped and its code is returned. When the call fails, the caller gets
// kReplyCallFailed whatever code was set, so a timeout cannot be told from another failure here.
uint32_t CSKGameConnect::ThrowCards(std::string& text, const _tagCARDS_THROW& cardsThrow) {
    uint8_t record[kCardsThrowWireSize];
    WriteCardsThrow(cardsThrow, record);
    // The length sent is worked out from the throw itself, not taken from the size of the local
    // buffer.
    uint32_t length = uint32_t(CardsThrowRequestSize(cardsThrow));
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    if (!ProcessRequest(text, 221080, length, record, code, reply, true)) {
        return kReplyCallFailed;
    }
    return code;
}

// The caller must supply at least 56 readable bytes. A null body counts as a failed call and
// nothing is sent.
uint32_t CSKGameConnect::PassCards(std::string& text, const uint8_t* body56) {
    uint32_t length = 56;
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    if (body56 == nullptr || !ProcessRequest(text, 223000, length, body56, code, reply, true)) {
        return kReplyCallFailed;
    }
    return code;
}

// Folds two outcomes into one: true needs both a completed call and a success code in the reply,
// so a refusal by the server and a failed call both give false.
bool CSKGameConnect::SendRequest221070(int32_t first, int32_t second) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return false;
    }
    std::string text;
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    return Call(text, 221070, RequestBody(40).Head(*app).I32(16, first).I32(20, second), code,
                reply) &&
           code == kReplySuccess;
}

namespace {

// Lays out a 20-byte header with the payload right behind it: a payload of 12 bytes makes a body
// of 32, with the payload in bytes 20 to 31. Both senders below use it, so their requests have the
// same layout.
RequestBody GameMessageBody(const CGameWinApp& app, uint32_t code, uint32_t length,
                            const uint8_t* payload) {
    RequestBody body(20 + length);
    body.I32(0, app.GetRoomID())
        .I32(4, app.GetUserID())
        .I32(8, int32_t(code))
        .I32(16, int32_t(length));
    // A null payload with a length above 0 keeps the full body size and the stated length; nothing
    // is copied in.
    if (payload != nullptr && length > 0) {
        std::memcpy(body.Data() + 20, payload, length);
    }
    return body;
}

}  // namespace

uint32_t CSKGameConnect::SendGameMessage(uint32_t code, uint32_t length, const uint8_t* payload,
                                         bool replyWanted) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return kReplyCallFailed;
    }
    RequestBody body = GameMessageBody(*app, code, length, payload);
    std::string text;
    // ProcessRequest takes the length by reference, so it needs a variable of its own.
    uint32_t size = uint32_t(body.Bytes().size());
    uint32_t replyCode = 0;
    std::vector<uint8_t> reply;
    if (!ProcessRequest(text, 229510, size, body.Bytes().data(), replyCode, reply, replyWanted)) {
        return kReplyCallFailed;
    }
    return replyCode;
}

// The length works both ways: the payload's size going in, the reply's size coming out. An empty
// result can also be a valid reply, so callers tell failure by the reply code.
std::vector<uint8_t> CSKGameConnect::SendGameMessageWait(uint32_t code, uint32_t& replyCode,
                                                         uint32_t& length, const uint8_t* payload) {
    CGameWinApp* app = GetGameWinApp();
    std::vector<uint8_t> reply;
    if (app != nullptr) {
        RequestBody body = GameMessageBody(*app, code, length, payload);
        std::string text;
        uint32_t size = uint32_t(body.Bytes().size());
        if (ProcessRequest(text, 229510, size, body.Bytes().data(), replyCode, reply, true)) {
            length = uint32_t(reply.size());
            return reply;
        }
    }
    // Reached without an app object or after a failed request; it replaces any code the request
    // left behind.
    replyCode = kReplyCallFailed;
    length = 0;
    return {};
}
