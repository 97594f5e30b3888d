// Frames between k9sdk.dll and the middleware simulator: a 24-byte head (magic, kind, function,
// send handle, result, body length; integers big-endian) and the body (a pack or a text).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace k9wire {

enum FrameKind : unsigned char {
    kRegister = 1,    // client: body = login name
    kRegistered = 2,  // server: result 0 accepted, else refused with the body as its text
    kRequest = 3,     // client: function, send handle, body = pack
    kAnswer = 4,      // server: function, handle answered, result 0/1 body = pack, 2 body = text
    kPush = 5,        // server: function, handle 0, body = pack
};

const int kFrameHeadLength = 24;
// Larger bodies are taken as a broken peer rather than allocated.
const uint32_t kMaxFrameBody = 64u * 1024u * 1024u;

struct Frame {
    FrameKind kind = kRegister;
    int32_t function = 0;
    int32_t handle = 0;
    int32_t result = 0;
    std::string body;
};

// The frame's bytes, ready for the socket.
std::string EncodeFrame(FrameKind kind, int32_t function, int32_t handle, int32_t result,
                        const void* body, size_t length);
inline std::string EncodeFrame(const Frame& frame) {
    return EncodeFrame(frame.kind, frame.function, frame.handle, frame.result, frame.body.data(),
                       frame.body.size());
}

// Cuts frames out of a byte stream as it arrives. Once it reports a malformed head it stays
// broken: the link is to be closed.
class FrameReader {
public:
    enum Outcome { kFrame, kNeedMore, kMalformed };

    // Bytes are received straight into the reader: Room gives space for at least size more bytes,
    // Commit then counts the bytes that arrived there.
    char* Room(size_t size);
    void Commit(size_t length);
    // The next whole frame into *frame, or whether more bytes are needed or the stream is broken.
    Outcome Next(Frame* frame);

private:
    std::vector<char> m_pending;  // bytes [m_consumed, m_filled) wait to be cut into frames
    size_t m_filled = 0;
    size_t m_consumed = 0;
    bool m_broken = false;
};

}  // namespace k9wire
