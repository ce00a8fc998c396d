// The connection, ProcessRequest and its texts; the request builders are in
// GameConnectRequests.cpp.
#include "qoFrameNT/GameConnect.h"

#include <algorithm>
#include <cstring>

#include "comm/ConnectionSettings.h"
#include "comm/LittleEndian.h"
#include "comm/Log.h"
#include "comm/MachineId.h"
#include "comm/PackFlags.h"
#include "comm/PacketRecords.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/MainWindowCues.h"

namespace {

// Counts one byte for a terminator, so IniText keeps at most 31 bytes: a 40-byte host name loses
// its last 9.
constexpr int32_t kProxyTextWidth = 32;
constexpr uint32_t kGreetingWaitMs = 10000;

std::string IniText(const char* key, const std::string& path) {
    std::string value = plat::IniReadText("PROXY", key, "", path);
    if (value.size() > size_t(kProxyTextWidth - 1)) {
        value.resize(kProxyTextWidth - 1);
    }
    return value;
}

}  // namespace

// ---- bodies and replies ----

RequestBody& RequestBody::I32(size_t offset, int32_t value) {
    // A word that would cross the end is dropped and the chain goes on. In a 32-byte body offset
    // 28 is the last that fits; 29 writes nothing.
    if (offset + 4 <= bytes_.size()) {
        WriteU32Le(bytes_.data() + offset, uint32_t(value));
    }
    return *this;
}

RequestBody& RequestBody::Text(size_t offset, size_t width, const std::string& text) {
    // A field that does not fit whole is skipped. The width includes the terminating zero, so a
    // width of 0 has no room for anything.
    if (offset + width <= bytes_.size() && width > 0) {
        std::memset(bytes_.data() + offset, 0, width);
        // Copies at most width - 1 bytes into the cleared field, which keeps a zero at its end:
        // with width 62, a 70-byte text is cut to 61.
        std::memcpy(bytes_.data() + offset, text.data(), std::min(text.size(), width - 1));
    }
    return *this;
}

RequestBody& RequestBody::Head(const CGameWinApp& app) {
    return I32(0, app.GetUserID())
        .I32(4, app.GetRoomID())
        .I32(8, app.GetTableNO())
        .I32(12, app.GetChairNO());
}

// Takes 32 bytes of the body from `offset`. At most 31 are copied and the field is not cleared
// first, so the closing zero comes from the body's own zero fill.
RequestBody& RequestBody::MachineId(size_t offset) {
    char machine[32] = {};
    GetMachineId(machine);
    if (offset + sizeof machine <= bytes_.size()) {
        std::memcpy(bytes_.data() + offset, machine, strnlen(machine, sizeof machine - 1));
    }
    return *this;
}

void CopyReply(const std::vector<uint8_t>& reply, uint8_t* target, size_t capacity) {
    // A null target is accepted and nothing is written, so callers may pass on a buffer pointer
    // without testing it.
    if (target == nullptr) {
        return;
    }
    const size_t count = std::min(reply.size(), capacity);
    if (count > 0) {
        std::memcpy(target, reply.data(), count);
    }
    // Clears what an earlier, longer reply left behind: a 20-byte reply in a 32-byte buffer zeroes
    // bytes 20 to 31.
    std::memset(target + count, 0, capacity - count);
}

bool ReplyWord(const std::vector<uint8_t>& reply, size_t index, int32_t& value) {
    // The index counts from 0, so word 1 needs at least 8 bytes. On failure `value` keeps what the
    // caller put there, which is why callers set it beforehand.
    if (reply.size() < 4 * (index + 1)) {
        return false;
    }
    value = ReadI32Le(reply.data() + 4 * index);
    return true;
}

// ---- connection ----

CGameConnect::CGameConnect() : CDefSocketClient() {}

CGameConnect::~CGameConnect() {
    // Inside the destructor this call binds to this class's Close, even when a derived class
    // overrides it.
    Close();
}

void CGameConnect::SelectPackKey() {
    SelectKey(2, PACK_FLAG_AES, 0);
}

void CGameConnect::Close() {
    // The socket can sit in either place: in proxySocket_ until Connect detaches it, in the base
    // client afterwards. Both are closed.
    proxySocket_.Close();
    Shutdown();
}

// Only stores the settings; the next Connect uses them. Without a "Need" entry the value is 0 and
// Connect goes directly to the server.
void CGameConnect::LoadProxySettings(const std::string& hallIni) {
    proxyNeed_ = plat::IniGetInt("PROXY", "Need", 0, hallIni);
    proxyPort_ = plat::IniGetInt("PROXY", "Port", 1080, hallIni);
    proxyType_ = plat::IniGetInt("PROXY", "Sock", 3, hallIni);
    proxyHost_ = IniText("Host", hallIni);
    proxyUser_ = IniText("User", hallIni);
    proxyPassword_ = IniText("pwd", hallIni);
}

// `failureKind` is written only when the proxy step fails. Any other failure leaves the caller's
// value, so it must be set before the call to tell the cases apart.
bool CGameConnect::Connect(const std::string& name, const std::string& host, int32_t port,
                           int32_t& failureKind) {
    CWaitCursor wait;
    Shutdown();
    const char* greeting = GetConnectGreeting();
    const auto* hello = reinterpret_cast<const uint8_t*>(greeting);
    // One more than the reported length, so the byte that follows the greeting text is sent as
    // well.
    const uint32_t helloLength = uint32_t(GetConnectGreetingLength()) + 1;
    int opened = 0;
    if (proxyNeed_ != 0) {
        // ConnectSync reports failure as 0. On success its socket already leads through the proxy
        // to the game server.
        if (proxySocket_.ConnectSync(host, uint16_t(port), proxyType_, proxyHost_,
                                     uint16_t(proxyPort_), proxyUser_, proxyPassword_, 10,
                                     0) == 0) {
            failureKind = 1;
            return false;
        }
        // Detach hands the open socket to the base client, which runs the greeting on it just as
        // CreateAndOpen does on a direct connection.
        opened = OpenConnected(proxySocket_.Detach(), 0, notifyThreadId_, 0, hello, helloLength,
                               kGreetingWaitMs, nullptr, 0, 5);
    } else {
        opened = CreateAndOpen(host.c_str(), port, 10, 0, notifyThreadId_, 0, hello, helloLength,
                               kGreetingWaitMs, 0);
    }
    if (opened == 0) {
        return false;
    }
    // Remembered only after success, so a failed attempt leaves the previous port, name and host
    // in place. Both texts are cut to 31 bytes.
    serverPort_ = port;
    serverName_ = name.substr(0, 31);
    serverHost_ = host.substr(0, 31);
    return true;
}

// ---- requests ----

CGameWinApp* CGameConnect::GetGameWinApp() {
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::GetGameWinApp();
}

// In seconds; ProcessRequest multiplies the result by 1000. Being virtual, it lets a derived class
// choose other waits.
uint32_t CGameConnect::GetRequestTimeout(uint32_t requestId) {
    switch (requestId) {
        case 200110:
        case 201220:
        case 214000:
        case 214001:
        case 214010:
            return 30;
        case 201001:
            return 15;
        case 201130:
            return 5;
        default:
            return 10;
    }
}

// True means the exchange went through, not that the server agreed: callers still have to look at
// `replyCode`. `length` goes in as the body's size and comes out as the reply's.
bool CGameConnect::ProcessRequest(std::string& text, uint32_t requestId, uint32_t& length,
                                  const uint8_t* body, uint32_t& replyCode,
                                  std::vector<uint8_t>& reply, bool replyWanted) {
    CWaitCursor wait;
    reply.clear();
    if (IsConnected() == 0) {
        replyCode = kReplyNotConnected;
        text = "与服务器连接断开。";
        length = 0;
        return false;
    }
    _tagMSG_CONTEXT context{GetSocket(), 0, replyWanted ? 1 : 0, 0, {0, 0}};
    _tagMSG_PACKET request{};
    request.head.id = requestId;
    request.length = int32_t(length);
    // `request.data` is not const, so the caller's bytes are copied. An empty body, as
    // CheckVersion sends, becomes a null pointer with length 0.
    std::vector<uint8_t> copy(body, body + (body != nullptr ? length : 0));
    request.data = copy.empty() ? nullptr : copy.data();
    _tagMSG_PACKET response{};
    int32_t timedOut = 0;
    const uint32_t start = plat::TickCount();
    const int sent = SendPackedRequest(&context, &request, &response, &timedOut,
                                       GetRequestTimeout(requestId) * 1000, 0, 0, 1, nullptr, 0);
    if (sent == 0) {
        FreePacketData(&response);
        length = 0;
        // Only a time-out sets `replyCode` here; after another send failure it keeps the caller's
        // value.
        if (timedOut != 0) {
            replyCode = kReplyTimedOut;
            text = "请求处理超时。";
        } else {
            text = "请求发送失败。";
        }
        return false;
    }
    if (replyWanted) {
        // Unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and
        // an end of 0x10 give 32 ms.
        const int32_t elapsed = int32_t(plat::TickCount() - start);
        statsCount_ += 1;
        statsTotal_ += elapsed;
        statsMax_ = std::max(statsMax_, elapsed);
        replyCode = response.head.id;
        if (response.data != nullptr && response.length > 0) {
            // The data must be copied before FreePacketData below releases the packet's memory.
            reply.assign(response.data, response.data + response.length);
        }
    }
    FreePacketData(&response);
    length = uint32_t(reply.size());
    // A text reply counts as a failure: the server's words go to `text`, and `reply` is emptied so
    // that no caller reads them as number fields.
    if (replyWanted && replyCode == kReplyText) {
        // A text reply may come without any text.
        text.clear();
        if (!reply.empty()) {
            // The length is bounded by the reply, since the text may come without a terminating
            // zero.
            text.assign(reinterpret_cast<const char*>(reply.data()),
                        strnlen(reinterpret_cast<const char*>(reply.data()), reply.size()));
        }
        reply.clear();
        length = 0;
        return false;
    }
    if (replyWanted) {
        // Runs for success codes too; a code without an entry leaves `text` unchanged.
        GetReplyText(text, replyCode);
    }
    return true;
}

void CGameConnect::GetReplyText(std::string& text, uint32_t code) {
    switch (code) {
        case 1000:
            text = "对象不存在。";
            break;
        case 1001:
            text = "对象已存在。";
            break;
        case 1010:
            text = "请求处理失败。";
            break;
        case 10000:
            text = "不支持的请求。";
            break;
        case 210008:
            text = "用户认证失败。";
            break;
        case 210010:
            text = "游戏还没有准备好,请稍候再旁观。";
            break;
        case 210020:
            text = "没有空余的旁观位置。";
            break;
        case 210060:
        case 210070:
        case 210078:
        case 210535:
            text = "进入游戏失败，请重新开始。";
            break;
        default:
            break;
    }
}

void CGameConnect::GetErrorText(std::string& text, uint32_t code) {
    switch (code) {
        case 1000:
        // These four codes share their wording with GetReplyText, so it is kept in one place.
        case 1001:
        case 1010:
        case 10000:
            GetReplyText(text, code);
            break;
        case 1011:
            text = "无效的参数。";
            break;
        case 1020:
            text = "密码错误。";
            break;
        case 60017:
            text = "该功能暂不支持。";
            break;
        case 60019:
            text = "非常抱歉，系统正在维护中，请稍候再操作。";
            break;
        case 60021:
            text = "密码太简单，容易被盗号，请换一个密码。";
            break;
        case 60023:
            text = "与服务器连接已经断开。";
            break;
        case 60027:
            text = "请求失败，请您重新登录大厅进行身份验证。";
            break;
        case 60035:
            text = "没有许可！";
            break;
        case 60038:
            text = "密码位数不正确。";
            break;
        case 60039:
            text = "请先登录游戏大厅。";
            break;
        case 60040:
            text = "对不起，此房间已关闭，请到别的房间。";
            break;
        case 60043:
            text = "用户名位数不正确。";
            break;
        case 60050:
            text = "该房间暂时关闭，请换一个房间。";
            break;
        case 60060:
            text = "身份证号码无效，请准确输入您本人的身份证号码。";
            break;
        case 60061:
            text = "真实姓名无效，请准确输入您本人的真实姓名。";
            break;
        case 60078:
            text = "房间未开放。";
            break;
        case 60087:
            text = "服务器繁忙！";
            break;
        case 60101:
            text = "帐户已被禁用，请与管理员联系。";
            break;
        default:
            break;
    }
}

// Differs from GetErrorText in its default: an unknown code gets a general failure text here,
// while there `text` stays as it was.
void CGameConnect::GetDepositErrorText(std::string& text, uint32_t code) {
    switch (code) {
        case 60017:
        case 60019:
        case 60038:
        case 60039:
        case 60040:
        case 60050:
        case 60078:
        case 60087:
        case 60101:
            GetErrorText(text, code);
            break;
        case 60023:
        // 60023 has its own text in GetErrorText, but here it asks for a new login, like 60027.
        case 60027:
            text = "请求失败，请您重新登录大厅进行身份验证。";
            break;
        default:
            text = "操作失败！";
            break;
    }
}

// Drops text, code and reply. With `replyWanted` false, true says only that the request was sent.
bool CGameConnect::Send(uint32_t requestId, const RequestBody& body, bool replyWanted) {
    std::string text;
    uint32_t length = uint32_t(body.Bytes().size());
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    return ProcessRequest(text, requestId, length, body.Bytes().data(), code, reply, replyWanted);
}

// Waits for the reply. A false result covers a lost connection, a failed send, a time-out and a
// text reply; in these cases `text` holds the reason.
bool CGameConnect::Call(std::string& text, uint32_t requestId, const RequestBody& body,
                        uint32_t& code, std::vector<uint8_t>& reply) {
    uint32_t length = uint32_t(body.Bytes().size());
    return ProcessRequest(text, requestId, length, body.Bytes().data(), code, reply, true);
}
