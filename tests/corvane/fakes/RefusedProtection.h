// The system's data protection refusing to protect, as it does for a profile without a key: while
// a RefusedProtection lives, CryptProtectData of this process answers FALSE at once.
#pragma once

#include <windows.h>

namespace corvanetest {

class RefusedProtection {
public:
    RefusedProtection();
    // Puts the entry point back as it was.
    ~RefusedProtection();
    RefusedProtection(const RefusedProtection&) = delete;
    RefusedProtection& operator=(const RefusedProtection&) = delete;

    // FALSE when the entry point could not be found or changed (the refusal is then not in force).
    bool InForce() const { return m_entry != nullptr; }

private:
    BYTE* m_entry;
    BYTE m_saved[8];
};

}  // namespace corvanetest
