/*
 * Runs the lzma.exe beside the library to decode input into output, reporting its exit code or its
 * start error.
 */
#include "lzma_tool.h"

#include "launch/lzma_decoder.h"
#include "library_state.h"

namespace ferrix {

std::string LzmaToolPath() { return ModuleFolder() + "lzma.exe"; }

bool RunLzmaDecoder(const std::string& input, const std::string& output, DWORD* exitCode,
                    DWORD* startError) {
    return launch::RunLzmaDecoder(LzmaToolPath(), input, output, nullptr, nullptr, exitCode, startError);
}

}  // namespace ferrix
