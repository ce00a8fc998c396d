/*
 * Gives the four DIGPIT_VERSION values, major to build, as one ProgramVersion.
 */
#include "platform/Version.h"

#include "ProgramVersion.h"

namespace plat {

ProgramVersion GetProgramVersion() {
    return {DIGPIT_VERSION_MAJOR, DIGPIT_VERSION_MINOR, DIGPIT_VERSION_PATCH, DIGPIT_VERSION_BUILD};
}

}  // namespace plat
