/*
 * Checks that the version reported at run time equals the three version macros, part by part.
 */
#include "platform/Version.h"

#include <gtest/gtest.h>

#include "ProgramVersion.h"

TEST(ProgramVersion, MatchesTheBuildsVersion) {
    plat::ProgramVersion v = plat::GetProgramVersion();
    EXPECT_EQ(v.major, DIGPIT_VERSION_MAJOR);
    EXPECT_EQ(v.minor, DIGPIT_VERSION_MINOR);
    EXPECT_EQ(v.patch, DIGPIT_VERSION_PATCH);
}
