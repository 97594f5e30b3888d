// Exports of the file compression library Squeezel.dll (our stand-in) and their result codes.
// ".data" files hold one compressed file in the stand-in's own format (SqueezelFormat.h).
#pragma once

#include <windows.h>

// Results: 0 success, negative on failure.
enum SqueezelResult {
    SQZ_OK = 0,
    SQZ_ERR_ARGUMENT = -1,    // a NULL or empty name, or a NULL length
    SQZ_ERR_OPEN = -2,        // the source file cannot be opened
    SQZ_ERR_READ = -3,
    SQZ_ERR_WRITE = -4,       // the target cannot be written (nothing is left behind)
    SQZ_ERR_TOO_SHORT = -5,   // shorter than the header
    SQZ_ERR_NOT_PACKED = -6,  // the header's mark is missing
    SQZ_ERR_VERSION = -7,     // an unknown format version or method
    SQZ_ERR_SIZE = -8,        // the packed length in the header disagrees with the file
    SQZ_ERR_TOO_LARGE = -9,   // a file or declared content above the size limit
    SQZ_ERR_DATA = -10,       // the compressed stream is damaged or its length is wrong
    SQZ_ERR_CHECKSUM = -11,   // the content's CRC-32 differs from the header's
    SQZ_ERR_BUFFER = -12,     // the caller's buffer is missing or too small
    SQZ_ERR_MEMORY = -13,
};

extern "C" {

// Compresses the file source into target (NULL or empty: source with ".data" appended).
int __stdcall Squeezel(const char* source, const char* target);
// Decompresses the ".data" file source into the file target.
int __stdcall FileDecompress(const char* source, const char* target);
// Decompresses the ".data" file into memory, in two calls: with buffer NULL it only sets *length
// to the length of the text; then *buffer points at the caller's storage of *length + 1 bytes,
// which receives the text and a terminating NUL, and *length the text's length.
int __stdcall FileDecompressToString(const char* file, char** buffer, int* length);

// Stand-in only, for tests: the calls made so far, one line each ("<export>\t<file>\t<result>");
// with a NULL buffer the length of the record, else the record copied (cut to size - 1 bytes and
// terminated) and then emptied. Returns the record's length.
int __stdcall SqueezelTakeCalls(char* buffer, int size);
// Stand-in only: a short English text for a result code.
const char* __stdcall SqueezelResultText(int result);

}  // extern "C"
