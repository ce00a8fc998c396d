#pragma once

// Registers the two message schemas with protobuf's generated pool: first
// "qogzo.proto" (package zo), then "aiengine.proto" (package AIEngine).
// Checks that the library matches the generated code. Runs once, whatever the
// thread and however often it is called; start-up code calls it before any
// message is used, so nothing depends on the order in which the static
// initialisers of different files run. Returns true when both are registered.
bool RegisterMessageSchemas();
