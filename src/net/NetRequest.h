// One outstanding request of the engine, as the transport and the engine's request tables
// keep it. Copies carry every field.
#pragma once

#include <cstdint>

#include "platform/Str.h"

// The request's cancel cell is not carried: the engine keeps it in its own table under the
// request id, where the router looks it up.
struct NetRequest {
    plat::WString url;      // the full request URL with its "pageid=" parameter
    int32_t screenId = -1;  // the screen that must still be current for the answer; -1 = any
    int32_t mode = 0;       // 0 push the page on the history, 1 replace the current page
    int32_t requestId = -1;
    uint32_t sendTick = 0;  // tick count when the request left
    bool resent = false;    // set once re-sent; synchronous requests carry it from the start
    bool synchronous = false;
};
