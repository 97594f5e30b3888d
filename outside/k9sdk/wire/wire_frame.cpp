/*
 * Frames the link's messages as a fixed head whose fields end at byte 24, followed by a body.
 * EncodeFrame writes one frame into a string. FrameReader collects bytes as they arrive: the
 * caller asks Room for space, writes into it and reports the count to Commit, then calls Next
 * until it answers kNeedMore. A stream found malformed stays broken, and every later Next reports
 * it.
 */
#include "wire_frame.h"

#include <string.h>

namespace k9wire {

namespace {

// Head layout: "K9W", wire version, kind, three zero bytes, then function, send handle,
// result and body length as big-endian 32-bit integers.
const char kMagic[3] = {'K', '9', 'W'};
const unsigned char kWireVersion = 1;
const int kKindOffset = 4;
const int kFunctionOffset = 8;
const int kHandleOffset = 12;
const int kResultOffset = 16;
const int kLengthOffset = 20;

// Big-endian: 300 is written as 00 00 01 2C.
void PutInt(std::string& out, uint32_t bits) {
    out.push_back(static_cast<char>(bits >> 24));
    out.push_back(static_cast<char>(bits >> 16));
    out.push_back(static_cast<char>(bits >> 8));
    out.push_back(static_cast<char>(bits));
}

uint32_t GetInt(const char* at) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(at);
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

bool KnownKind(unsigned char kind) { return kind >= kRegister && kind <= kPush; }

}  // namespace

std::string EncodeFrame(FrameKind kind, int32_t function, int32_t handle, int32_t result,
                        const void* body, size_t length) {
    std::string out;
    out.reserve(kFrameHeadLength + length);
    out.append(kMagic, sizeof kMagic);
    out.push_back(static_cast<char>(kWireVersion));
    out.push_back(static_cast<char>(kind));
    out.append(3, '\0');
    // Signed values travel as their 32-bit patterns: a result of -1 goes as FF FF FF FF, and Next
    // turns it back into -1.
    PutInt(out, static_cast<uint32_t>(function));
    PutInt(out, static_cast<uint32_t>(handle));
    PutInt(out, static_cast<uint32_t>(result));
    PutInt(out, static_cast<uint32_t>(length));
    if (length) out.append(static_cast<const char*>(body), length);
    return out;
}

char* FrameReader::Room(size_t size) {
    // Forget bytes already cut into frames before the buffer grows further.
    if (m_consumed) {
        // With 80 bytes filled and 50 consumed, the 30 unread bytes move to the front and filled
        // becomes 30. Pointers from an earlier Room are stale after this call.
        memmove(m_pending.data(), m_pending.data() + m_consumed, m_filled - m_consumed);
        m_filled -= m_consumed;
        m_consumed = 0;
    }
    if (m_pending.size() - m_filled < size) m_pending.resize(m_filled + size);
    return m_pending.data() + m_filled;
}

void FrameReader::Commit(size_t length) {
    if (m_broken) return;
    m_filled += length;
}

FrameReader::Outcome FrameReader::Next(Frame* frame) {
    if (m_broken) return kMalformed;
    size_t available = m_filled - m_consumed;
    const char* head = m_pending.data() + m_consumed;
    // A wrong magic is known before the whole head has arrived.
    for (size_t i = 0; i < available && i < sizeof kMagic; ++i) {
        if (head[i] != kMagic[i]) m_broken = true;
    }
    if (m_broken) return kMalformed;
    if (available < static_cast<size_t>(kFrameHeadLength)) return kNeedMore;

    unsigned char kind = static_cast<unsigned char>(head[kKindOffset]);
    uint32_t length = GetInt(head + kLengthOffset);
    // The length is checked against kMaxFrameBody before any wait for the body, so an oversized
    // length breaks the stream instead of leaving Next answering kNeedMore.
    if (static_cast<unsigned char>(head[3]) != kWireVersion || !KnownKind(kind) ||
        length > kMaxFrameBody) {
        m_broken = true;
        return kMalformed;
    }
    if (available - kFrameHeadLength < length) return kNeedMore;

    frame->kind = static_cast<FrameKind>(kind);
    frame->function = static_cast<int32_t>(GetInt(head + kFunctionOffset));
    frame->handle = static_cast<int32_t>(GetInt(head + kHandleOffset));
    frame->result = static_cast<int32_t>(GetInt(head + kResultOffset));
    frame->body.assign(head + kFrameHeadLength, length);
    // The frame's bytes stay in the buffer until the next Room removes them.
    m_consumed += kFrameHeadLength + length;
    return kFrame;
}

}  // namespace k9wire
