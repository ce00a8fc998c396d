// Addresses taken apart as a browser reads them: the host after the scheme
// and any user part, before a port, path, query or fragment; hosts that
// browsers read in different ways are refused.
#include "platform/UrlParts.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

struct HostCase {
    const char* url;
    const char* host;  // WebHostOf
};

TEST(UrlParts, TheWebHostIsWhatTheBrowserVisits) {
    const HostCase cases[] = {
        {"http://www.x.com/a/b?c=d", "www.x.com"},
        {"HTTPS://WWW.X.COM:8443/", "www.x.com"},
        {"http://evil?.x.com", "evil"},
        {"http://evil#.x.com", "evil"},
        {"http://evil/.x.com", "evil"},
        {"http://x.com@evil.test/", "evil.test"},
        {"http://x.com:80@evil.test/", "evil.test"},
        {"http://127.0.0.1:8080/page", "127.0.0.1"},
        // Hosts browsers do not agree on, or that are no host at all.
        {"http://evil\\.x.com", "evil"},  // a backslash is a '/' to browsers
        {"http://evil.test\\@x.com/", "evil.test"},
        {"https:/\\evil.test/", "evil.test"},
        {"http://evil%2ex.com/", "evil.x.com"},  // decoded, as browsers do
        {"http://evil%2fx.com/", ""},
        {"http://evil .x.com/", ""},
        {"http://[::1]/", ""},
        {"javascript://x.com/%0Aalert(1)", ""},
        {"ftp://x.com/", ""},
        {"about:blank", ""},
        {"x.com/path", ""},
        {"", ""},
    };
    for (const HostCase& c : cases) {
        EXPECT_EQ(WebHostOf(c.url), c.host) << c.url;
    }
}

TEST(UrlParts, PartsOfAnAddress) {
    UrlParts parts;
    ASSERT_TRUE(ParseUrl("Vekold://A.B/c/d?e=f", parts));
    EXPECT_EQ(parts.scheme, "vekold");
    EXPECT_EQ(parts.host, "a.b");
    EXPECT_EQ(parts.port, -1);
    EXPECT_EQ(parts.path, "/c/d");
    EXPECT_EQ(parts.query, "e=f");
    ASSERT_TRUE(ParseUrl("http://h:81", parts));
    EXPECT_EQ(parts.port, 81);
    EXPECT_FALSE(ParseUrl(std::string("http://a\0.b/", 12), parts));
}

}  // namespace
}  // namespace plat
