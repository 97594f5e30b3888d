// Server documents for the tests of the client's byte bounds: the ways a server answers with a
// body longer than a document may be, and a document exactly as long as it may be.
#pragma once

#include <string>

// The start of a flag file of version 5.1.10, and a child that may stand any number of times
// without effect (a forbidden time from 22:00 to 06:00 never matches).
const char kFlagHead[] = "<last_version ver=\"5.1.10\">";
const char kIdleFlagChild[] = "<forbidden_time start=\"22:00\" end=\"06:00\"/>";

enum class BoundedAnswer {
    Endless,            // a body without end and without a length
    EndlessAnnounced,   // a body without end behind a length of a terabyte
    StalledAnnounced,   // a length one past the bound, a few bytes sent, then nothing
    AtTheBound,         // a whole document exactly as long as the bound
};

const BoundedAnswer kBoundedAnswers[] = {BoundedAnswer::Endless, BoundedAnswer::EndlessAnnounced,
                                         BoundedAnswer::StalledAnnounced, BoundedAnswer::AtTheBound};

inline const char* Describe(BoundedAnswer answer) {
    switch (answer) {
    case BoundedAnswer::Endless: return "endless";
    case BoundedAnswer::EndlessAnnounced: return "endless behind a length";
    case BoundedAnswer::StalledAnnounced: return "a length past the bound";
    default: return "at the bound";
    }
}

// The simulator's line that answers path so (none for a whole document). The flood sends the
// served file, then its last repeat bytes again and again; the first after requests of the path
// are answered as usual.
inline std::string FloodLine(BoundedAnswer answer, const std::string& path, long long bound, size_t repeat,
                             int after = 0) {
    std::string line = "flood " + path + " repeat=" + std::to_string(repeat) + " after=" + std::to_string(after);
    switch (answer) {
    case BoundedAnswer::Endless: return line + "\n";
    case BoundedAnswer::EndlessAnnounced: return line + " length=1000000000000\n";
    case BoundedAnswer::StalledAnnounced: return line + " stall length=" + std::to_string(bound + 1) + "\n";
    default: return std::string();
    }
}

// head and tail with filler between them, bytes long in all (XML callers end head with "<!--"
// and start tail with "-->").
inline std::string PaddedTo(long long bytes, const std::string& head, const std::string& tail) {
    return head + std::string(static_cast<size_t>(bytes) - head.size() - tail.size(), 'x') + tail;
}
