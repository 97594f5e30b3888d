#include "UnsavedFiles.h"

#include "LogClient.h"
#include "files/safe_save.h"

void LogUnreadFile(const char* label, const char* path, unsigned long error) {
    LogLine(LOG_ERROR, __LINE__, label, "文件[%s]无法读取，错误码[%lu]，不覆盖保存。", path ? path : "", error);
}

const char* UnsavedFileState(unsigned long error) {
    return error == files::kErrorPartlyWritten ? "文件可能新旧内容混杂" : "原文件保持不变";
}

void LogUnsavedFile(const char* label, const char* path, unsigned long error) {
    LogLine(LOG_ERROR, __LINE__, label, "文件[%s]保存失败，错误码[%lu]，%s。", path ? path : "", error,
            UnsavedFileState(error));
}
