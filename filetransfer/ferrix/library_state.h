// What the library's entry points set up and every job shares: the logger, the bound
// decompression library, the job-id counter and the folder that the library was loaded from.
#pragma once

#include <string>

#include "ferrix/FtsLog.h"
#include "qvzlib.h"

namespace ferrix {

// FtsLibInit: loads "Log.dll" and "qvzlib.dll" from the library's folder, makes the logger of
// "FtsClient.log" and binds the decompression entry points; FTS_INIT_* (see FtsInterface.h).
int StartLibrary();
// FtsLibFini: closes and drops the logger, frees both libraries.
void EndLibrary();

// Null when there is none.
ILog* Logger();
// Null when "qvzlib.dll" or the entry point is missing.
QvUncompressFunc Uncompressor();
QvFreeFunc OutputReleaser();

// For tests that run jobs without the libraries: stand-ins for what StartLibrary binds.
void UseLogger(ILog* logger);
void UseDecompressor(QvUncompressFunc uncompress, QvFreeFunc release);

// The next job id (0 after a reset), taken under the counter's process-wide lock.
int TakeJobId();
void ResetJobIds();

// Folder of the module that holds this code, with a trailing "\" (where the library ships, beside
// Log.dll, qvzlib.dll and lzma.exe).
std::string ModuleFolder();

// One line through the logger; nothing without one.
template <typename... Args>
void WriteLog(int level, const char* format, Args... args) {
    if (ILog* logger = Logger()) logger->Log(level, format, args...);
}

}  // namespace ferrix
