// K9TransferJob: the job behind IFtsTransferJob. Its own thread (an ACE task) opens a middleware
// connection with the option's servers and proxy and fetches each file in chunks of 307200
// bytes with function 65023, one request at a time, telling the callback after every chunk.
#pragma once

// ACE brings in winsock2.h, which must come before windows.h.
#include <winsock2.h>
#include <windows.h>

#include <stdint.h>
#include <stdio.h>

#include <atomic>
#include <string>
#include <vector>

#include <ace/Recursive_Thread_Mutex.h>
#include <ace/Task.h>

#include "K9FtsCallbackInterface.h"
#include "ferrix/FtsInterface.h"
#include "k9sdk_entries.h"
#include "local_paths.h"

namespace ferrix {

// States of a job.
const int FTS_JOB_IDLE = 0;
const int FTS_JOB_RUNNING = 1;  // also after a failure: a job is never started twice
const int FTS_JOB_FINISHED = 3;
const int FTS_JOB_CANCELLED = 4;

const int kChunkFunction = 65023;
const int kChunkLength = 307200;
const unsigned kReceiveWaitMs = 500;
const unsigned kConnectTimeoutMs = 10000;
// How long FtsLibFini waits for job threads that are still on their way out: a cancelled job's
// thread ends within it at any step but a decoding by lzma.exe, which is waited for whole.
const int kThreadEndWaitSeconds = 15;
// The largest offset that a request's l_start_pos (an int) can name: no file grows past it.
const uint32_t kLargestChunkOffset = 0x7fffffff;

class K9TransferJob final : public IFtsTransferJob, public ACE_Task_Base {
public:
    // Idle, with no reference and job id -1.
    K9TransferJob(IFtsOption* option, const K9SdkEntries& sdk);
    K9TransferJob(const K9TransferJob&) = delete;
    K9TransferJob& operator=(const K9TransferJob&) = delete;

    long AddRef() override;
    long Release() override;
    int AddFile(const FtsFileInfo& file) override;
    int SetCallBack(IFtsCallBack* callback) override;
    int Start() override;
    int Cancel() override;
    int SetOption(IFtsOption* option) override;
    int GetJobId() override;

    virtual void SetJobId(int id);
    // Makes the configuration and the connection (kept by the job) and connects; null when
    // it cannot.
    virtual IK9Connection* Connect();

    // The thread: every chunk of every file, then the end. ACE calls close when it has ended.
    int svc() override;
    // What svc does, with the partial file still open.
    int Run();
    // Gives back the thread's reference.
    int close(u_long flags = 0) override;

    // FTS_JOB_*.
    int State();

    // How large a partial file may grow before the job fails, for any file and for a compressed
    // one; by default kLargestChunkOffset and files::kLargestCompressedFile. Tests lower them, so
    // that a file past them need not be written whole. Set before Start.
    void SetPartialLimits(uint32_t anyFile, uint32_t compressedFile);

private:
    ~K9TransferJob();
    void Clear();

    // The 65023 request for the current file and offset, with a reference; null without packer.
    IK9Packer* BuildChunkRequest(const LocalFilePaths& paths);
    // Waits for the answer to one request: -1 the thread ends, 0 next request, 1 all done.
    int ReceiveAnswer(IK9Connection* connection, int sendHandle);
    // Writes one answer and tells the callback, under the lock: -1 or less failed, 0 more, 1 done.
    int Notify(IK9UnPacker* answer);
    // -1 failure, 0 more to fetch, 1 every file is in place.
    int WriteChunk(IK9UnPacker* answer);
    // Closes the file the current chunks go to; false when its last bytes could not be written.
    // The caller holds the lock.
    bool ClosePartialFile();
    // Closes and deletes the partial file this job made, if it is still there: nothing reads a
    // partial file later, and a failed download must not leave its bytes behind. The caller holds
    // the lock, so a cancelled job never deletes one that a later job made under the same name.
    void DiscardPartialFile();
    // FTS_NOTIFY_FAILED, unless the job was cancelled.
    void ReportFailure(const std::string& fileName);
    // Calls the callback, when there is one; the caller holds the lock.
    void Tell(int status, const std::string& fileName, uint32_t downloaded, uint32_t total);

    const K9SdkEntries m_sdk;
    std::vector<FtsFileInfo> m_files;
    unsigned m_currentFile = 0;
    unsigned m_currentOffset = 0;
    IFtsOption* m_pOption;
    IFtsCallBack* m_callback = nullptr;
    int m_state = FTS_JOB_IDLE;
    // Set with the cancelled state, for the steps the thread takes without the lock to stop early.
    std::atomic<bool> m_cancelled{false};
    IK9Connection* m_connection = nullptr;
    IK9Config* m_config = nullptr;
    // Guards option, callback, state and the file list, and is held through every notification.
    ACE_Recursive_Thread_Mutex m_lock;
    uint32_t m_total = 0;
    uint32_t m_downloaded = 0;
    std::string m_currentName;
    // The current file's partial download, open from its first chunk to its last: opening it
    // for every chunk cost more than writing the chunk. Used only under the lock.
    FILE* m_partial = nullptr;
    // The partial file this job made and has not yet put in place or deleted; "" when none.
    std::string m_partialPath;
    uint32_t m_largestPartial;
    uint32_t m_largestCompressedPartial;
    K9FtsCallbackInterface* m_callbackObject = nullptr;
    int m_jobId = -1;
    volatile LONG m_references = 0;
};

}  // namespace ferrix
