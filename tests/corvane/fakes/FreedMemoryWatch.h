// Reads of freed memory made visible: while a FreedMemoryWatch lives, every block this program
// allocates with new gets pages of its own, and a block given back with delete is kept with its
// pages made unreadable. A later read of it is counted and then let through, so a test sees a
// use of freed records even where the heap would have left their bytes in place.
#pragma once

namespace corvanetest {

class FreedMemoryWatch {
public:
    FreedMemoryWatch();
    // Blocks given back while the watch lived stay unusable (they are never handed out again).
    ~FreedMemoryWatch();
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

    // FALSE when the pages could not be reserved (nothing is then watched).
    bool InForce() const;
    // Reads and writes of freed blocks so far.
    int FreedUses() const;
};

}  // namespace corvanetest
