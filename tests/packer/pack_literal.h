// Expected pack bytes written as string literals in the tests.
#pragma once

#include <stddef.h>

#include <string>

namespace packtest {

// The bytes of a literal, embedded zeros included, without its closing zero.
template <size_t N>
std::string S(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

}  // namespace packtest
