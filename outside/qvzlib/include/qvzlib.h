// The compression library of downloaded server files: turns a compressed file's bytes into the
// file's bytes. Plain exports, the caller removes the arguments.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// 0 on success: *output (released with qv_free) holds *outputLength bytes. Non-zero on any
// malformed input; *output is then NULL.
typedef int (*QvUncompressFunc)(const unsigned char* input, unsigned int inputLength, unsigned char** output,
                                unsigned int* outputLength);
typedef void (*QvFreeFunc)(unsigned char* output);
// Makes the compressed form (for tests and for preparing server files); released with qv_free.
typedef int (*QvCompressFunc)(const unsigned char* input, unsigned int inputLength, unsigned char** output,
                              unsigned int* outputLength);

int qv_uncompress(const unsigned char* input, unsigned int inputLength, unsigned char** output,
                  unsigned int* outputLength);
void qv_free(unsigned char* output);
int qv_compress(const unsigned char* input, unsigned int inputLength, unsigned char** output,
                unsigned int* outputLength);

#ifdef __cplusplus
}
#endif
