// The job's thread: the chunk protocol of function 65023 and the writing of each chunk.
// ACE brings in winsock2.h, which must come before windows.h.
#include <winsock2.h>
#include <windows.h>

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <new>

#include <ace/Guard_T.h>

#include <files/held_file.h>

#include "K9TransferJob.h"
#include "finished_file.h"
#include "library_state.h"
#include "name_clashes.h"
#include "save_leftovers.h"

namespace ferrix {

namespace {

// Where the chunk bytes of an answer stand: the first column named "vc_data", as a name is read;
// -1 when the answer has none.
int DataColumn(IK9UnPacker* answer) {
    if (!answer) return -1;
    for (int column = 0; column < answer->GetColCount(); ++column) {
        const char* name = answer->GetColName(column);
        if (name && strcmp(name, "vc_data") == 0) return column;
    }
    return -1;
}

// The chunk bytes of a raw data column and their count; null when the column holds no bytes. Only
// raw bytes are a chunk: any other type reads as no bytes at all, which would pass for an empty
// last piece and finish the file short.
const void* ChunkData(IK9UnPacker* answer, int column, int* length) {
    *length = 0;
    if (answer->GetColType(column) != 'R') return nullptr;
    const void* data = answer->GetRawByIndex(column, length);
    if (*length < 0) return nullptr;
    return data;
}

// The text of the last error row, or the stand-in text when no row has one.
std::string ErrorTextOfRows(IK9UnPacker* rows) {
    std::string text = "没有返回错误信息";
    if (!rows) return text;
    for (; !rows->IsEOF(); rows->Next()) {
        const char* info = rows->GetStr("error_info");
        if (info && *info) text = info;
    }
    return text;
}

// Says in the log which files stand in each other's way.
void LogNameClash(int jobId, const std::vector<FtsFileInfo>& files, const NameClash& clash) {
    LocalFilePaths other;
    MakeLocalFilePaths(files[clash.other], &other);
    const FtsFileInfo& file = files[clash.file];
    if (clash.kind == NameClash::kSharedFinishedFile) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 两个来源不同的文件都要下载为%s: %s%s 与 %s%s，拒绝下载\n", jobId,
                 clash.path.c_str(), files[clash.other].ServerPath.c_str(), files[clash.other].ServerName.c_str(),
                 file.ServerPath.c_str(), file.ServerName.c_str());
    } else if (clash.kind == NameClash::kWorkFileIsFinishedFile) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 文件%s的临时文件%s就是%s的完成文件%s，拒绝下载\n", jobId,
                 file.LocalName.c_str(), clash.path.c_str(), clash.other == clash.file ? "它自己" : "另一个文件",
                 other.finished.c_str());
    } else {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 文件%s的%s形如%s保存时的临时文件，可能被当作残留删除，拒绝下载\n", jobId,
                 file.LocalName.c_str(), clash.path.c_str(), other.finished.c_str());
    }
}

}  // namespace

int K9TransferJob::svc() {
    int result = 0;
    // Nothing thrown on this thread may end the host process: memory short for a large file ends
    // the job as any failure does.
    try {
        result = Run();
    } catch (const std::bad_alloc&) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 内存不足，下载失败\n", m_jobId);
        ReportFailure(std::string());
    } catch (...) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 下载线程出现异常，下载失败\n", m_jobId);
        ReportFailure(std::string());
    }
    ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, result);
    DiscardPartialFile();
    return result;
}

bool K9TransferJob::ClosePartialFile() {
    if (!m_partial) return true;
    bool closed = fclose(m_partial) == 0;
    m_partial = nullptr;
    return closed;
}

void K9TransferJob::DiscardPartialFile() {
    ClosePartialFile();
    if (m_partialPath.empty()) return;
    if (!DeleteFileA(m_partialPath.c_str())) {
        const DWORD error = GetLastError();
        if (!files::IsNotFoundError(error))
            WriteLog(FTS_LOG_ERROR, "文件%s删除失败，错误号:%d", m_partialPath.c_str(), static_cast<int>(error));
    }
    m_partialPath.clear();
}

int K9TransferJob::Run() {
    IK9Connection* connection = Connect();
    if (!connection) {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, 获取连接失败\n", m_jobId);
        ReportFailure(std::string());
        return 0;
    }
    // Refused before the first request deletes a partial file that is also a finished one.
    NameClash clash;
    if (!FindNameClash(m_files, m_cancelled, &clash)) {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, 当前下载任务已经被中止\n", m_jobId);
        return 0;
    }
    if (clash.kind != NameClash::kNone) {
        LogNameClash(m_jobId, m_files, clash);
        ReportFailure(std::string());
        return 0;
    }
    // None of the job's files has the shape of these leftovers, checked just now.
    RemoveSaveLeftovers(m_jobId, m_files, m_cancelled);
    for (;;) {
        const FtsFileInfo& file = m_files[m_currentFile];
        LocalFilePaths paths;
        // Names come from the server's lists: nothing is deleted or written outside the folder.
        if (!MakeLocalFilePaths(file, &paths)) {
            WriteLog(FTS_LOG_ERROR, "JOBID=%d, 文件路径非法，拒绝下载: LocalPath=%s, LocalName=%s, ServerName=%s\n",
                     m_jobId, file.LocalPath.c_str(), file.LocalName.c_str(), file.ServerName.c_str());
            ReportFailure(file.LocalName);
            return 0;
        }
        IK9Packer* packer = BuildChunkRequest(paths);
        if (!packer) {
            WriteLog(FTS_LOG_ERROR, "JOBID=%d,构造请求包错误\n", m_jobId);
            ReportFailure(std::string());
            return 0;
        }
        int sendHandle = connection->SendBiz(kChunkFunction, packer, 0, 0, 1);
        packer->FreeMem(packer->GetPackBuf());
        packer->Release();
        if (sendHandle < 0) {
            WriteLog(FTS_LOG_ERROR, "JOBID=%d, 发送文件分片请求失败，错误信息:%s,当前状态:%d\n", m_jobId,
                     connection->GetErrorText(sendHandle), State());
            ReportFailure(std::string());
            return 0;
        }
        if (ReceiveAnswer(connection, sendHandle) != 0) return 0;
    }
}

IK9Packer* K9TransferJob::BuildChunkRequest(const LocalFilePaths& paths) {
    const FtsFileInfo& file = m_files[m_currentFile];
    // A file is never resumed across jobs: a partial file left by an earlier one goes.
    if (m_currentOffset == 0) DeleteFileA(paths.temporary.c_str());
    IK9Packer* packer = m_sdk.newPacker(2);
    if (!packer) return nullptr;
    packer->AddRef();
    packer->BeginPack();
    packer->AddField("vc_svr_path", 'S', 255, 4);
    packer->AddField("vc_svr_file", 'S', 255, 4);
    packer->AddField("l_zip_chunk", 'S', 255, 4);
    packer->AddField("l_start_pos", 'S', 255, 4);
    packer->AddField("l_data_length", 'S', 255, 4);
    packer->AddStr(file.ServerPath.c_str());
    packer->AddStr(file.ServerName.c_str());
    packer->AddStr("0");
    packer->AddInt(static_cast<int>(m_currentOffset));
    packer->AddInt(kChunkLength);
    packer->EndPack();
    return packer;
}

int K9TransferJob::ReceiveAnswer(IK9Connection* connection, int sendHandle) {
    for (;;) {
        void* result = nullptr;
        int received = connection->ReceiveBiz(sendHandle, &result, kReceiveWaitMs, 0);
        if (received == K9_ERR_TIMEOUT) {
            ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, -1);
            if (m_state == FTS_JOB_CANCELLED) {
                WriteLog(FTS_LOG_INFO, "JOBID=%d, 当前下载任务已经被中止\n", m_jobId);
                return -1;
            }
            continue;
        }
        if (received < 0) {
            WriteLog(FTS_LOG_ERROR, "JOBID=%d, 接收失败,错误信息:%s\n", m_jobId, connection->GetErrorText(received));
            ReportFailure(std::string());
            return -1;
        }
        if (received == K9_RESULT_OK) {
            int written = Notify(static_cast<IK9UnPacker*>(result));
            return written <= -1 ? -1 : written;
        }
        if (received == K9_RESULT_BIZ_FAILURE) {
            std::string text = ErrorTextOfRows(static_cast<IK9UnPacker*>(result));
            WriteLog(FTS_LOG_ERROR, "JOBID=%d,收到了业务层应答，错误信息:%s\n", m_jobId, text.c_str());
            ReportFailure(std::string());
            return -1;
        }
        if (received == K9_RESULT_ERROR_TEXT) {
            const char* text = static_cast<const char*>(result);
            WriteLog(FTS_LOG_INFO, "JOBID=%d,收到了业务层应答，错误信息:%s\n", m_jobId, text ? text : "");
            ReportFailure(std::string());
            return -1;
        }
    }
}

int K9TransferJob::Notify(IK9UnPacker* answer) {
    ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, -1);
    if (m_state == FTS_JOB_CANCELLED) {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, 当前下载任务已经被中止\n", m_jobId);
        return -1;
    }
    int written = -1;
    try {
        written = WriteChunk(answer);
    } catch (const std::bad_alloc&) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 内存不足，文件%s下载失败\n", m_jobId, m_currentName.c_str());
    } catch (...) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 文件%s写入时出现异常，下载失败\n", m_jobId, m_currentName.c_str());
    }
    if (written < 0) {
        // Gone before anybody hears of the failure, who might start the file again at once.
        DiscardPartialFile();
        Tell(FTS_NOTIFY_FAILED, m_currentName, 0, 0);
        return written;
    }
    if (written == 0) {
        Tell(FTS_NOTIFY_PROGRESS, m_currentName, m_downloaded, m_total);
        return 0;
    }
    if (m_total != m_downloaded) {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, 出现一次文件传输所需字节数与实际字节数不同\n", m_jobId);
    }
    WriteLog(FTS_LOG_INFO, "JOBID=%d,完成下载，所需下载字节数:%u,实际下载字节数:%u\n", m_jobId,
             static_cast<unsigned>(m_total), static_cast<unsigned>(m_downloaded));
    Tell(FTS_NOTIFY_FINISHED, m_currentName, m_downloaded, m_downloaded);
    return 1;
}

int K9TransferJob::WriteChunk(IK9UnPacker* answer) {
    const FtsFileInfo& file = m_files[m_currentFile];
    m_currentName = file.LocalName;
    LocalFilePaths paths;
    if (!MakeLocalFilePaths(file, &paths)) return -1;

    const int column = DataColumn(answer);
    if (column < 0) {
        WriteLog(FTS_LOG_ERROR, "文件 %s下载内容字段值为null", paths.temporary.c_str());
        return -1;
    }
    int length = 0;
    const void* data = ChunkData(answer, column, &length);
    if (!data) {
        WriteLog(FTS_LOG_ERROR, "文件 %s下载内容字段不是字节类型,类型码:%d\n", paths.temporary.c_str(),
                 static_cast<int>(answer->GetColType(column)));
        return -1;
    }
    int start = answer->GetInt("l_start_pos");
    int lastPiece = answer->GetInt("l_last_piece");
    // A chunk that is not the last and brings nothing would be asked for again forever.
    if (length == 0 && lastPiece == 0) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 文件 %s 收到空的中间分片\n", m_jobId, paths.temporary.c_str());
        return -1;
    }

    // The next request could not name where the file goes on (its l_start_pos is an int), and no
    // compressed file is decoded from more than the decoders' bound: such a file is refused before
    // its partial file grows any further.
    const uint32_t largest = file.IsCompress && m_largestCompressedPartial < m_largestPartial ? m_largestCompressedPartial
                                                                                             : m_largestPartial;
    if (static_cast<unsigned long long>(m_currentOffset) + static_cast<unsigned>(length) > largest) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 文件 %s 超过%u字节上限(已收到%u字节,本分片%d字节)，拒绝下载\n", m_jobId,
                 paths.temporary.c_str(), static_cast<unsigned>(largest), m_currentOffset, length);
        return -1;
    }

    if (!m_partial) {
        std::string made = paths.temporary;
        m_partial = fopen(made.c_str(), "ab");
        // Only a file this job opened is ever deleted as its own.
        if (m_partial) m_partialPath.swap(made);
    }
    FILE* stream = m_partial;
    if (!stream) {
        WriteLog(FTS_LOG_INFO, "文件%s, fopen错误:%s", paths.temporary.c_str(), strerror(errno));
        return -1;
    }
    if (_fseeki64(stream, 0, SEEK_END) != 0) {
        WriteLog(FTS_LOG_INFO, "文件 %s, fseek返回错误：%s\n", paths.temporary.c_str(), strerror(errno));
        ClosePartialFile();
        return -1;
    }
    // The chunk belongs at the end of the partial file, which is also where it was asked for;
    // appending an answer for any other place would corrupt the file.
    long long end = _ftelli64(stream);
    if (start < 0 || static_cast<long long>(start) != end || static_cast<unsigned>(start) != m_currentOffset) {
        WriteLog(FTS_LOG_ERROR, "JOBID=%d, 文件 %s 分片位置错误: 应答位置%d, 文件长度%I64d, 请求位置%u\n", m_jobId,
                 paths.temporary.c_str(), start, end, m_currentOffset);
        ClosePartialFile();
        return -1;
    }
    bool written = length == 0 || fwrite(data, 1, static_cast<size_t>(length), stream) == static_cast<size_t>(length);
    // Each chunk reaches the file before it counts as downloaded; the last one closes it.
    if (fflush(stream) != 0) written = false;
    if (lastPiece != 0 && !ClosePartialFile()) written = false;
    if (!written) {
        ClosePartialFile();
        WriteLog(FTS_LOG_INFO, "文件 %s, fwrite返回错误：%s\n", paths.temporary.c_str(), strerror(errno));
        return -1;
    }
    m_currentOffset += static_cast<unsigned>(length);
    m_downloaded += static_cast<uint32_t>(length);

    if (lastPiece == 0) {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, 总下载字节数:%d, 已经下载字节数:%d\n", m_jobId, static_cast<int>(m_total),
                 static_cast<int>(m_downloaded));
        return 0;
    }
    ++m_currentFile;
    m_currentOffset = 0;
    const int placed = PutFileInPlace(m_jobId, file, paths);
    // Moved, decoded or, on failure, of no more use.
    DiscardPartialFile();
    if (placed < 0) return -1;
    if (m_currentFile < m_files.size()) return 0;
    WriteLog(FTS_LOG_INFO, "JOBID=%d, 下载完成\n", m_jobId);
    m_state = FTS_JOB_FINISHED;
    if (m_connection) m_connection->Close();
    return 1;
}

void K9TransferJob::ReportFailure(const std::string& fileName) {
    ACE_GUARD(ACE_Recursive_Thread_Mutex, hold, m_lock);
    if (m_state == FTS_JOB_CANCELLED) {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, 当前下载任务已经被中止\n", m_jobId);
        return;
    }
    DiscardPartialFile();
    Tell(FTS_NOTIFY_FAILED, fileName, 0, 0);
}

void K9TransferJob::Tell(int status, const std::string& fileName, uint32_t downloaded, uint32_t total) {
    if (!m_callback) return;
    try {
        FtsNotifyInfo info;
        info.FileName = fileName;
        info.DownloadedBytes = downloaded;
        info.TotalBytes = total;
        m_callback->OnNotify(status, &info);
    } catch (...) {
        // The callback is another module's code: nothing it throws goes further.
    }
}

}  // namespace ferrix
