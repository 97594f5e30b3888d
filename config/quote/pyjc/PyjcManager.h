// The pinyin tables of Setting\pyjc.ini: the initial of each character by ranges of code points,
// and the several initials of characters with more than one reading.
#pragma once

#include "fw/Collections.h"
#include "fw/String.h"

struct PyjcTable {
    int first;      // first UTF-16 code point, inclusive
    int last;       // end code point, exclusive
    CString table;  // the letter of code point first + i at index i
};

class CPyjcManager {
public:
    CPyjcManager() = default;
    ~CPyjcManager();
    CPyjcManager(const CPyjcManager&) = delete;
    CPyjcManager& operator=(const CPyjcManager&) = delete;

    // Reads the file (a missing file leaves the full-width capitals only).
    void Load(const CString& path);
    // The initials of one character (its ANSI text of one or two bytes); FALSE when none.
    BOOL InitialsOf(const CString& character, CString& initials) const;

private:
    CMapStringToString m_multi;  // character text -> its initials, one letter each
    CPtrList m_ranges;           // PyjcTable*, owned, in file order
};
