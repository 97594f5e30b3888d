/*
 * Makes window creation fail on purpose and counts second deletes of the same memory, for tests of
 * objects that delete themselves when their window goes. WindowRefusal puts a CBT hook on the
 * calling thread; when a window matching its child id or class name is about to be made, the hook
 * subclasses it with RefusingProc, which answers FALSE to WM_NCCREATE and so makes the creation
 * fail. DeleteWatch works through the program-wide operator new and delete defined at the end:
 * while it lives, Release keeps every deleted block in a set instead of freeing it, and counts a
 * block deleted twice. Both classes keep their settings in globals, so each constructor overwrites
 * what an earlier one set.
 */
#include "FailedWindows.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>

namespace webtest {
namespace {

// ---------------------------------------------------------------- refused windows

const char kPreviousProc[] = "webtest.RefusedWindowProc";

// Child id to refuse; 0 means no child window is refused, since Matches tests it before comparing.
UINT g_refusedId = 0;
// Class name to refuse for windows without WS_CHILD; empty means none is refused.
std::string g_refusedClass;
// Number of WM_NCCREATE messages refused, reset by each WindowRefusal constructor.
int g_refused = 0;

// The saved procedure is read before anything else, so it is still known for the WM_NCDESTROY that
// removes it; every message but WM_NCCREATE goes on to it, or to DefWindowProcA when none was
// saved.
LRESULT CALLBACK RefusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = reinterpret_cast<WNDPROC>(::GetPropA(window, kPreviousProc));
    // FALSE here makes CreateWindowEx fail; the saved procedure never sees this message.
    if (message == WM_NCCREATE) {
        ++g_refused;
        return FALSE;
    }
    if (message == WM_NCDESTROY) ::RemovePropA(window, kPreviousProc);
    return previous ? ::CallWindowProcA(previous, window, message, wParam, lParam)
                    : ::DefWindowProcA(window, message, wParam, lParam);
}

// A child window is matched by its control id, which CREATESTRUCT carries in hMenu; any other
// window is matched by class name, without regard to case. A zero id or an empty class name never
// matches.
bool Matches(HWND window, const CREATESTRUCTA* create) {
    if (create->style & WS_CHILD)
        return g_refusedId && reinterpret_cast<UINT_PTR>(create->hMenu) == g_refusedId;
    // Names longer than the buffer come back cut short and so never match.
    char name[128] = {};
    ::GetClassNameA(window, name, sizeof name);
    return !g_refusedClass.empty() && lstrcmpiA(name, g_refusedClass.c_str()) == 0;
}

// The system calls this hook before it sends WM_NCCREATE, so the subclassing done here is in place
// when that message arrives.
LRESULT CALLBACK RefusalHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wParam);
        const CBT_CREATEWNDA* created = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
        if (Matches(window, created->lpcs)) {
            // The framework has put its procedure in already: ours goes in front of it.
            LONG_PTR previous = ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefusingProc));
            ::SetPropA(window, kPreviousProc, reinterpret_cast<HANDLE>(previous));
        }
    }
    // The hook never cancels the creation itself; the refusal comes later through WM_NCCREATE.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// ---------------------------------------------------------------- watched deletes

std::atomic<bool> g_watching{false};
// Counts second deletes, whether Release finds the block already kept or a virtual call lands in
// the trap.
std::atomic<int> g_doubleDeletes{0};

// A kept block's first word is made to point here: a second delete through a virtual destructor
// (whose class may live in another module, with its own delete) lands in the trap and is counted.
void TrapVirtualCall() { ++g_doubleDeletes; }
// Serves as the vtable of every kept block; the DeleteWatch constructor fills each of its 64 slots
// with TrapVirtualCall.
void (*g_trapTable[64])() = {};

// Built in malloc'd memory and never destroyed, so making it does not go through the operator new
// below and it stays usable for deletes made during static destruction.
std::mutex& WatchLock() {
    static std::mutex* lock = new (std::malloc(sizeof(std::mutex))) std::mutex;
    return *lock;
}

// Lets the set of kept blocks get its nodes from malloc, so inserting from inside Release never
// calls operator new or delete and re-enters Release under the held lock.
template <class T>
struct MallocAllocator {
    typedef T value_type;
    MallocAllocator() = default;
    template <class U>
    MallocAllocator(const MallocAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(std::malloc(n * sizeof(T))); }
    void deallocate(T* p, size_t) { std::free(p); }
    template <class U>
    bool operator==(const MallocAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const MallocAllocator<U>&) const { return false; }
};

typedef std::set<void*, std::less<void*>, MallocAllocator<void*>> BlockSet;

// Built and kept for the same reasons as WatchLock.
BlockSet& KeptBlocks() {
    static BlockSet* blocks = new (std::malloc(sizeof(BlockSet))) BlockSet;
    return *blocks;
}

// A size of 0 becomes 1, so each new returns its own non-null block; a failed malloc throws, as
// operator new must.
void* Allocate(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

// While watching, the first delete of a block keeps it and a second one only counts; otherwise the
// block is freed at once.
void Release(void* block) {
    if (!block) return;
    if (g_watching) {
        std::lock_guard<std::mutex> hold(WatchLock());
        if (!KeptBlocks().insert(block).second) {
            ++g_doubleDeletes;
            return;
        }
        *static_cast<void**>(block) = static_cast<void*>(g_trapTable);
        return;
    }
    std::free(block);
}

}  // namespace

// The hook covers only windows made by the calling thread.
WindowRefusal::WindowRefusal(UINT childId) {
    g_refusedId = childId;
    g_refused = 0;
    m_hook = ::SetWindowsHookExA(WH_CBT, &RefusalHook, nullptr, ::GetCurrentThreadId());
}

WindowRefusal::WindowRefusal(const char* className) {
    g_refusedClass = className;
    g_refused = 0;
    m_hook = ::SetWindowsHookExA(WH_CBT, &RefusalHook, nullptr, ::GetCurrentThreadId());
}

// Both filters are cleared after unhooking, so a later WindowRefusal starts with no stale id or
// class name.
WindowRefusal::~WindowRefusal() {
    if (m_hook) ::UnhookWindowsHookEx(m_hook);
    g_refusedId = 0;
    g_refusedClass.clear();
}

int WindowRefusal::Refused() const { return g_refused; }

// The trap table is filled before watching starts, so no kept block ever points to an empty slot.
DeleteWatch::DeleteWatch() {
    for (auto& entry : g_trapTable) entry = &TrapVirtualCall;
    g_doubleDeletes = 0;
    g_watching = true;
}

// Watching stops first, so deletes from here on free at once; the kept set is taken out under the
// lock and its blocks are freed with std::free, which counts nothing.
DeleteWatch::~DeleteWatch() {
    g_watching = false;
    BlockSet kept;
    {
        std::lock_guard<std::mutex> hold(WatchLock());
        kept.swap(KeptBlocks());
    }
    for (void* block : kept) std::free(block);
}

int DeleteWatch::DoubleDeletes() const { return g_doubleDeletes; }

}  // namespace webtest

// The test program's own allocation functions, so that DeleteWatch sees every delete made in it.
void* operator new(size_t size) { return webtest::Allocate(size); }
void* operator new[](size_t size) { return webtest::Allocate(size); }
// The nothrow forms return null on failure instead of throwing, and are not routed through
// Allocate.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    void* block = std::malloc(size ? size : 1);
    return block;
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    void* block = std::malloc(size ? size : 1);
    return block;
}
// Every delete form, sized or nothrow, ends in Release; the size is ignored.
void operator delete(void* block) noexcept { webtest::Release(block); }
void operator delete[](void* block) noexcept { webtest::Release(block); }
void operator delete(void* block, size_t) noexcept { webtest::Release(block); }
void operator delete[](void* block, size_t) noexcept { webtest::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { webtest::Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { webtest::Release(block); }
