// shop-standin: the stand-in shop web service for local runs.
//   shop-standin [--port N] [--key KEY] [--rate VALUE:PRICE]... [--balance N] [--silent]
// Prints its address, then one line per order it received (never the key),
// until SIGINT or SIGTERM.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Socket.h"
#include "platform/TerminationSignal.h"
#include "platform/Thread.h"
#include "tools/shop-standin/ShopStandin.h"

namespace {

// Returns the exit status, so that main can report and leave in one statement.
int Usage() {
    std::fprintf(stderr,
                 "usage: shop-standin [--port N] [--key KEY] [--rate VALUE:PRICE]... "
                 "[--balance N] [--silent]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    shopstandin::ShopStandinOptions options;
    // Replaces the class's default of any free port, so the address stays the same between runs;
    // "--port 0" brings the free port back.
    options.port = 18250;
    bool silent = false;
    bool ratesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            options.port = uint16_t(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--key" && hasValue) {
            options.signKey = argv[++i];
        } else if (arg == "--rate" && hasValue) {
            const char* text = argv[++i];
            const char* colon = std::strchr(text, ':');
            if (colon == nullptr) {
                return Usage();
            }
            // The first --rate drops the built-in rate and later ones add to the list, so two
            // options with different values leave exactly those two.
            if (!ratesGiven) {
                options.rates.clear();
                ratesGiven = true;
            }
            // atoi stops at the colon, so "2000:1800" stores price 1800 under rate value 2000.
            // Repeating a value replaces its price.
            options.rates[std::atoi(text)] = std::atoi(colon + 1);
        } else if (arg == "--balance" && hasValue) {
            options.balance = std::strtoll(argv[++i], nullptr, 10);
        } else if (arg == "--silent") {
            silent = true;
        } else {
            return Usage();
        }
    }
    // Checked for the exact length here because ExpectedSignature would take a longer key and
    // ignore its tail.
    if (options.signKey.size() != 16) {
        std::fprintf(stderr, "shop-standin: the key must have 16 characters\n");
        return 2;
    }

    plat::WakeSignal stop;
    // Done before the server starts, so a signal arriving during the start is already kept in
    // `stop` and ends the loop at its first test.
    plat::WakeOnTerminationSignals(&stop);
    shopstandin::ShopStandin standin(options);
    if (standin.Port() == 0) {
        std::fprintf(stderr, "shop-standin: cannot listen on port %u\n", unsigned(options.port));
        return 1;
    }
    standin.SetSilent(silent);
    std::printf("shop-standin: %s\n", standin.BaseUrl().c_str());
    // Output to a pipe is buffered in blocks, so without the flush a program waiting for the
    // address would not see it yet.
    std::fflush(stdout);

    // Counts the orders already printed. The list only grows, so this index stays valid in each
    // new copy.
    size_t shown = 0;
    while (!stop.IsSet()) {
        // Sleeping before the fetch means that a signal during the pause still lets one last round
        // print what came in. The end can thus lag the signal by about 200 ms.
        plat::SleepMs(200);
        const std::vector<shopstandin::ShopOrder> orders = standin.Orders();
        for (; shown < orders.size(); ++shown) {
            const shopstandin::ShopOrder& order = orders[shown];
            std::printf("order %s user %d goods %d silver %d: code %d%s%s\n", order.orderNo.c_str(),
                        order.userId, order.goodsId, order.currencyCounts, order.code,
                        order.problem.empty() ? "" : ", ", order.problem.c_str());
        }
        std::fflush(stdout);
    }
    return 0;
}
