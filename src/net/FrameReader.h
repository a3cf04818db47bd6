// The direct-mode wire's frames: a 4-byte big-endian body length, then the body. The reader
// takes its bytes from a FrameSource: the session socket, or a buffer (tests, the fuzz
// target), so that the framing is checked apart from any socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class FrameSource {
  public:
    enum class End {
        Done,        // all the bytes asked for
        Timeout,     // nothing more within the wait
        PeerClosed,  // the other side closed the stream
        Error,       // the stream failed
        Closed,      // our side closed it under the read
    };
    struct Read {
        size_t got;
        End end;
    };
    virtual ~FrameSource() = default;
    // Reads `count` bytes into dest, waiting up to waitMs for each piece; fewer, with the
    // reason, when the read ended early.
    virtual Read read(uint8_t* dest, size_t count, int waitMs) = 0;
};

class FrameReader {
  public:
    static constexpr uint32_t kMaxFrameLength = 10000;
    // Frames of this length are read and dropped (the server's keep-alive).
    static constexpr uint32_t kDiscardedLength = 6;

    enum class Result {
        Frame,      // a frame arrived
        Idle,       // nothing began within the wait, or the source closed under the read
        Discarded,  // a frame of kDiscardedLength bytes was read and dropped
        Broken,     // out of step or gone: lost, cut short, a length outside 1..10000
        NoMemory,   // no room for the body; the stream is out of step too
    };
    struct Frame {
        std::unique_ptr<uint8_t[]> bytes;  // length + 1 bytes, zero after the body
        uint32_t length = 0;
    };

    // One frame: the length waits up to startWaitMs for its first byte, the rest of the
    // frame up to pieceWaitMs for each piece.
    static Result read(FrameSource& source, int startWaitMs, int pieceWaitMs, Frame& out);
};

// A source that holds its bytes: reads them in order, then reports the peer's close.
class BufferFrameSource : public FrameSource {
  public:
    explicit BufferFrameSource(std::string_view bytes) : rest_(bytes) {}
    Read read(uint8_t* dest, size_t count, int waitMs) override;
    size_t remaining() const { return rest_.size(); }

  private:
    std::string_view rest_;
};
