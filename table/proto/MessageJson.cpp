/*
 * Turns a protobuf message into JSON text through the library's own printer, with fixed styles for
 * enums and keys and two switches left to the caller.
 */
#include "table/proto/MessageJson.h"

#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

bool MessageToJsonText(const google::protobuf::Message& message, std::string& text,
                       bool addWhitespace, bool alwaysPrintPrimitiveFields) {
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = addWhitespace;
    options.always_print_primitive_fields = alwaysPrintPrimitiveFields;
    options.always_print_enums_as_ints = false;
    options.preserve_proto_field_names = true;
    // The library's printer appends to the string it is given.
    text.clear();
    return google::protobuf::util::MessageToJsonString(message, &text, options).ok();
}
