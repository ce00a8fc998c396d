// The web pane's costs on a virtual X server, the page served by the
// loopback HTTP peer: a window with the engine's frame on it, idle, without
// and with a loaded page over it (the process's CPU and wake-ups; the
// browser's own processes measured apart, CPU and resident memory), and the
// time from making the view to its page loaded. Run it once as it is and
// once with GDK_GL=disable to compare the toolkit's GL on and off.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/GtkDisplay.h"
#include "platform/MessageQueue.h"
#include "platform/WebView.h"
#include "support/XvfbServer.h"
#include "tools/testpeers/HttpPeer.h"

namespace {

const bool g_xServer = testsupport::StartXvfb(1600, 900);

constexpr char kAdvertPage[] =
    "<html><body style='margin:0;background:#f4ead0;font:14px sans-serif'>"
    "<div style='padding:6px'><b>\xE5\x85\xAC\xE5\x91\x8A</b> "
    "<a href='vekold://127.0.0.1/news'>\xE6\xB4\xBB\xE5\x8A\xA8</a></div>"
    "<img width=300 height=60 style='background:#c04030'></body></html>";

class Client : public plat::WebViewClient {
public:
    bool OnNavigation(const std::string&) override { return true; }
    void OnPageLoaded(const std::string&) override { loaded = true; }
    bool loaded = false;
};

// Serves the thread's queue for `ms`, sleeping in its one wait between
// messages, or until `until` holds.
void Serve(uint32_t ms, const std::function<bool()>& until = nullptr) {
    const uint32_t start = plat::TickCount();
    for (;;) {
        const uint32_t spent = plat::TickCount() - start;
        if (spent >= ms || (until && until())) {
            return;
        }
        plat::Message m;
        if (plat::GetMessage(m, ms - spent) == plat::GetResult::kMessage) {
            plat::DispatchMessage(m);
        }
    }
}

// CPU seconds (user + system) and resident kB of a process from /proc.
struct ProcessFigures {
    double cpu = 0;
    double residentKb = 0;
};

ProcessFigures Figures(pid_t pid) {
    ProcessFigures f;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return f;
    }
    std::istringstream rest(text.substr(close + 2));
    std::vector<std::string> fields;
    std::string field;
    while (rest >> field) {
        fields.push_back(field);
    }
    if (fields.size() > 22) {
        const double tick = double(sysconf(_SC_CLK_TCK));
        f.cpu = (std::stod(fields[11]) + std::stod(fields[12])) / tick;
        f.residentKb = std::stod(fields[21]) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
    }
    return f;
}

// The browser's processes: the children of this one that WebKit started
// (the virtual X server is a child too).
std::vector<pid_t> Children() {
    std::vector<pid_t> out;
    const std::string self = std::to_string(getpid());
    DIR* proc = opendir("/proc");
    while (dirent* entry = proc != nullptr ? readdir(proc) : nullptr) {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0) {
            continue;
        }
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        std::istringstream rest(close == std::string::npos ? "" : text.substr(close + 2));
        std::string state, parent;
        rest >> state >> parent;
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        if (parent == self && name.rfind("WebKit", 0) == 0) {
            out.push_back(pid);
        }
    }
    if (proc != nullptr) {
        closedir(proc);
    }
    return out;
}

struct Window {
    Window() {
        handle = plat::CreateMessageWindow(
            [](plat::WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
        plat::NativeWindowSpec spec;
        spec.title = "bench";
        spec.client = {0, 0, 1280, 720};
        spec.caption = false;
        plat::GetGtkDisplay()->CreateNativeWindow(handle, spec);
        pixels.assign(1280 * 720, 0xFF206020u);
        plat::PixelSurface frame{reinterpret_cast<uint8_t*>(pixels.data()), 1280, 720, 1280};
        const plat::DisplayRect all{0, 0, 1280, 720};
        plat::GetGtkDisplay()->Present(handle, frame, &all, 1);
        plat::GetGtkDisplay()->Flush();
    }
    ~Window() {
        plat::GetGtkDisplay()->DestroyNativeWindow(handle);
        plat::DestroyWindow(handle);
    }
    plat::WindowHandle handle = 0;
    std::vector<uint32_t> pixels;
};

// Idle for 10 s on the owner thread's one wait; counters in % of a core and
// wake-ups (context switches of every thread) a second.
void MeasureIdle(benchmark::State& state) {
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const double cpuBefore = Figures(getpid()).cpu;
    double webBefore = 0;
    for (pid_t child : Children()) {
        webBefore += Figures(child).cpu;
    }
    const auto start = std::chrono::steady_clock::now();
    Serve(10000);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    double webCpu = -webBefore;
    double webResident = 0;
    for (pid_t child : Children()) {
        const ProcessFigures f = Figures(child);
        webCpu += f.cpu;
        webResident += f.residentKb;
    }
    const ProcessFigures self = Figures(getpid());
    state.counters["cpu_pct"] = 100.0 * (self.cpu - cpuBefore) / seconds;
    state.counters["wakeups_per_s"] =
        double((after.ru_nvcsw + after.ru_nivcsw) - (before.ru_nvcsw + before.ru_nivcsw)) / seconds;
    state.counters["rss_mb"] = self.residentKb / 1024.0;
    state.counters["web_cpu_pct"] = 100.0 * webCpu / seconds;
    state.counters["web_rss_mb"] = webResident / 1024.0;
    const char* gl = std::getenv("GDK_GL");
    state.SetLabel(gl != nullptr ? std::string("GDK_GL=") + gl : "GL on");
}

void BM_IdleWindowWithoutPane(benchmark::State& state) {
    Window window;
    for (auto _ : state) {
        MeasureIdle(state);
    }
}

void BM_IdleWindowWithPane(benchmark::State& state) {
    testpeers::HttpPeer peer(
        {}, testpeers::HttpPeerReply{
                "HTTP/1.1 200 OK", {"Content-Type: text/html; charset=utf-8"}, kAdvertPage});
    Window window;
    Client client;
    auto view = plat::WebView::Create(window.handle, client);
    view->SetBounds({880, 0, 1280, 200});
    view->Show(true);
    view->Navigate(peer.Url("/advert"));
    Serve(20000, [&] { return client.loaded; });
    Serve(1000);  // its first paint
    for (auto _ : state) {
        MeasureIdle(state);
    }
}

// From making the view to its page loaded (the browser's processes start
// with the first view of the process).
void BM_PaneToLoadedPage(benchmark::State& state) {
    testpeers::HttpPeer peer(
        {}, testpeers::HttpPeerReply{
                "HTTP/1.1 200 OK", {"Content-Type: text/html; charset=utf-8"}, kAdvertPage});
    Window window;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Client client;
        auto view = plat::WebView::Create(window.handle, client);
        view->SetBounds({880, 0, 1280, 200});
        view->Show(true);
        view->Navigate(peer.Url("/advert"));
        Serve(20000, [&] { return client.loaded; });
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

}  // namespace

BENCHMARK(BM_IdleWindowWithoutPane)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleWindowWithPane)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PaneToLoadedPage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
