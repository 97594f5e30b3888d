/*
 * Writes the error log lines for files that are left as they are: unreadable files, saves that
 * failed, and damaged files moved aside or left in place. Callers use KeepDamagedFile's result to
 * decide whether they may save.
 */
#include "UnsavedFiles.h"

#include <string>

#include "LogClient.h"
#include "files/damaged_aside.h"
#include "files/safe_save.h"

void LogUnreadFile(const char* label, const char* path, unsigned long error) {
    LogLine(LOG_ERROR, __LINE__, label, "文件[%s]无法读取，错误码[%lu]，不覆盖保存。", path ? path : "", error);
}

const char* UnsavedFileState(unsigned long error) {
    // Only files::kErrorPartlyWritten means the file may be mixed; every other code reports the
    // original as unchanged.
    return error == files::kErrorPartlyWritten ? "文件可能新旧内容混杂" : "原文件保持不变";
}

void LogUnsavedFile(const char* label, const char* path, unsigned long error) {
    LogLine(LOG_ERROR, __LINE__, label, "文件[%s]保存失败，错误码[%lu]，%s。", path ? path : "", error,
            UnsavedFileState(error));
}

bool KeepDamagedFile(const char* label, const char* path) {
    std::string keptAs;
    unsigned long error = 0;
    // keptAs is filled in only on success and is then printed; on failure the line gives the error
    // code instead.
    if (files::KeepDamagedFileAside(path, keptAs, &error)) {
        LogLine(LOG_ERROR, __LINE__, label, "文件[%s]已损坏，原文件保留为[%s]。", path, keptAs.c_str());
        return true;
    }
    LogLine(LOG_ERROR, __LINE__, label, "文件[%s]已损坏且无法另行保留，错误码[%lu]，不覆盖保存。", path ? path : "", error);
    return false;
}
