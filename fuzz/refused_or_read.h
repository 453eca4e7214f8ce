#pragma once

#include <domain/json_read.h>

namespace fuzzsupport {

// Runs a read; a refusal (JsonReadError) is a fine outcome, anything else escapes to the fuzzer.
template <typename Read> void refusedOrRead(Read read) {
    try {
        read();
    } catch (const orvane::JsonReadError&) {
    }
}

} // namespace fuzzsupport
