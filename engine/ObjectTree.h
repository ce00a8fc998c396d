// The engine's objects as text, for tests that read the screen as a person
// would but need to know where things are: one line per registered object
// in registration order,
//   object <id> parent <id> type <t> layer <l> z <z> x <x> y <y> w <w> h <h>
//       shown <0|1> visible <0|1> alpha <a> input <0|1> disabled <0|1>
//       frame <f> picture <key> name <name>
// (one line; parent 0 for none, frame -1 without a picture, the picture's
// key the RS hash of its resource name in 8 hex digits (0 for none), the
// name in UTF-8 or "-", last so it may hold spaces), after a first line
//   view <width> <height>
// and before a last line "end". Coordinates are the view's, centres of the
// objects' boxes.
#pragma once

#include <string>

namespace Lumarex {

class ObjectModule;

std::string DescribeObjectTree(const ObjectModule& objects);

// The answer of the engine's test channel to one request: "tree" gives the
// object tree; anything else "unknown request" and "end".
std::string AnswerTestRequest(const ObjectModule* objects, const std::string& request);

}  // namespace Lumarex
