/*
 * Runs lzma.exe from the program folder through the launcher; a failed start or any exit code but
 * 0 counts as failure.
 */
#include "fw/String.h"
#include "LzmaTool.h"

#include "launch/lzma_decoder.h"

bool RunLzmaDecoder(const CString& programFolder, const std::string& input, const std::string& output,
                    volatile LONG* cancel) {
    std::string folder(programFolder.GetString());
    DWORD code = 1;
    DWORD startError = 0;
    return launch::RunLzmaDecoder(folder + "\\lzma.exe", input, output, folder.c_str(), cancel, &code, &startError) &&
           code == 0;
}
