/*
 * Parses a response piece by piece as bytes are fed in, whatever the size of the pieces. feed
 * collects the head until its empty line, finishHead checks status and length, and the remaining
 * bytes fill the body up to the announced length. The state moves from Head to Body to Complete,
 * or ends in an error. The caller reports the end of the stream through endOfStream, which turns
 * an unfinished head or body into a failure.
 */
#include "net/HttpResponse.h"

#include <algorithm>
#include <cstring>

namespace {

// Folds ASCII letters only, so the result does not depend on the locale.
bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Decimal digits only, at most kMax; anything else is no length.
std::optional<uint32_t> parseLength(std::string_view s, uint32_t max) {
    // Ten digits cannot overflow the 64-bit sum, so the range check can wait until after the loop.
    // Longer text is refused even if it is only leading zeros.
    if (s.empty() || s.size() > 10) return std::nullopt;
    uint64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + uint64_t(c - '0');
    }
    if (n > max) return std::nullopt;
    return static_cast<uint32_t>(n);
}

}  // namespace

// Returns the bytes used, which may be fewer than given. With 100 bytes, a head ending at 60 and a
// length of 30, it uses 90 and is Complete; the last 10 are ignored.
size_t HttpResponse::feed(const uint8_t* data, size_t length) {
    size_t used = 0;
    if (state_ == State::Head) used = feedHead(data, length);
    if (state_ == State::Body && used < length) {
        size_t take = std::min(length - used, size_t(contentLength_) - body_.size());
        body_.insert(body_.end(), data + used, data + used + take);
        used += take;
        if (body_.size() == contentLength_) state_ = State::Complete;
    }
    return used;
}

size_t HttpResponse::feedHead(const uint8_t* data, size_t length) {
    // The head never grows past kMaxHeadBytes; reaching that size without an empty line is a
    // failure.
    size_t room = kMaxHeadBytes - head_.size();
    size_t take = std::min(length, room);
    size_t oldSize = head_.size();
    head_.append(reinterpret_cast<const char*>(data), take);
    // The empty line may straddle two feeds: look back three bytes.
    size_t from = oldSize >= 3 ? oldSize - 3 : 0;
    size_t end = head_.find("\r\n\r\n", from);
    if (end == std::string::npos) {
        if (head_.size() >= kMaxHeadBytes) fail(Error::HeadIncomplete);
        return take;
    }
    headLength_ = end + 4;
    // Cuts off the body bytes that were appended with the head; feed takes them again from its own
    // data.
    head_.resize(headLength_);
    finishHead();
    // Counts only this feed's share: with 50 bytes held and the head ending at 120, 70 were used
    // and the rest is body.
    return headLength_ - oldSize;
}

void HttpResponse::finishHead() {
    std::string_view statusLine = std::string_view(head_).substr(0, head_.find("\r\n"));
    // Looks for the exact text anywhere in the status line, so a 200 with another reason phrase is
    // refused.
    headOk_ = statusLine.find("200 OK") != std::string_view::npos;
    if (!headOk_) return fail(Error::NotOk);
    std::optional<std::string> value = header("Content-Length");
    std::optional<uint32_t> n =
        value ? parseLength(*value, kMaxContentLength) : std::optional<uint32_t>();
    // A missing, malformed, oversized or zero length fails alike. Zero must not reach Body, since
    // completion is only tested when body bytes arrive.
    if (!n || *n == 0) return fail(Error::NoLength);
    contentLength_ = *n;
    body_.reserve(contentLength_);
    state_ = State::Body;
}

void HttpResponse::endOfStream() {
    // Does nothing once the response is Complete.
    if (state_ == State::Head) fail(Error::HeadIncomplete);
    if (state_ == State::Body) fail(Error::ShortBody);
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    // headLength_ stays 0 until the empty line was found, so no header is served from a partial
    // head.
    if (headLength_ == 0) return std::nullopt;
    std::string_view rest(head_);
    size_t eol = rest.find("\r\n");
    rest.remove_prefix(eol + 2);  // the status line
    while (!rest.empty()) {
        eol = rest.find("\r\n");
        std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 2);
        size_t colon = line.find(':');
        // Passes over lines without a colon, including the empty one that ends the head.
        if (colon == std::string_view::npos) continue;
        // The first match wins. Only the first colon splits the line, so a value such as "a:80"
        // stays whole.
        if (sameNoCase(trimBlanks(line.substr(0, colon)), name))
            return std::string(trimBlanks(line.substr(colon + 1)));
    }
    return std::nullopt;
}
