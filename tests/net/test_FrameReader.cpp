// The direct-mode framing read from a buffer: whole frames, the keep-alive length that is
// dropped, and every way a stream gets out of step.
#include "net/FrameReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Result = FrameReader::Result;

// A frame's bytes: the 4-byte big-endian length, then the body.
std::string frame(uint32_t length, const std::string& body) {
    std::string out = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
    return out + body;
}

struct Read {
    Result result;
    std::string body;
    bool operator==(const Read&) const = default;
};

// Every read of the buffer until one that is no frame.
std::vector<Read> readAll(const std::string& bytes) {
    BufferFrameSource source(bytes);
    std::vector<Read> reads;
    for (;;) {
        FrameReader::Frame f;
        Result r = FrameReader::read(source, 10, 10, f);
        std::string body =
            f.bytes ? std::string(reinterpret_cast<char*>(f.bytes.get()), f.length) : std::string();
        if (f.bytes) EXPECT_EQ(f.bytes[f.length], 0);  // zero after the body
        reads.push_back({r, body});
        if (r != Result::Frame && r != Result::Discarded) return reads;
    }
}

TEST(FrameReader, FramesFromABuffer) {
    const std::string big(10000, 'x');
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Read> reads;
    } cases[] = {
        {"one frame, then the end",
         frame(3, "abc"),
         {{Result::Frame, "abc"}, {Result::Broken, ""}}},
        {"two back to back",
         frame(1, "a") + frame(2, "bc"),
         {{Result::Frame, "a"}, {Result::Frame, "bc"}, {Result::Broken, ""}}},
        {"the longest frame", frame(10000, big), {{Result::Frame, big}, {Result::Broken, ""}}},
        {"a keep-alive is dropped",
         frame(6, "abcdef") + frame(1, "z"),
         {{Result::Discarded, ""}, {Result::Frame, "z"}, {Result::Broken, ""}}},
        {"nothing at all", "", {{Result::Broken, ""}}},
        {"a length cut short", std::string("\0\0", 2), {{Result::Broken, ""}}},
        {"length 0", frame(0, "abc"), {{Result::Broken, ""}}},
        {"one over the longest", frame(10001, big + "x"), {{Result::Broken, ""}}},
        {"a body cut short", frame(5, "ab"), {{Result::Broken, ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(readAll(c.bytes), c.reads) << c.what;
}

}  // namespace
