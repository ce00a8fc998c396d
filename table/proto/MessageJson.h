#pragma once

#include <string>

namespace google::protobuf {
class Message;
}

// Prints a generated message as JSON with the schema's field names as keys.
// The table's action records use (false, false): compact text holding only the
// fields that are present, in field-number order. `text` receives whatever the
// printer wrote (it is cleared first); returns true when the printer reports
// success.
bool MessageToJsonText(const google::protobuf::Message& message, std::string& text,
                       bool addWhitespace, bool alwaysPrintPrimitiveFields);
