// The gateway's HTTP response parser on arbitrary bytes, fed in pieces whose sizes come
// from the input, as a socket would deliver them.
#include <cstddef>
#include <cstdint>

#include "net/HttpResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t piece = size_t(data[0] % 64) + 1;
    ++data;
    --size;
    HttpResponse r;
    while (size > 0 && r.state() != HttpResponse::State::Complete &&
           r.state() != HttpResponse::State::Failed) {
        size_t n = piece < size ? piece : size;
        size_t used = r.feed(data, n);
        if (used > n) __builtin_trap();
        data += n;
        size -= n;
    }
    r.endOfStream();
    (void)r.header("Content-Type");
    (void)r.header("Content-Length");
    if (r.state() == HttpResponse::State::Complete && r.body().size() != r.contentLength())
        __builtin_trap();
    if (r.headLength() > HttpResponse::kMaxHeadBytes) __builtin_trap();
    return 0;
}
