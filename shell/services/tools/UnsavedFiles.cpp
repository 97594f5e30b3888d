#include "UnsavedFiles.h"

#include "LogClient.h"

void LogUnreadFile(const char* label, const char* path, unsigned long error) {
    LogLine(LOG_ERROR, __LINE__, label, "文件[%s]无法读取，错误码[%lu]，不覆盖保存。", path ? path : "", error);
}

void LogUnsavedFile(const char* label, const char* path, unsigned long error) {
    LogLine(LOG_ERROR, __LINE__, label, "文件[%s]保存失败，错误码[%lu]，原文件保持不变。", path ? path : "", error);
}
