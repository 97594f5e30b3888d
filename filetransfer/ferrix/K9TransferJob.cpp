// The job's interface operations and its life; the download itself is in job_download.cpp.
#include "K9TransferJob.h"

#include <new>

#include <ace/Guard_T.h>

#include <files/decoded_size.h>

#include "FtsOptionEx.h"
#include "library_state.h"

namespace ferrix {

// Both partial limits start at their largest. SetPartialLimits may lower them before Start, and
// WriteChunk uses the compressed limit only when it is the lower of the two.
K9TransferJob::K9TransferJob(IFtsOption* option, const K9SdkEntries& sdk)
    : m_sdk(sdk),
      m_pOption(option),
      m_largestPartial(kLargestChunkOffset),
      m_largestCompressedPartial(files::kLargestCompressedFile) {}

// The destructor is private, so only Release reaches it, when the count falls to zero; Clear then
// gives back what Connect made.
K9TransferJob::~K9TransferJob() { Clear(); }

// The option and callback are only forgotten, never released. A second call finds every pointer
// null and only empties the list again.
void K9TransferJob::Clear() {
    WriteLog(FTS_LOG_INFO, "JOBID=%d, 调用K9TranfserJob的Clear接口，用于释放内部资源\n", m_jobId);
    m_files.clear();
    // The connection goes first: it makes no callback once released.
    if (m_connection) {
        m_connection->Close();
        m_connection->Release();
        m_connection = nullptr;
    }
    delete m_callbackObject;
    m_callbackObject = nullptr;
    if (m_config) m_config->Release();
    m_config = nullptr;
    m_pOption = nullptr;
    m_callback = nullptr;
}

// The count starts at 0, since the constructor takes none; Start adds one for the thread.
long K9TransferJob::AddRef() { return InterlockedIncrement(&m_references); }

// Whichever holder gives back the last reference deletes the job, whether that is the caller or
// close at the thread's end. Nothing may touch the job after its own last Release.
long K9TransferJob::Release() {
    WriteLog(FTS_LOG_INFO, "JOBID=%d, 调用Release函数\n", m_jobId);
    LONG left = InterlockedDecrement(&m_references);
    if (left == 0) {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, 调用析构函数,释放资源\n", m_jobId);
        delete this;
    }
    return left;
}

// Held under the lock because the thread reads the list. Each size adds to m_total, which Notify
// reports with every progress note and compares with the bytes received at the end.
int K9TransferJob::AddFile(const FtsFileInfo& file) {
    ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, 0);
    try {
        m_files.push_back(file);
    } catch (...) {
        return 0;
    }
    m_total += static_cast<uint32_t>(file.Size);
    WriteLog(FTS_LOG_INFO,
             "AddFile: LocalName=%s, LocalPath=%s, ServerName=%s, ServerPath=%s, CRC=%d, Size=%d, IsCompress=%d\n",
             file.LocalName.c_str(), file.LocalPath.c_str(), file.ServerName.c_str(), file.ServerPath.c_str(),
             file.CRC, file.Size, file.IsCompress ? 1 : 0);
    return 0;
}

// The thread reads the callback only in Tell, under this same lock. Cancel clears it again.
int K9TransferJob::SetCallBack(IFtsCallBack* callback) {
    ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, 0);
    m_callback = callback;
    return 0;
}

int K9TransferJob::SetOption(IFtsOption* option) {
    ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, 0);
    m_pOption = option;
    return 0;
}

int K9TransferJob::GetJobId() { return m_jobId; }

void K9TransferJob::SetJobId(int id) { m_jobId = id; }

// The general limit is capped so that every offset stays nameable by a request; for example,
// 0xffffffff becomes 0x7fffffff. The compressed limit is kept as given.
void K9TransferJob::SetPartialLimits(uint32_t anyFile, uint32_t compressedFile) {
    ACE_GUARD(ACE_Recursive_Thread_Mutex, hold, m_lock);
    m_largestPartial = anyFile < kLargestChunkOffset ? anyFile : kLargestChunkOffset;
    m_largestCompressedPartial = compressedFile;
}

// If the lock cannot be taken, the state is read without it.
int K9TransferJob::State() {
    ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, m_state);
    return m_state;
}

// Returns -1 without an option, with no file, or outside the idle state. Only an idle job with
// files spawns its one detached thread, which runs svc.
int K9TransferJob::Start() {
    ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, -1);
    if (!m_pOption) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, m_pOption == NULL\n", m_jobId);
        return -1;
    }
    if (m_files.empty()) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 需下载的文件个数为0， 任务不应该被启动，返回-1\n", m_jobId);
        return -1;
    }
    WriteLog(FTS_LOG_INFO, "JOBID=%d,当前下载任务个数为 : %d\n", m_jobId, static_cast<int>(m_files.size()));
    if (m_state != FTS_JOB_IDLE) {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, 当前下载状态为:%d,不应该再次调用该接口\n", m_jobId, m_state);
        return -1;
    }
    // The thread's reference is taken before the thread exists, so it can never be given back
    // first; a thread that does not start never had it.
    InterlockedIncrement(&m_references);
    // The thread's end arrives through close, which gives back the reference taken just above.
    int started = activate(THR_NEW_LWP | THR_DETACHED, 1, 0, 0);
    if (started != 0) {
        InterlockedDecrement(&m_references);
        WriteLog(FTS_LOG_ERROR, "JOBID=%d,启动文件下载线程失败\n", m_jobId);
        return started;
    }
    WriteLog(FTS_LOG_INFO, "JOBID=%d, 文件下载任务启动\n", m_jobId);
    // The state is set while the lock is still held, so no locked step of the new thread sees the
    // job as idle.
    m_state = FTS_JOB_RUNNING;
    return 0;
}

// Clearing the callback means no note reaches the caller after Cancel returns. The thread sees the
// state at its next locked check and sees the flag in the steps it takes without the lock.
int K9TransferJob::Cancel() {
    ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, 0);
    WriteLog(FTS_LOG_INFO, "JOBID=%d, 任务被取消\n", m_jobId);
    m_callback = nullptr;
    m_state = FTS_JOB_CANCELLED;
    m_cancelled = true;
    // Done here, not when the thread notices: a new job for the same file may have made its own
    // partial file by then.
    DiscardPartialFile();
    return 0;
}

// ACE calls this once svc has returned; the Release here may be the one that deletes the job.
int K9TransferJob::close(u_long) {
    Release();
    return 0;
}

// The option's values are copied under the lock, and the configuration and connection are then
// built without it. Each object is stored in a member before any later step can fail, so Clear
// releases it whichever step returns null.
IK9Connection* K9TransferJob::Connect() {
    FtsOptionValues option;
    {
        ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, nullptr);
        // Options come from this library's NewFtsOption; any other object gives no servers.
        if (FtsOptionEx* own = dynamic_cast<FtsOptionEx*>(m_pOption)) option = own->Values();
    }
    IK9Config* config = m_sdk.newConfig();
    if (!config) return nullptr;
    config->AddRef();
    m_config = config;
    // Proxy settings are written only when the option names a proxy type.
    if (!option.proxyType.empty()) {
        config->SetString("proxy", "proxy_type", option.proxyType.c_str());
        config->SetString("proxy", "ip", option.proxyAddress.c_str());
        config->SetInt("proxy", "port", option.proxyPort);
        config->SetString("proxy", "user_name", option.proxyUser.c_str());
        config->SetString("proxy", "password", option.proxyPassword.c_str());
    }
    config->SetString("k9sdk", "servers", option.serverList.c_str());
    WriteLog(FTS_LOG_INFO, "JOBID=%d,链接的服务器地址:%s\n", m_jobId, option.serverList.c_str());
    // Only the servers and proxy come from the option; the login name, buffer sizes, queue size
    // and safe level are the same for every job.
    config->SetString("k9sdk", "login_name", "");
    config->SetInt("k9sdk", "init_recv_buf_size", 512);
    config->SetInt("k9sdk", "init_send_buf_size", 512);
    config->SetInt("k9sdk", "send_queue_size", 1000);
    config->SetString("safe", "safe_level", "none");

    IK9Connection* connection = m_sdk.newConnection(config);
    if (!connection) return nullptr;
    connection->AddRef();
    m_connection = connection;
    m_callbackObject = new (std::nothrow) K9FtsCallbackInterface(m_jobId);
    if (!m_callbackObject) return nullptr;
    connection->CreateForReceive(m_callbackObject);
    // Waits up to kConnectTimeoutMs (10000 ms). On failure the connection stays in m_connection,
    // for Clear to close.
    int connected = connection->Connect(kConnectTimeoutMs);
    if (connected != 0) {
        WriteLog(FTS_LOG_INFO, "JOBID=%d,K9sdk Connect函数调用失败, 返回: %d, %s\n", m_jobId, connected,
                 connection->GetErrorText(connected));
        return nullptr;
    }
    return connection;
}

}  // namespace ferrix
