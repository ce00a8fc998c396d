#include "comm/HttpClient.h"

#include "platform/HttpTransfer.h"

namespace {

// Each line of the reply (ended by LF or CR LF) followed by CR LF. The text
// behind the last line end is a last line only when the reply is complete;
// a transfer cut short leaves it unfinished, so it is dropped.
std::string ReplyLines(const std::string& body, bool complete) {
    std::string text;
    size_t start = 0;
    for (size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1) {
        size_t length = end - start;
        if (length > 0 && body[end - 1] == '\r') {
            --length;
        }
        text.append(body, start, length).append("\r\n");
    }
    if (complete && start < body.size()) {
        text.append(body, start).append("\r\n");
    }
    return text;
}

}  // namespace

void CHttpClient::AddHeaderLine(const std::string& name, const std::string& value) {
    headerLines_.push_back(name + ":" + value);
}

void CHttpClient::SetPostData(const std::string& text) {
    body_ = text;
}

std::string CHttpClient::HttpGet(const std::string& url) {
    return Send(false, url);
}

std::string CHttpClient::HttpPost(const std::string& url) {
    return Send(true, url);
}

std::string CHttpClient::Send(bool post, const std::string& url) {
    plat::HttpRequest request;
    request.method = post ? plat::HttpMethod::kPost : plat::HttpMethod::kGet;
    request.url = url;
    request.timeouts = timeouts_;
    // The service expects these spellings (three blanks for a GET); a stored
    // line whose name is already there is not sent.
    if (post) {
        request.AddHeaderIfNew("Accept:*/*");
    } else {
        request.AddHeaderIfNew("Content-Type:   application/x-www-form-urlencoded");
        request.AddHeaderIfNew("Accept:   */*");
    }
    for (const std::string& line : headerLines_) {
        request.AddHeaderIfNew(line);
    }
    // A GET carries the body with its terminating zero: one zero byte when
    // there is no body.
    request.body = body_;
    if (!post) {
        request.body.push_back('\0');
    }
    plat::HttpReply reply = plat::SendHttpRequest(request);
    lastStatus_ = reply.status;
    lastError_ = reply.error;
    return ReplyLines(reply.body, reply.error == plat::TransferError::kNone);
}
