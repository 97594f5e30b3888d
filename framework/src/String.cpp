// CString storage, editing and searching. Walks that look at characters step over whole
// double-byte characters, so a GBK trail byte that equals '\\' or a letter is never taken alone.
#include "fw/String.h"
#include "fw/Module.h"

#include <mbstring.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Every empty string points here: a zero header followed by the NUL. Never written.
struct EmptyBlock {
    int length;
    int capacity;
    char text[4];
};
// Zero length and capacity; IsShared recognises this block by its address, so Release never frees
// it and SetLength never writes it.
const EmptyBlock g_emptyBlock = {0, 0, {0, 0, 0, 0}};

char* EmptyText() { return const_cast<char*>(g_emptyBlock.text); }

struct LeadByteTable {
    bool lead[256];
    LeadByteTable() {
        // Built once on the first IsLeadByte call, from the ANSI code page in effect at that
        // moment.
        for (int i = 0; i < 256; ++i) lead[i] = IsDBCSLeadByte(static_cast<BYTE>(i)) != FALSE;
    }
};

bool IsLeadByte(char c) {
    static const LeadByteTable table;
    return table.lead[static_cast<unsigned char>(c)];
}

// Bytes of the character at p (2 for a lead byte with its trail still inside the string).
int CharSize(const char* p, const char* end) {
    // A lead byte that is the last byte is taken alone, so no walk steps past end: for "A\x81"
    // with end after two bytes, the byte at 1 has size 1.
    return (IsLeadByte(*p) && p + 1 < end) ? 2 : 1;
}

// A null text counts as empty.
int SafeLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// Space, tab, line feed, vertical tab, form feed and carriage return.
bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// True when the character [ch, ch+size) is one of the characters of the NUL-ended set.
bool InCharSet(const char* set, const char* ch, int size) {
    // A null set matches nothing, so SpanOf stops at once when including and runs to the end when
    // excluding.
    if (!set) return false;
    const char* end = set + std::strlen(set);
    for (const char* p = set; p < end;) {
        int n = CharSize(p, end);
        // Sizes must agree, so a single byte never matches half of a double-byte character in the
        // set.
        if (n == size && std::memcmp(p, ch, size) == 0) return true;
        p += n;
    }
    return false;
}

// Length of the leading run of characters that are (or are not) in the set.
int SpanOf(const char* text, int length, const char* set, bool including) {
    const char* end = text + length;
    const char* p = text;
    while (p < end) {
        int n = CharSize(p, end);
        // Stops at the first character whose membership differs; the result is a byte count that
        // always ends on a character boundary.
        if (InCharSet(set, p, n) != including) break;
        p += n;
    }
    return static_cast<int>(p - text);
}

int ClampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

// ---------------------------------------------------------------- storage

CString::CString() noexcept : m_pszData(EmptyText()) {}

CString::CString(const CString& other) : m_pszData(EmptyText()) {
    // The copy gets a buffer of its own; the static empty block is the only storage two strings
    // ever share.
    Assign(other.m_pszData, other.GetLength());
}

CString::CString(CString&& other) noexcept : m_pszData(other.m_pszData) {
    // Steals the buffer and leaves the source empty, with no allocation on either side.
    other.m_pszData = EmptyText();
}

CString::CString(const char* text) : m_pszData(EmptyText()) { Assign(text, SafeLength(text)); }

CString::CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}

CString::CString(const char* text, int length) : m_pszData(EmptyText()) {
    // Copies exactly length bytes, embedded NULs included; a null text or a length of 0 or less
    // leaves the string empty.
    if (text && length > 0) Assign(text, length);
}

CString::CString(char ch, int repeat) : m_pszData(EmptyText()) {
    if (repeat > 0) {
        Reserve(repeat, false);
        std::memset(m_pszData, ch, repeat);
        SetLength(repeat);
    }
}

CString::CString(const wchar_t* text) : m_pszData(EmptyText()) { *this = text; }

CString::~CString() { Release(); }

bool CString::IsShared() const { return m_pszData == EmptyText(); }

void CString::Release() {
    // Frees the block Reserve allocated, header included, then points back at the static empty
    // block.
    if (!IsShared()) std::free(Header());
    m_pszData = EmptyText();
}

void CString::SetLength(int length) {
    if (IsShared()) return;  // only ever 0 here
    Header()->length = length;
    m_pszData[length] = 0;
}

// Makes the buffer our own with room for capacity characters; keep copies the old text.
char* CString::Reserve(int capacity, bool keep) {
    // Reuses the owned buffer when it is big enough; otherwise it allocates header + capacity + 1
    // bytes for the NUL. When keeping owned text, it grows to at least one and a half times the
    // old length to spread out repeated appends: 10 chars plus 1 asks for 11 but gets 15. On
    // return the buffer is always owned, even for capacity 0, and the old block is freed, so
    // pointers into the old text are invalid.
    if (capacity < 0) capacity = 0;
    if (!IsShared() && capacity <= Header()->capacity) {
        if (!keep) SetLength(0);
        return m_pszData;
    }
    int oldLength = GetLength();
    if (keep && !IsShared() && capacity < oldLength + oldLength / 2) capacity = oldLength + oldLength / 2;
    Data* block = static_cast<Data*>(std::malloc(sizeof(Data) + capacity + 1));
    if (!block) std::abort();  // out of memory: nothing sensible is left to do
    block->capacity = capacity;
    char* text = reinterpret_cast<char*>(block + 1);
    int length = keep ? oldLength : 0;
    if (length) std::memcpy(text, m_pszData, length);
    block->length = length;
    text[length] = 0;
    // Released only after the old text has been copied out.
    Release();
    m_pszData = text;
    return m_pszData;
}

void CString::Assign(const char* text, int length) {
    if (!text || length <= 0) {
        // A shared empty string is already empty and must not be written.
        if (!IsShared()) SetLength(0);
        return;
    }
    // memmove because the source and target ranges may overlap: assigning m_pszData + 2 with
    // length 3 to "abcde" gives "cde".
    if (!IsShared() && text >= m_pszData && text <= m_pszData + GetLength()) {
        std::memmove(m_pszData, text, length);  // a part of ourselves: it fits already
        SetLength(length);
        return;
    }
    // keep is false: the old text is about to be overwritten, so it is not copied.
    Reserve(length, false);
    std::memcpy(m_pszData, text, length);
    SetLength(length);
}

CString& CString::operator=(const CString& other) {
    if (this != &other) Assign(other.m_pszData, other.GetLength());
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        // The old buffer is freed before the steal; the self-move guard keeps that from freeing
        // our own text.
        Release();
        m_pszData = other.m_pszData;
        other.m_pszData = EmptyText();
    }
    return *this;
}

CString& CString::operator=(const char* text) {
    Assign(text, SafeLength(text));
    return *this;
}

CString& CString::operator=(const unsigned char* text) {
    return *this = reinterpret_cast<const char*>(text);
}

CString& CString::operator=(const wchar_t* text) {
    // Emptied first, so a null or empty wide text gives an empty string.
    Empty();
    if (!text || !*text) return *this;
    int wideLength = static_cast<int>(wcslen(text));
    // The first call measures the bytes needed in the ANSI code page, the second converts into a
    // buffer of exactly that size.
    int bytes = WideCharToMultiByte(CP_ACP, 0, text, wideLength, nullptr, 0, nullptr, nullptr);
    if (bytes > 0) {
        Reserve(bytes, false);
        WideCharToMultiByte(CP_ACP, 0, text, wideLength, m_pszData, bytes, nullptr, nullptr);
        SetLength(bytes);
    }
    return *this;
}

CString& CString::operator=(char ch) {
    char one[1] = {ch};
    Assign(one, 1);
    return *this;
}

void CString::Empty() { Release(); }

char CString::GetAt(int index) const {
    // Out-of-range indices read as 0 instead of touching memory; SetAt ignores them.
    return (index >= 0 && index < GetLength()) ? m_pszData[index] : 0;
}

void CString::SetAt(int index, char ch) {
    if (index >= 0 && index < GetLength()) m_pszData[index] = ch;
}

void CString::SetString(const char* text) { Assign(text, SafeLength(text)); }

void CString::SetString(const char* text, int length) { Assign(text, length); }

// ---------------------------------------------------------------- concatenation

void CString::Append(const char* text, int length) {
    // A null text or a length of 0 or less changes nothing.
    if (!text || length <= 0) return;
    int oldLength = GetLength();
    if (!IsShared() && text >= m_pszData && text <= m_pszData + oldLength) {
        int offset = static_cast<int>(text - m_pszData);  // survive our own reallocation
        // Appending part of this string, as in s.Append(s), lets Reserve free the old block, so
        // the source is rebuilt from its offset into the new one.
        Reserve(oldLength + length, true);
        text = m_pszData + offset;
    } else {
        Reserve(oldLength + length, true);
    }
    // memmove, since the source may lie in this same buffer.
    std::memmove(m_pszData + oldLength, text, length);
    SetLength(oldLength + length);
}

void CString::Append(const char* text) { Append(text, SafeLength(text)); }
void CString::Append(const CString& other) { Append(other.m_pszData, other.GetLength()); }
void CString::AppendChar(char ch) { Append(&ch, 1); }

CString& CString::operator+=(const CString& other) { Append(other); return *this; }
CString& CString::operator+=(const char* text) { Append(text); return *this; }
CString& CString::operator+=(char ch) { AppendChar(ch); return *this; }

// Each operator copies its left operand and appends to the copy, so neither operand is changed.
CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
// The (char, repeat) constructor with repeat 1 gives the one-character string.
CString operator+(char a, const CString& b) { CString r(a, 1); r += b; return r; }

// ---------------------------------------------------------------- comparison

int CString::Compare(const char* text) const { return std::strcmp(m_pszData, text ? text : ""); }

int CString::CompareNoCase(const char* text) const {
    // A multibyte-aware, case-insensitive compare; null is compared as an empty text, as in
    // Compare and the collations below.
    return _mbsicmp(reinterpret_cast<const unsigned char*>(m_pszData),
                    reinterpret_cast<const unsigned char*>(text ? text : ""));
}

int CString::Collate(const char* text) const {
    return _mbscoll(reinterpret_cast<const unsigned char*>(m_pszData),
                    reinterpret_cast<const unsigned char*>(text ? text : ""));
}

int CString::CollateNoCase(const char* text) const {
    return _mbsicoll(reinterpret_cast<const unsigned char*>(m_pszData),
                     reinterpret_cast<const unsigned char*>(text ? text : ""));
}

// ---------------------------------------------------------------- formatting

void CString::AppendFormatV(const char* format, va_list args) {
    // A null format appends nothing; _vscprintf measures the output, and 0 or an error (negative)
    // leaves the string as it was.
    if (!format) return;
    va_list measure;
    // A va_list is used up by one pass, so measuring and writing each get their own copy, and the
    // caller's args stay valid for its va_end.
    va_copy(measure, args);
    int length = _vscprintf(format, measure);
    va_end(measure);
    if (length <= 0) return;
    // Formatted apart first: an argument may point into this very string.
    CString formatted;
    formatted.Reserve(length, false);
    va_list write;
    va_copy(write, args);
    // length + 1 leaves room for the NUL; the result is clamped so SetLength never passes the
    // reserved capacity.
    int written = _vsnprintf(formatted.m_pszData, length + 1, format, write);
    va_end(write);
    if (written < 0 || written > length) written = length;
    formatted.SetLength(written);
    Append(formatted);
}

void CString::FormatV(const char* format, va_list args) {
    // Built in a fresh string and moved in, so arguments that point into this string still read
    // the old text.
    CString formatted;
    formatted.AppendFormatV(format, args);
    *this = std::move(formatted);
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::Format(UINT formatId, ...) {
    CString format;
    if (!format.LoadString(formatId)) {
        // An unknown format id leaves the string empty rather than holding its previous text.
        Empty();
        return;
    }
    va_list args;
    va_start(args, formatId);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

// ---------------------------------------------------------------- extraction

CString CString::Mid(int first, int count) const {
    int length = GetLength();
    // Counts are bytes, clamped into the string: "hello".Mid(3, 10) gives "lo", and Mid(-1, 2)
    // gives "he". The whole string is returned as a copy.
    first = ClampInt(first, 0, length);
    count = ClampInt(count, 0, length - first);
    if (first == 0 && count == length) return *this;
    return CString(m_pszData + first, count);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    int length = GetLength();
    // Asking for more than the length gives the whole string: "hello".Right(10) is "hello".
    count = ClampInt(count, 0, length);
    return Mid(length - count, count);
}

CString CString::SpanIncluding(const char* charSet) const {
    // Both spans count whole characters, so the cut never splits a double-byte character.
    return Left(SpanOf(m_pszData, GetLength(), charSet, true));
}

CString CString::SpanExcluding(const char* charSet) const {
    return Left(SpanOf(m_pszData, GetLength(), charSet, false));
}

CString CString::Tokenize(const char* tokens, int& iStart) const {
    int length = GetLength();
    // iStart is the byte to resume from, and -1 means no tokens are left. With "a,,b" and ",":
    // start 0 gives "a" and iStart 2; then the leading comma is skipped, "b" is returned and
    // iStart becomes 5; the next call sees 5 >= 4 and returns empty with -1.
    if (iStart < 0 || iStart >= length) {
        iStart = -1;
        return CString();
    }
    if (!tokens || !*tokens) {
        // No separators: the rest is the one token left.
        CString rest = Mid(iStart);
        iStart = length;
        return rest;
    }
    const char* place = m_pszData + iStart;
    int leading = SpanOf(place, length - iStart, tokens, true);
    // Only separators remain, so this ends the walk just as running off the end does.
    if (iStart + leading < length) {
        int from = iStart + leading;
        int size = SpanOf(m_pszData + from, length - from, tokens, false);
        int end = from + size;
        // Past the separator that ended the token, all of it when it is a double-byte character.
        iStart = end + (end < length ? CharSize(m_pszData + end, m_pszData + length) : 1);
        return Mid(from, size);
    }
    iStart = -1;
    return CString();
}

// ---------------------------------------------------------------- searching

int CString::Find(char ch, int start) const {
    int length = GetLength();
    // start is taken as the start of a character; only single-byte characters match, so a trail
    // byte equal to ch is skipped.
    if (start < 0 || start >= length) return -1;
    const char* end = m_pszData + length;
    for (const char* p = m_pszData + start; p < end;) {
        int n = CharSize(p, end);
        if (n == 1 && *p == ch) return static_cast<int>(p - m_pszData);
        p += n;
    }
    return -1;
}

// An empty sub matches at start, even when start equals the length: "abc".Find("", 3) is 3.
// Matches begin only on character boundaries.
int CString::Find(const char* sub, int start) const {
    int length = GetLength();
    if (!sub || start < 0 || start > length) return -1;
    int subLength = SafeLength(sub);
    const char* end = m_pszData + length;
    for (const char* p = m_pszData + start; p + subLength <= end;) {
        if (std::memcmp(p, sub, subLength) == 0) return static_cast<int>(p - m_pszData);
        if (p == end) break;
        p += CharSize(p, end);
    }
    return -1;
}

int CString::ReverseFind(char ch) const {
    int found = -1;
    const char* end = m_pszData + GetLength();
    // Scans forward and keeps the last match, since walking backwards cannot tell a lead byte from
    // a trail byte.
    for (const char* p = m_pszData; p < end;) {
        int n = CharSize(p, end);
        if (n == 1 && *p == ch) found = static_cast<int>(p - m_pszData);
        p += n;
    }
    return found;
}

int CString::FindOneOf(const char* charSet) const {
    // The span of characters not in the set ends at the first one that is; a span reaching the
    // end, as with a null set, means -1.
    int span = SpanOf(m_pszData, GetLength(), charSet, false);
    return span < GetLength() ? span : -1;
}

// ---------------------------------------------------------------- editing

int CString::Replace(char oldCh, char newCh) {
    int count = 0;
    // Returns 0 when the two characters are equal, without counting the occurrences.
    if (oldCh == newCh) return 0;
    char* end = m_pszData + GetLength();
    for (char* p = m_pszData; p < end;) {
        int n = CharSize(p, end);
        // Only single-byte characters are replaced; a trail byte equal to oldCh is left as it is.
        if (n == 1 && *p == oldCh) {
            *p = newCh;
            ++count;
        }
        p += n;
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText) {
    int oldLength = SafeLength(oldText);
    if (oldLength == 0) return 0;
    const CString from(oldText), to(newText);  // either may point into this string
    CString result;
    int count = 0;
    int done = 0;
    // Each search resumes after the previous match, so the new text is never searched again and
    // matches do not overlap: "aaa" with "aa" replaced by "b" becomes "ba", count 1.
    for (int at = Find(from, 0); at >= 0; at = Find(from, done)) {
        result.Append(m_pszData + done, at - done);
        result.Append(to);
        done = at + oldLength;
        ++count;
    }
    // With no match the string keeps its old buffer untouched.
    if (count == 0) return 0;
    result.Append(m_pszData + done, GetLength() - done);
    *this = std::move(result);
    return count;
}

int CString::Remove(char ch) {
    int length = GetLength();
    char* end = m_pszData + length;
    char* out = m_pszData;
    for (char* p = m_pszData; p < end;) {
        int n = CharSize(p, end);
        // Kept characters are compacted toward the front; memmove because out never passes p, so
        // the ranges may overlap.
        if (!(n == 1 && *p == ch)) {
            std::memmove(out, p, n);
            out += n;
        }
        p += n;
    }
    int removed = static_cast<int>(end - out);
    if (removed) SetLength(length - removed);
    return removed;
}

int CString::Insert(int index, const char* text) {
    int length = GetLength();
    index = ClampInt(index, 0, length);
    int size = SafeLength(text);
    // A null or empty text inserts nothing and still returns the current length.
    if (size == 0) return length;
    const CString inserted(text);  // text may point into this string
    Reserve(length + size, true);
    // Moves the tail right to open the gap, and index is clamped first: "abc".Insert(1, "XY")
    // gives "aXYbc" and returns 5, and an index past the end appends.
    std::memmove(m_pszData + index + size, m_pszData + index, length - index);
    std::memcpy(m_pszData + index, inserted.m_pszData, size);
    SetLength(length + size);
    return length + size;
}

int CString::Insert(int index, char ch) {
    char one[2] = {ch, 0};
    // The text path measures with strlen, which would see one[] as empty.
    if (ch == 0) {
        // A NUL character is inserted as one byte, not as an empty text.
        int length = GetLength();
        index = ClampInt(index, 0, length);
        Reserve(length + 1, true);
        std::memmove(m_pszData + index + 1, m_pszData + index, length - index);
        m_pszData[index] = 0;
        SetLength(length + 1);
        return length + 1;
    }
    return Insert(index, one);
}

int CString::Delete(int index, int count) {
    int length = GetLength();
    if (index < 0) index = 0;
    // A negative index counts as 0, and count is clipped to the end: "hello".Delete(3, 10) gives
    // "hel" and returns 3; an index at or past the end changes nothing.
    if (index >= length || count <= 0) return length;
    if (count > length - index) count = length - index;
    std::memmove(m_pszData + index, m_pszData + index + count, length - index - count);
    SetLength(length - count);
    return length - count;
}

void CString::Truncate(int length) {
    // Only shortens; a length out of range is ignored.
    if (length >= 0 && length < GetLength()) SetLength(length);
}

namespace {
enum class TrimKind { Space, OneChar, CharSet };

bool ShouldTrim(TrimKind kind, char target, const char* targets, const char* p, int n) {
    switch (kind) {
        case TrimKind::Space: return n == 1 && IsAsciiSpace(*p);
        case TrimKind::OneChar: return n == 1 && *p == target;
        case TrimKind::CharSet: return InCharSet(targets, p, n);
    }
    return false;
}

// Bytes of the leading run to trim, and the start of the trailing run to trim.
int LeadingRun(const char* text, int length, TrimKind kind, char target, const char* targets) {
    const char* end = text + length;
    const char* p = text;
    while (p < end) {
        int n = CharSize(p, end);
        if (!ShouldTrim(kind, target, targets, p, n)) break;
        p += n;
    }
    return static_cast<int>(p - text);
}

int TrailingRunStart(const char* text, int length, TrimKind kind, char target, const char* targets) {
    // Walks forward, since a double-byte string cannot be walked backwards, and restarts the run
    // at each character that is kept: "ab  " gives 2, and a string with no trailing run gives its
    // length.
    const char* end = text + length;
    const char* runStart = nullptr;
    for (const char* p = text; p < end;) {
        int n = CharSize(p, end);
        if (ShouldTrim(kind, target, targets, p, n)) {
            if (!runStart) runStart = p;
        } else {
            runStart = nullptr;
        }
        p += n;
    }
    return runStart ? static_cast<int>(runStart - text) : length;
}
}  // namespace

CString& CString::TrimLeft() {
    // Trims through Delete, so the text after the run moves to the front of the same buffer.
    Delete(0, LeadingRun(m_pszData, GetLength(), TrimKind::Space, 0, nullptr));
    return *this;
}
CString& CString::TrimLeft(char target) {
    Delete(0, LeadingRun(m_pszData, GetLength(), TrimKind::OneChar, target, nullptr));
    return *this;
}
CString& CString::TrimLeft(const char* targets) {
    Delete(0, LeadingRun(m_pszData, GetLength(), TrimKind::CharSet, 0, targets));
    return *this;
}
CString& CString::TrimRight() {
    Truncate(TrailingRunStart(m_pszData, GetLength(), TrimKind::Space, 0, nullptr));
    return *this;
}
CString& CString::TrimRight(char target) {
    Truncate(TrailingRunStart(m_pszData, GetLength(), TrimKind::OneChar, target, nullptr));
    return *this;
}
CString& CString::TrimRight(const char* targets) {
    Truncate(TrailingRunStart(m_pszData, GetLength(), TrimKind::CharSet, 0, targets));
    return *this;
}
// Trimming the right first leaves fewer bytes for the left trim's Delete to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }

CString& CString::MakeUpper() {
    // Converts in place with multibyte-aware case rules; skipped when empty so the shared empty
    // block is never handed to a function that writes.
    if (!IsEmpty()) _mbsupr(reinterpret_cast<unsigned char*>(m_pszData));
    return *this;
}

CString& CString::MakeLower() {
    if (!IsEmpty()) _mbslwr(reinterpret_cast<unsigned char*>(m_pszData));
    return *this;
}

CString& CString::MakeReverse() {
    if (!IsEmpty()) _mbsrev(reinterpret_cast<unsigned char*>(m_pszData));
    return *this;
}

// ---------------------------------------------------------------- buffer access

char* CString::GetBuffer() { return Reserve(GetLength(), true); }

char* CString::GetBuffer(int minLength) {
    // Never shrinks and keeps the text; the returned buffer is always owned, even for an empty
    // string, and has room for the capacity plus a NUL.
    return Reserve(minLength > GetLength() ? minLength : GetLength(), true);
}

char* CString::GetBufferSetLength(int length) {
    if (length < 0) length = 0;
    GetBuffer(length);
    SetLength(length);
    return m_pszData;
}

void CString::ReleaseBuffer(int newLength) {
    if (IsShared()) return;
    int capacity = Header()->capacity;
    if (newLength < 0) {
        // With no length given, the first NUL within capacity + 1 bytes ends the text: after
        // GetBuffer(10) and writing "abc\0", the length becomes 3.
        const void* nul = std::memchr(m_pszData, 0, capacity + 1);
        newLength = nul ? static_cast<int>(static_cast<const char*>(nul) - m_pszData) : capacity;
    }
    SetLength(ClampInt(newLength, 0, capacity));
}

// A negative length gives 0 here instead of a search for the NUL.
void CString::ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength < 0 ? 0 : newLength); }

void CString::Preallocate(int length) { Reserve(length, true); }

void CString::FreeExtra() {
    // Copying through the (text, length) constructor allocates exactly GetLength() bytes of
    // capacity.
    if (IsShared() || Header()->capacity == GetLength()) return;
    CString exact(m_pszData, GetLength());
    *this = std::move(exact);
}

// ---------------------------------------------------------------- resources and COM

BOOL CString::LoadString(HINSTANCE module, UINT id) {
    // String tables hold blocks of sixteen counted UTF-16 strings; block n+1 holds ids 16n..16n+15.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA((id >> 4) + 1), MAKEINTRESOURCEA(6) /*RT_STRING*/);
    if (!found) return FALSE;
    HGLOBAL loaded = LoadResource(module, found);
    const WCHAR* p = loaded ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
    if (!p) return FALSE;
    const WCHAR* end = p + SizeofResource(module, found) / sizeof(WCHAR);
    // Each entry is a count word followed by that many UTF-16 units, so the walk skips (id & 15)
    // entries: id 35 reads block 3 and skips three entries.
    for (UINT i = 0; i < (id & 15) && p < end; ++i) p += 1 + *p;
    // A missing, zero-length or overrunning entry gives FALSE, and the string keeps its old text.
    if (p >= end || *p == 0 || p + 1 + *p > end) return FALSE;
    int wideLength = *p;
    int bytes = WideCharToMultiByte(CP_ACP, 0, p + 1, wideLength, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return FALSE;
    Reserve(bytes, false);
    WideCharToMultiByte(CP_ACP, 0, p + 1, wideLength, m_pszData, bytes, nullptr, nullptr);
    SetLength(bytes);
    return TRUE;
}

BOOL CString::LoadString(UINT id) {
    HINSTANCE module = AfxGetResourceHandle();
    // Falls back to the executable's module when no resource handle is known.
    return LoadString(module ? module : GetModuleHandleA(nullptr), id);
}

namespace {
int WideLength(const CString& text) {
    // Measured in UTF-16 units, as the BSTR functions count them.
    return text.IsEmpty() ? 0 : MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
}
}  // namespace

BSTR CString::AllocSysString() const {
    int wideLength = WideLength(*this);
    // SysAllocStringLen with no source allocates wideLength units to fill in; the caller frees the
    // result with SysFreeString, and an empty string gives a zero-length BSTR.
    BSTR result = SysAllocStringLen(nullptr, wideLength);
    if (result && wideLength) MultiByteToWideChar(CP_ACP, 0, m_pszData, GetLength(), result, wideLength);
    return result;
}

BSTR CString::SetSysString(BSTR* target) const {
    int wideLength = WideLength(*this);
    // Resizes *target to the converted length, then fills it; a failed resize returns nullptr
    // before any conversion.
    if (!SysReAllocStringLen(target, nullptr, wideLength)) return nullptr;
    if (wideLength) MultiByteToWideChar(CP_ACP, 0, m_pszData, GetLength(), *target, wideLength);
    return *target;
}
