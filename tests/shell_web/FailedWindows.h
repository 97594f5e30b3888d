// Window creation that fails on purpose, and a watch on deletes: together they show whether an
// object that deletes itself when its window goes is deleted a second time by its creator.
#pragma once

#include <windows.h>

#include <string>

namespace webtest {

// While it lives, windows of this thread created with the child id (or, for top-level windows,
// the class name) given refuse to be made: they answer FALSE to WM_NCCREATE, so the creation
// fails after the window existed, as it does when the system runs out of resources.
class WindowRefusal {
public:
    explicit WindowRefusal(UINT childId);
    explicit WindowRefusal(const char* className);
    ~WindowRefusal();
    WindowRefusal(const WindowRefusal&) = delete;
    WindowRefusal& operator=(const WindowRefusal&) = delete;

    int Refused() const;   // windows refused so far

private:
    HHOOK m_hook;
};

// While it lives, memory given back with delete is kept (not reused) and a second delete of the
// same block is counted instead of being carried out: directly, or, for an object whose second
// delete goes through its virtual destructor, through the trap its kept block is given.
class DeleteWatch {
public:
    DeleteWatch();
    ~DeleteWatch();
    DeleteWatch(const DeleteWatch&) = delete;
    DeleteWatch& operator=(const DeleteWatch&) = delete;

    int DoubleDeletes() const;
};

}  // namespace webtest
