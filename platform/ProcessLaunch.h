// Starting another program: the path is run directly with its argument list,
// never through a shell, so no argument is ever read as a command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Starts `program` with `arguments` (argv[1] onwards; argv[0] is the
// program's path). The child inherits the environment. False when it cannot
// be started; `pid` (may be null) receives its process id.
bool SpawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                  int32_t* pid);

}  // namespace plat
