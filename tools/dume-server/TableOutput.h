// What a table of the server needs of the server around it: the request it
// is handling, its answer or refusal, and notifications to connections.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dume-server/ServerMessages.h"
#include "tools/testpeers/RequestAssembler.h"

class ClientLink;

// One request being handled. A reply goes out only when the client asked
// for one; a request that asked and got no answer from its handler is
// answered with success once it has been handled.
struct RequestContext {
    ClientLink& link;
    const testpeers::ServerRequest& request;
    bool answered = false;
};

class TableOutput {
public:
    virtual ~TableOutput() = default;
    virtual void Answer(RequestContext& context, uint32_t code,
                        const std::vector<uint8_t>& data = {}) = 0;
    // Logged with the reason; a request that wants a reply gets the refusal
    // code, one that does not is dropped.
    virtual void Refuse(RequestContext& context, const char* why, uint32_t code = kCodeRefused) = 0;
    virtual void Send(ClientLink& link, uint32_t id, const std::vector<uint8_t>& data) = 0;
    // A hand was settled (before its result goes out).
    virtual void HandSettled() = 0;
    virtual void Event(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};
