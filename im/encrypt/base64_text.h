// Base64 in the form the loader's command line carries: standard alphabet, "\r\n" after every
// 76 characters of full groups, and a lenient decoder that never reads past the text's end.
#pragma once

#include <cstddef>
#include <string>

namespace pzencrypt {

std::string EncodeBase64Lines(const unsigned char* data, size_t length);

// Decodes up to the terminating zero. Stores at most capacity bytes into out and returns how many
// bytes the whole text decodes to, which may exceed capacity.
size_t DecodeBase64Lines(const char* text, unsigned char* out, size_t capacity);

}  // namespace pzencrypt
