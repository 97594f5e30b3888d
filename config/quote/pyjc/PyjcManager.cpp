/*
 * Loads the pinyin initials table from an INI file and answers which initial letters a character
 * of one or two ANSI bytes has. Characters with several readings come from the MULTI section,
 * keyed by decimal UTF-16 code units. Ranges of code points come from the numbered sections
 * between HEAD START and FINAL. InitialsOf tries the several-reading map first, then digits and
 * ASCII letters, then the ranges in file order.
 */
#include "PyjcManager.h"

#include <windows.h>

#include <cstdlib>

#include "shell/common/IniFunctions.h"
#include "shell/common/TextFunctions.h"

namespace {

// A table naming more sections than any character set has ranges is not followed to its end.
const long long kMostRangeSections = 100000;

// An empty result comes back when the code unit has no exact ANSI form, i.e. when the conversion
// had to use a default character.
CString AnsiOfCodeUnit(WCHAR unit) {
    char text[8] = {};
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(CP_THREAD_ACP, 0, &unit, 1, text, sizeof text, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return CString();
    return CString(text, length);
}

}  // namespace

CPyjcManager::~CPyjcManager() {
    POSITION at = m_ranges.GetHeadPosition();
    while (at) delete static_cast<PyjcTable*>(m_ranges.GetNext(at));
    m_ranges.RemoveAll();
}

void CPyjcManager::Load(const CString& path) {
    CStringArray keys;
    if (GetIniKeyNames("MULTI", &keys, path)) {
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            const CString value = GetIniString("MULTI", keys[i], "", path);
            // A key such as "65" is read as code unit 65 and stored under its ANSI text.
            m_multi.SetAt(AnsiOfCodeUnit(static_cast<WCHAR>(atoi(keys[i]))), value);
        }
    }
    // The 26 two-byte characters with lead byte 0xA3 and second bytes 0xC1 through 0xDA map to "A"
    // through "Z" in order; these and the MULTI entries are added before the existence check.
    for (int i = 0; i < 26; ++i) {
        const char fullWidth[] = {static_cast<char>(0xA3), static_cast<char>(0xC1 + i), 0};
        m_multi.SetAt(fullWidth, CString(static_cast<char>('A' + i)));
    }
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return;

    int start = static_cast<int>(GetIniInt("HEAD", "START", -1, path));
    int final = static_cast<int>(GetIniInt("HEAD", "FINAL", -1, path));
    // A missing START or FINAL reads as 0, so a file without HEAD reads section "0" only.
    if (start == -1) start = 0;
    if (final == -1) final = 0;
    // n is 64-bit so that ++n cannot overflow when FINAL is the largest int; START 3 and FINAL 5
    // read sections "3", "4" and "5", and a RANGE with fewer than two parts skips its section.
    for (long long n = start; n <= final && n - start < kMostRangeSections; ++n) {
        CString section;
        section.Format("%lld", n);
        CStringArray bounds;
        if (SplitString(GetIniString(section, "RANGE", "", path), ",", &bounds) < 2) continue;
        PyjcTable* range = new PyjcTable;
        range->first = atoi(bounds[0]);
        range->last = atoi(bounds[1]);
        range->table = GetIniString(section, "TABLE", "", path);
        m_ranges.AddTail(range);
    }
}

BOOL CPyjcManager::InitialsOf(const CString& character, CString& initials) const {
    // The several-reading map is consulted first, so it overrides the digit, letter and range
    // rules.
    if (m_multi.Lookup(character, initials)) return TRUE;
    WCHAR unit = 0;
    // Only the first UTF-16 code unit of the character is examined.
    if (MultiByteToWideChar(CP_THREAD_ACP, 0, character, character.GetLength(), &unit, 1) < 1) return FALSE;
    if (unit >= L'0' && unit <= L'9') {
        initials = CString(static_cast<char>(unit));
        return TRUE;
    }
    if ((unit >= L'A' && unit <= L'Z') || (unit >= L'a' && unit <= L'z')) {
        initials = CString(static_cast<char>(unit >= L'a' ? unit - L'a' + L'A' : unit));
        return TRUE;
    }
    POSITION at = m_ranges.GetHeadPosition();
    while (at) {
        const PyjcTable* range = static_cast<const PyjcTable*>(m_ranges.GetNext(at));
        // first is inclusive and last exclusive; the first matching range in file order decides,
        // and a table too short for the index ends the search with FALSE rather than trying later
        // ranges. With first 100 and table "ABCDEFGHIJ", code unit 103 gives index 3 and "D".
        if (unit < range->first || unit >= range->last) continue;
        const int index = unit - range->first;
        if (index >= range->table.GetLength()) return FALSE;
        initials = CString(range->table[index]);
        return TRUE;
    }
    return FALSE;
}
