#include "net/FrameReader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

uint32_t readBigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

FrameReader::Result FrameReader::read(FrameSource& source, int startWaitMs, int pieceWaitMs,
                                      Frame& out) {
    using End = FrameSource::End;
    uint8_t header[4];
    FrameSource::Read r = source.read(header, sizeof header, startWaitMs);
    if (r.end == End::Closed) return Result::Idle;
    if (r.got == 0 && r.end == End::Timeout) return Result::Idle;
    // A lost connection, or a length field cut short: the stream is out of step.
    if (r.end != End::Done) return Result::Broken;
    const uint32_t length = readBigEndian(header);
    // The body of a rejected frame is still in the stream: only a new one gets back in step.
    if (length < 1 || length > kMaxFrameLength) return Result::Broken;
    std::unique_ptr<uint8_t[]> body(new (std::nothrow) uint8_t[length + 1]());
    if (!body) return Result::NoMemory;
    r = source.read(body.get(), length, pieceWaitMs);
    if (r.end == End::Closed) return Result::Idle;  // a part-read frame is dropped
    if (r.end != End::Done) return Result::Broken;
    if (length == kDiscardedLength) return Result::Discarded;
    out.bytes = std::move(body);
    out.length = length;
    return Result::Frame;
}

FrameSource::Read BufferFrameSource::read(uint8_t* dest, size_t count, int) {
    const size_t got = std::min(count, rest_.size());
    if (got) std::memcpy(dest, rest_.data(), got);
    rest_.remove_prefix(got);
    return {got, got == count ? End::Done : End::PeerClosed};
}
