/*
 * Replaces the program's global new and delete. While a FreedMemoryWatch is alive, each allocation
 * gets its own whole pages in one reserved region, and freed blocks are made inaccessible instead
 * of reused. A later touch of a freed block faults; a vectored handler counts it, reopens the page
 * and resumes, so FreedUses reports uses of freed memory without a crash. Outside a watch, or once
 * the region is full, allocations go to malloc. Release routes by address, so blocks outlive the
 * watch that made them.
 */
#include "FreedMemoryWatch.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace corvanetest {
namespace {

const size_t kPage = 4096;
const size_t kHeader = 16;  // the block's size, in front of what the caller gets
#if defined(_WIN64)
const size_t kRegionSize = 512u << 20;
#else
const size_t kRegionSize = 192u << 20;
#endif

std::atomic<bool> g_watching{false};
std::atomic<int> g_freedUses{0};
std::atomic<size_t> g_used{0};
BYTE* g_region = nullptr;  // reserved once, for the life of the program
PVOID g_handler = nullptr;

bool InRegion(const void* address) {
    const BYTE* at = static_cast<const BYTE*>(address);
    return g_region && at >= g_region && at < g_region + kRegionSize;
}

// Rounds the size plus the header up to whole pages: 10 bytes need 26, so one 4096-byte page; 4081
// bytes need 4097, so two pages.
size_t PagesFor(size_t size) { return (size + kHeader + kPage - 1) / kPage * kPage; }

// A use of a freed block: counted, and its page made usable again so that the program goes on.
LONG CALLBACK OnAccessViolation(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    void* address = reinterpret_cast<void*>(record->ExceptionInformation[1]);
    if (!InRegion(address)) return EXCEPTION_CONTINUE_SEARCH;
    // Rounds the faulting address down to its page and reopens only that page, so a different
    // freed page touched later faults and counts again.
    BYTE* page = g_region + (static_cast<BYTE*>(address) - g_region) / kPage * kPage;
    DWORD previous = 0;
    if (!VirtualProtect(page, kPage, PAGE_READWRITE, &previous)) return EXCEPTION_CONTINUE_SEARCH;
    ++g_freedUses;
    return EXCEPTION_CONTINUE_EXECUTION;
}

void* Watched(size_t size) {
    const size_t bytes = PagesFor(size);
    // Region space is handed out by bumping an offset and is never reclaimed, so each block gets
    // fresh pages.
    const size_t offset = g_used.fetch_add(bytes);
    if (offset + bytes > kRegionSize) return nullptr;
    BYTE* block = static_cast<BYTE*>(VirtualAlloc(g_region + offset, bytes, MEM_COMMIT, PAGE_READWRITE));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    return block + kHeader;
}

void* Allocate(size_t size) {
    if (g_watching)
        if (void* block = Watched(size)) return block;
    // malloc(0) may return null, which new would turn into bad_alloc, so a zero-size request asks
    // for one byte.
    return std::malloc(size ? size : 1);
}

void Release(void* block) {
    if (!block) return;
    if (!InRegion(block)) {
        std::free(block);
        return;
    }
    // Kept, never handed out again; while watched, unreadable too.
    if (!g_watching) return;
    BYTE* start = static_cast<BYTE*>(block) - kHeader;
    const size_t size = *reinterpret_cast<size_t*>(start);
    DWORD previous = 0;
    VirtualProtect(start, PagesFor(size), PAGE_NOACCESS, &previous);
}

}  // namespace

FreedMemoryWatch::FreedMemoryWatch() {
    if (!g_region)
        g_region = static_cast<BYTE*>(VirtualAlloc(nullptr, kRegionSize, MEM_RESERVE, PAGE_NOACCESS));
    if (!g_region) return;
    g_freedUses = 0;
    // The 1 puts the handler first in the chain, so it sees the fault before other handlers.
    g_handler = AddVectoredExceptionHandler(1, &OnAccessViolation);
    g_watching = true;
}

FreedMemoryWatch::~FreedMemoryWatch() {
    g_watching = false;
    if (g_handler) RemoveVectoredExceptionHandler(g_handler);
    g_handler = nullptr;
}

bool FreedMemoryWatch::InForce() const { return g_watching && g_handler; }

int FreedMemoryWatch::FreedUses() const { return g_freedUses; }

}  // namespace corvanetest

// The test program's own allocation functions, so that the watch sees every new and delete of
// the program and of the configuration code linked into it.
void* operator new(size_t size) {
    void* block = corvanetest::Allocate(size);
    if (!block) throw std::bad_alloc();
    return block;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return corvanetest::Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return corvanetest::Allocate(size); }
void operator delete(void* block) noexcept { corvanetest::Release(block); }
void operator delete[](void* block) noexcept { corvanetest::Release(block); }
// Sized deletes ignore the size: the header holds it for watched blocks, and malloc tracks the
// rest.
void operator delete(void* block, size_t) noexcept { corvanetest::Release(block); }
void operator delete[](void* block, size_t) noexcept { corvanetest::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { corvanetest::Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { corvanetest::Release(block); }
