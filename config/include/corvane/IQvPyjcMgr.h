// Pinyin initials of Chinese text, the letter codes by which securities are typed
// (IQVInterfaceMng::GetPyjcMgr), from Setting\pyjc.ini. Slot order fixed.
#pragma once

#include "fw/Collections.h"

class IQvPyjcMgr {
public:
    // 0: up to 4 initials at out[0..3], and when a character visited has several readings the
    // alternative code at out[4..7]. length's low 16 bits bound the bytes of text read; its high
    // 16 bits, when positive, give out's size (else out holds 16 bytes). Nothing is written past
    // out's size.
    virtual void GetInitials(const char* text, char* out, int length) = 0;
    // 1: the initials of the character at *cursor, one letter each (a new array for slot 2);
    // advances *cursor and *consumed by the character's bytes.
    virtual CStringArray* GetCharInitials(const char** cursor, int* consumed) = 0;
    virtual void ReleaseInitials(CStringArray* array) = 0;  // 2: NULL ignored

protected:
    ~IQvPyjcMgr() {}
};
