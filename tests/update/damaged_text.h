// Damaging a known good file text for the parsers' robustness rounds.
#pragma once

#include <string>

// Overwrites flips pseudo-random bytes of text (not empty) with pseudo-random values, advancing
// seed, so that a failing round can be replayed from the seed it started with.
inline void FlipBytes(std::string& text, int flips, unsigned& seed) {
    for (int flip = 0; flip < flips; ++flip) {
        seed = seed * 1103515245u + 12345u;
        size_t at = (seed >> 8) % text.size();
        seed = seed * 1103515245u + 12345u;
        text[at] = static_cast<char>(seed >> 16);
    }
}
