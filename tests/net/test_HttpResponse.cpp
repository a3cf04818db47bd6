/*
 * Checks the incremental response parser, which takes bytes in pieces of whatever size and moves
 * from the head to the body and then to complete or failed. Most cases feed text and compare state
 * and error; where no more bytes will come, endOfStream turns an unfinished response into a
 * failure. The parser does no input of its own, so no socket is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/HttpResponse.h"

namespace {

using State = HttpResponse::State;
using Error = HttpResponse::Error;

// Returns how many of the bytes the parser used, which can be fewer than it was given.
size_t feed(HttpResponse& r, std::string_view bytes) {
    return r.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string bodyOf(const HttpResponse& r) {
    return std::string(r.body().begin(), r.body().end());
}

TEST(HttpResponse, HeadsAndTheirOutcome) {
    struct Case {
        const char* name;
        std::string head;
        State state;
        Error error;
        uint32_t length;
    };
    const std::string max = std::to_string(HttpResponse::kMaxContentLength);
    const std::string over = std::to_string(HttpResponse::kMaxContentLength + 1);
    // A refused head is still consumed whole and its length reported, but contentLength stays 0.
    // Zero, negative, oversized and malformed lengths all count as NoLength, and the status has to
    // be in the first line: "200 OK" in another field does not help.
    const Case cases[] = {
        {"ok", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n", State::Body, Error::None, 5},
        {"name case", "HTTP/1.1 200 OK\r\ncontent-LENGTH:\t7 \r\n\r\n", State::Body, Error::None,
         7},
        {"no blank after colon", "HTTP/1.0 200 OK\r\nContent-Length:12\r\n\r\n", State::Body,
         Error::None, 12},
        {"largest", "HTTP/1.0 200 OK\r\nContent-Length: " + max + "\r\n\r\n", State::Body,
         Error::None, HttpResponse::kMaxContentLength},
        {"404", "HTTP/1.0 404 Not Found\r\nContent-Length: 5\r\n\r\n", State::Failed, Error::NotOk,
         0},
        {"200 OK only in a field", "HTTP/1.0 500 Error\r\nX-Note: 200 OK\r\n\r\n", State::Failed,
         Error::NotOk, 0},
        {"no length", "HTTP/1.0 200 OK\r\nContent-Type: a/b\r\n\r\n", State::Failed,
         Error::NoLength, 0},
        {"length only inside another name", "HTTP/1.0 200 OK\r\nX-Content-Length: 5\r\n\r\n",
         State::Failed, Error::NoLength, 0},
        {"zero", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", State::Failed, Error::NoLength, 0},
        {"over the limit", "HTTP/1.0 200 OK\r\nContent-Length: " + over + "\r\n\r\n", State::Failed,
         Error::NoLength, 0},
        {"negative", "HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\n", State::Failed,
         Error::NoLength, 0},
        {"trailing junk", "HTTP/1.0 200 OK\r\nContent-Length: 12abc\r\n\r\n", State::Failed,
         Error::NoLength, 0},
        {"huge", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", State::Failed,
         Error::NoLength, 0},
    };
    for (const Case& c : cases) {
        HttpResponse r;
        EXPECT_EQ(feed(r, c.head), c.head.size()) << c.name;
        EXPECT_EQ(r.state(), c.state) << c.name;
        EXPECT_EQ(r.error(), c.error) << c.name;
        EXPECT_EQ(r.contentLength(), c.length) << c.name;
        EXPECT_EQ(r.headLength(), c.head.size()) << c.name;
    }
}

TEST(HttpResponse, BodyArrivesInPiecesAndBytesAfterItAreNotUsed) {
    const std::string all = "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n0123456789EXTRA";
    // Every split point, the empty line included.
    for (size_t cut = 0; cut <= all.size(); ++cut) {
        HttpResponse r;
        // A cut of 0 or of the full size makes one of the two calls empty, which must change
        // nothing.
        size_t used = feed(r, std::string_view(all).substr(0, cut));
        used += feed(r, std::string_view(all).substr(cut));
        EXPECT_EQ(r.state(), State::Complete) << cut;
        EXPECT_EQ(bodyOf(r), "0123456789") << cut;
        // The 5 bytes of "EXTRA" are left to the caller, also when they arrive in a call of their
        // own after the body is complete.
        EXPECT_EQ(used, all.size() - 5) << cut;
    }
}

TEST(HttpResponse, ABodyShorterThanAnnouncedFails) {
    HttpResponse r;
    feed(r, "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc");
    // Three of ten bytes are no error yet, since more could follow; only the end of the stream
    // settles it.
    EXPECT_EQ(r.state(), State::Body);
    r.endOfStream();
    EXPECT_EQ(r.state(), State::Failed);
    EXPECT_EQ(r.error(), Error::ShortBody);
}

TEST(HttpResponse, HeadLimit) {
    // A head of exactly the limit, its empty line included, is accepted; one byte more
    // without the empty line is not.
    std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 1\r\nX-Pad: ";
    // The 4 taken off make room for the closing "\r\n\r\n", so the whole head is exactly
    // kMaxHeadBytes long.
    head += std::string(HttpResponse::kMaxHeadBytes - head.size() - 4, 'p') + "\r\n\r\n";
    ASSERT_EQ(head.size(), HttpResponse::kMaxHeadBytes);
    HttpResponse fits;
    feed(fits, head);
    EXPECT_EQ(fits.state(), State::Body);

    HttpResponse tooLong;
    // Fails inside feed, without endOfStream: once the limit is passed with no empty line, the
    // parser stops waiting for one.
    feed(tooLong, "HTTP/1.0 200 OK\r\n" + std::string(HttpResponse::kMaxHeadBytes, 'x'));
    EXPECT_EQ(tooLong.state(), State::Failed);
    EXPECT_EQ(tooLong.error(), Error::HeadIncomplete);

    // Well under the limit, but the stream ends before the empty line; the error is the same as
    // for a head that is too long.
    HttpResponse cut;
    feed(cut, "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n");
    cut.endOfStream();
    EXPECT_EQ(cut.error(), Error::HeadIncomplete);
}

TEST(HttpResponse, HeaderValues) {
    HttpResponse r;
    EXPECT_FALSE(r.header("Content-Type"));  // no head yet
    feed(r,
         "HTTP/1.0 200 OK\r\nContent-Type:  text/vnd.wap.wml \r\nContent-Length: 3\r\n"
         "Odd line without colon\r\nEmpty:\r\n\r\n");
    // Names match without regard to case, and blanks around the value are dropped. The line
    // without a colon does not disturb the fields around it.
    EXPECT_EQ(r.header("content-type"), "text/vnd.wap.wml");
    // A field that is present but empty gives an empty string, unlike a missing one, which gives
    // no value.
    EXPECT_EQ(r.header("Empty"), "");
    EXPECT_FALSE(r.header("Missing"));
    // A name is matched within one line only; text that runs from the status line into the next
    // field must not be found.
    EXPECT_FALSE(r.header("HTTP/1.0 200 OK\r\nContent-Type"));
}

}  // namespace
