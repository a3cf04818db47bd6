// The answer of a WAP gateway to one HTTP/1.0 GET, taken in as it arrives: the head (status
// line and header fields, up to the empty line) and a body of exactly Content-Length bytes.
// Pure parsing, no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HttpResponse {
  public:
    // The head with its empty line may not exceed this (the gateway's head is small).
    static constexpr size_t kMaxHeadBytes = 1023;
    // A body is one response frame; larger announcements are refused before reading.
    static constexpr uint32_t kMaxContentLength = 1u << 20;

    enum class State { Head, Body, Complete, Failed };
    enum class Error {
        None,
        HeadIncomplete,  // no empty line within kMaxHeadBytes or before the end
        NotOk,           // the status line is not "200 OK"
        NoLength,        // Content-Length missing, not a number, 0 or over the limit
        ShortBody,       // the stream ended before the announced body
    };

    // Takes received bytes and returns how many were used; bytes after the body are not.
    size_t feed(const uint8_t* data, size_t length);
    // The stream ended: a response short of its head or body fails.
    void endOfStream();

    State state() const { return state_; }
    Error error() const { return error_; }
    bool headComplete() const { return headLength_ > 0; }
    // The head was complete and its status line "200 OK".
    bool headOk() const { return headOk_; }
    // Bytes of the head as read, with its empty line; 0 while incomplete.
    size_t headLength() const { return headLength_; }
    // The value of a header field (name without regard to case, blanks around the value
    // trimmed); nullopt when absent or while the head is incomplete.
    std::optional<std::string> header(std::string_view name) const;
    uint32_t contentLength() const { return contentLength_; }
    const std::vector<uint8_t>& body() const { return body_; }
    std::vector<uint8_t> takeBody() { return std::move(body_); }

  private:
    size_t feedHead(const uint8_t* data, size_t length);
    void finishHead();
    void fail(Error e) {
        state_ = State::Failed;
        error_ = e;
    }

    State state_ = State::Head;
    Error error_ = Error::None;
    std::string head_;
    size_t headLength_ = 0;
    bool headOk_ = false;
    uint32_t contentLength_ = 0;
    std::vector<uint8_t> body_;
};
