#include "tools/page-host/LocalPages.h"

#include <cstdio>

#include "platform/TextCodec.h"

namespace localpages {

namespace {

// Every page is a cream card on navy under a gold title bar,
// so a screenshot tells it at a glance from the green table under it.
constexpr char kStyle[] =
    "html,body{margin:0;height:100%;font-family:sans-serif}"
    "body{background:#1b3a6b;color:#f4ecd8}"
    "header{background:#d9a520;color:#3a1d05;height:44px;line-height:44px;"
    "font-size:22px;font-weight:bold;text-align:center;letter-spacing:4px}"
    "main{margin:14px;padding:12px 16px;background:#f4ecd8;color:#2a2a2a;"
    "border:3px solid #8a5a1c;border-radius:8px}"
    "table{width:100%;border-collapse:collapse}"
    "td,th{border-bottom:1px solid #c8b890;padding:5px 4px;text-align:left}"
    "th{color:#8a5a1c}"
    ".go{display:inline-block;margin-top:10px;padding:6px 22px;background:#b02020;"
    "color:#fff;border-radius:14px;font-weight:bold}";

// The advert fits the pane over the top of the system area: one line of
// title and one of text on burgundy, whatever the pane's size. Nothing of
// it is as tall as the pane's viewport, so the pane keeps the size it is
// given.
constexpr char kAdvert[] =
    "<!DOCTYPE html><html><head><meta charset='utf-8'><title>本机广告</title><style>"
    "html{background:#7a1f2b;overflow:hidden}"
    "body{margin:0;padding-top:36px;color:#f6d77a;text-align:center;font-family:sans-serif}"
    "h1{margin:0 0 6px;font-size:20px;letter-spacing:3px}"
    "p{margin:0;font-size:13px;color:#f4ecd8}"
    "</style></head><body><h1>本机牌桌 欢迎光临</h1>"
    "<p>每日签到领银子，完成任务赢奖励</p></body></html>";

struct PageText {
    const char* title;
    const char* content;
};

// Indexed like ActivityPages().
const PageText kPageTexts[] = {
    {"签到",
     "<p>今天是您连续签到的第 <b>3</b> 天。</p>"
     "<table><tr><th>天数</th><th>奖励</th></tr>"
     "<tr><td>第 1 天</td><td>银子 200</td></tr><tr><td>第 3 天</td><td>银子 500</td></tr>"
     "<tr><td>第 7 天</td><td>银子 2000</td></tr></table><span class='go'>签到</span>"},
    {"任务",
     "<table><tr><th>任务</th><th>进度</th><th>奖励</th></tr>"
     "<tr><td>玩 5 局挖坑</td><td>2/5</td><td>银子 300</td></tr>"
     "<tr><td>当一次庄家并获胜</td><td>0/1</td><td>银子 500</td></tr>"
     "<tr><td>打出一个炸弹</td><td>1/1</td><td>已完成</td></tr></table>"},
    {"排行",
     "<table><tr><th>名次</th><th>玩家</th><th>积分</th></tr>"
     "<tr><td>1</td><td>东家</td><td>1280</td></tr><tr><td>2</td><td>玩家</td><td>960</td></tr>"
     "<tr><td>3</td><td>南家</td><td>720</td></tr></table>"},
    {"邮件",
     "<table><tr><th>来自</th><th>内容</th></tr>"
     "<tr><td>系统</td><td>欢迎来到本机牌桌！</td></tr>"
     "<tr><td>系统</td><td>您的签到奖励已发放。</td></tr></table>"},
};

std::string ActivityHtml(const PageText& text) {
    return plat::GbkToUtf8(std::string("<!DOCTYPE html><html><head><meta charset='utf-8'><title>") +
                           text.title + " · 本机活动</title><style>" + kStyle +
                           "</style></head><body><header>" + text.title +
                           " · 本机活动</header><main>" + text.content + "</main></body></html>");
}

}  // namespace

const std::vector<ActivityPage>& ActivityPages() {
    // The mail page's address ends in '?': the client adds "user_id=..." to it.
    static const std::vector<ActivityPage> kPages = {
        {0, "/activity/signin.htm", "", 480, 360},
        {4, "/activity/tasks.htm", "", 480, 360},
        {6, "/activity/ranking.htm", "", 480, 360},
        {8, "/activity/mail.htm", "?", 480, 360},
    };
    static_assert(std::size(kPageTexts) == 4);
    return kPages;
}

bool IsAdvertPath(const std::string& path) {
    static const std::string kHead = "/advert/window/";
    static const std::string kTail = "/qo.htm";
    if (path.size() <= kHead.size() + kTail.size() || path.compare(0, kHead.size(), kHead) != 0 ||
        path.compare(path.size() - kTail.size(), kTail.size(), kTail) != 0) {
        return false;
    }
    const std::string id = path.substr(kHead.size(), path.size() - kHead.size() - kTail.size());
    return id.find_first_not_of("0123456789") == std::string::npos;
}

bool PageAt(const std::string& path, std::string& html) {
    if (IsAdvertPath(path)) {
        html = plat::GbkToUtf8(kAdvert);
        return true;
    }
    const std::vector<ActivityPage>& pages = ActivityPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (path == pages[i].path) {
            html = ActivityHtml(kPageTexts[i]);
            return true;
        }
    }
    return false;
}

std::string MissingPage() {
    return ActivityHtml({"没有此页", "<p>本机没有这个页面。</p>"});
}

std::string WebConfigText(const std::string& base) {
    std::string text;
    for (const ActivityPage& page : ActivityPages()) {
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d!", page.width, page.height);
        text += (text.empty() ? "" : "|") + std::string(size) + base + page.path + page.query;
    }
    return text;
}

}  // namespace localpages
