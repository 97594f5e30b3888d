/*
 * Commits whole pages plus one more, set to no access and then confirmed by query. Place copies a
 * pack so that it ends exactly at that page.
 */
#include "fenced_buffer.h"

#include <windows.h>

#include <string.h>

namespace packtest {

FencedBuffer::FencedBuffer(size_t capacity) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    size_t page = system.dwPageSize;
    // Rounds up to whole pages. With a capacity of 5000 and a page of 4096, usable is 8192 and
    // 12288 bytes are committed.
    size_t usable = (capacity + page - 1) / page * page;
    base_ = static_cast<char*>(
        VirtualAlloc(nullptr, usable + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!base_) return;
    DWORD previous;
    if (!VirtualProtect(base_ + usable, page, PAGE_NOACCESS, &previous)) return;
    MEMORY_BASIC_INFORMATION fence;
    if (!VirtualQuery(base_ + usable, &fence, sizeof fence) || fence.Protect != PAGE_NOACCESS) return;
    fence_ = base_ + usable;
}

FencedBuffer::~FencedBuffer() {
    if (base_) VirtualFree(base_, 0, MEM_RELEASE);
}

char* FencedBuffer::Place(const std::string& bytes) {
    // This requires Ready and bytes no longer than the usable size.
    char* start = fence_ - bytes.size();
    memcpy(start, bytes.data(), bytes.size());
    return start;
}

}  // namespace packtest
