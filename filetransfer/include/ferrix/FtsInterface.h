// The contract of Ferrix.dll, the chunked file transfer client: its five plain entry points (the
// caller removes the arguments), the option, job and callback interfaces, and their records.
#pragma once

#include <stdint.h>

#include <string>

#include "FtsUnknown.h"

// One file of a job, copied by IFtsTransferJob::AddFile.
struct FtsFileInfo {
    std::string LocalName;   // finished file inside LocalPath (no drive, no "..", not absolute)
    std::string LocalPath;   // local folder, ending in "\" or "/" or not; must not be empty
    std::string ServerPath;  // folder of the file on the server
    std::string ServerName;  // name on the server; LocalPath + ServerName + ".dat" is the partial file
    int CRC = 0;             // CRC-32 of the finished file; 0: not known, not checked
    int Size = 0;            // bytes the server sends for this file (progress only)
    bool IsCompress = false; // the server file is compressed; it is decoded into LocalName
};

// What IFtsCallBack::OnNotify is told; valid only during the call.
struct FtsNotifyInfo {
    std::string FileName;          // LocalName of the file being written; may be empty on failure
    uint32_t DownloadedBytes = 0;  // chunk bytes written in the whole job (0 on failure)
    uint32_t TotalBytes = 0;       // sum of Size over the job's files (0 on failure)
};

// Status codes of IFtsCallBack::OnNotify.
const int FTS_NOTIFY_FAILED = 0;    // the job stopped on an error; nothing follows
const int FTS_NOTIFY_FINISHED = 1;  // every file of the job is in place
const int FTS_NOTIFY_PROGRESS = 2;  // one chunk was written and more remain

// Connection options of the jobs made from it. Not counted: AddRef does nothing, Release deletes
// it at once. Jobs keep a plain pointer: keep it until every job made from it has ended.
class FTS_INTERFACE_CLASS IFtsOption : public IFtsUnkown {
public:
    // Stores copies; an empty proxy type means no proxy. serverList is the middleware library's
    // "servers" setting of the file servers. Returns 0.
    virtual int SetOption(const char* proxyType, const char* proxyAddress, int proxyPort,
                          const char* proxyUser, const char* proxyPassword,
                          const char* serverList) = 0;

protected:
    ~IFtsOption() = default;
};

// Implemented by the caller. Called on the job's own thread with the job's lock held; it may
// call the job's operations but must not wait for a thread that is cancelling this job.
class FTS_INTERFACE_CLASS IFtsCallBack {
public:
    // status is one of FTS_NOTIFY_*; the result is ignored.
    virtual int OnNotify(int status, FtsNotifyInfo* info) = 0;

protected:
    ~IFtsCallBack() = default;
};

// One download of an ordered list of files on a thread of its own. Counted: it starts at 0, the
// caller's first AddRef takes its reference, a running job's thread holds another.
class FTS_INTERFACE_CLASS IFtsTransferJob : public IFtsUnkown {
public:
    // Appends a copy; add every file before Start. 0.
    virtual int AddFile(const FtsFileInfo& file) = 0;
    // null: nobody is told. 0.
    virtual int SetCallBack(IFtsCallBack* callback) = 0;
    // 0 when the thread started; -1 without option or files, or when the job was started,
    // cancelled or finished before; another non-zero value when no thread could start.
    virtual int Start() = 0;
    // The callback is never called again once this returns; the thread ends by itself. 0.
    virtual int Cancel() = 0;
    virtual int SetOption(IFtsOption* option) = 0;
    virtual int GetJobId() = 0;

protected:
    ~IFtsTransferJob() = default;
};

// Entry points, bound by name.
typedef int(__cdecl* FtsLibInitFunc)();
typedef void(__cdecl* FtsLibFiniFunc)();
typedef IFtsOption*(__cdecl* NewFtsOptionFunc)();
typedef IFtsTransferJob*(__cdecl* CreateTransferInstanceFunc)(IFtsOption* option);
typedef int(__cdecl* CalcCrc32Func)(const char* path, uint32_t* crc);

// Results of FtsLibInit (information only: the library is usable after any of them).
const int FTS_INIT_OK = 0;
const int FTS_INIT_NO_LOG_LIBRARY = -23;
const int FTS_INIT_NO_LOG_ENTRY = -1;
const int FTS_INIT_NO_LOGGER = -2;
const int FTS_INIT_NO_COMPRESSION_LIBRARY = -3;
const int FTS_INIT_NO_UNCOMPRESS = -4;
const int FTS_INIT_NO_FREE = -5;
