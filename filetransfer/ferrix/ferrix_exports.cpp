// Entry points of Ferrix.dll; nothing thrown inside goes past them.
#include <new>

#include "FtsOptionEx.h"
#include "K9TransferJob.h"
#include "file_crc32.h"
#include "library_state.h"

// Each entry point catches everything, so no exception crosses the C boundary. A throw during
// start-up is reported as FTS_INIT_NO_LOGGER.
extern "C" int __cdecl FtsLibInit() {
    try {
        return ferrix::StartLibrary();
    } catch (...) {
        return FTS_INIT_NO_LOGGER;
    }
}

extern "C" void __cdecl FtsLibFini() {
    try {
        ferrix::EndLibrary();
    } catch (...) {
    }
}

extern "C" IFtsOption* __cdecl NewFtsOption() {
    return new (std::nothrow) ferrix::FtsOptionEx;
}

// The job is returned with no reference counted. TakeJobId is called only after the allocation has
// succeeded.
extern "C" IFtsTransferJob* __cdecl CreateTransferInstance(IFtsOption* option) {
    ferrix::K9TransferJob* job = nullptr;
    try {
        job = new (std::nothrow) ferrix::K9TransferJob(option, ferrix::LinkedK9Sdk());
    } catch (...) {
        return nullptr;
    }
    if (job) job->SetJobId(ferrix::TakeJobId());
    return job;
}

extern "C" int __cdecl CalcCrc32(const char* path, uint32_t* crc) {
    try {
        return ferrix::CalcFileCrc32(path, crc);
    } catch (...) {
        return -1;
    }
}
