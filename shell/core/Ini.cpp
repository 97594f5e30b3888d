// CIni over GetPrivateProfileString and its kin. Section and key names that the class compares
// itself compare without regard to case, multibyte aware, as the profile calls do. Reads hold the
// file's lock and read the file that holds its last save (CIniFileRead); every change is made on a
// copy that then replaces the file whole (ChangeIniFile), and a change that reads the file first
// holds the lock across both and fails where the file cannot be read now.
#include "shell/Ini.h"

#include <mbstring.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/IniFileChange.h"
#include "common/IniFileRead.h"

namespace {

// Default text passed by IsKeyExist; a key whose stored value is exactly this text reads as
// absent.
const char kMissingKeyMark[] = "{63788286-AE30-4D6B-95DF-3B451C1C79F9}";
// Buffer size for ReadNumberText, so number text is cut to its first 63 characters before it is
// parsed.
const DWORD kNumberTextSize = 64;
// Growth step for ReadRawValue and ReadWholeList: buffers of 512, 1024, 1536 and so on until the
// result fits.
const DWORD kListStep = 512;

// _mbsicmp treats a lead and trail byte as one character, so a trail byte that looks like a Latin
// letter is not case-folded on its own.
bool SameName(const char* a, const char* b) {
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b)) == 0;
}

// Returns -1 for a non-digit, which GetDataBlock uses to reject the whole value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Uppercase, high nibble first: bytes 0x1F 0xA0 give "1FA0". ReleaseBuffer sets the length to size
// * 2, so the loop writes no NUL itself. A size of 0 gives an empty string.
CString ToHex(LPCVOID data, DWORD size) {
    static const char kDigits[] = "0123456789ABCDEF";
    CString text;
    char* out = text.GetBuffer(static_cast<int>(size * 2));
    const BYTE* bytes = static_cast<const BYTE*>(data);
    for (DWORD i = 0; i < size; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    text.ReleaseBuffer(static_cast<int>(size * 2));
    return text;
}

// Appends item and its NUL to a double-NUL list in buffer while there is room for both and for
// the final NUL; returns the bytes added.
DWORD PutListItem(char* buffer, DWORD size, DWORD used, const char* item, DWORD length) {
    // There must be room for at least the item's NUL and the list's closing NUL; with size 10 and
    // used 9, nothing is added and 0 is returned.
    if (used + 2 > size) return 0;
    DWORD room = size - used - 2;
    // The item is cut to the room left. Example: size 10, used 3, length 8 gives room 5; five
    // bytes are copied, NULs go at 8 and 9, and 6 is returned.
    if (length > room) length = room;
    std::memcpy(buffer + used, item, length);
    buffer[used + length] = 0;
    buffer[used + length + 1] = 0;
    // The count includes the item's NUL but not the closing NUL, so the next call writes over that
    // closing NUL.
    return length + 1;
}

// Changes the file at path (which may be made) with the profile calls that edit makes on its copy.
BOOL ChangeFile(const char* path, const IniEdit& edit) {
    if (!path) return FALSE;
    return ChangeIniFile(path, IniFileAbsent::Create, edit);
}

// Key lines of a section, or the section names for a NULL section, of the file the profile calls read.
DWORD ReadListOf(const char* path, const char* section, char* buffer, DWORD size) {
    // Both calls fill the buffer with NUL-separated items and an extra closing NUL. They return
    // the count without the closing NUL, and size - 2 when the list was cut short.
    return section ? GetPrivateProfileSectionA(section, buffer, size, path) : GetPrivateProfileSectionNamesA(buffer, size, path);
}

// Walks a double-NUL list.
template <class Visit>
void ForEachItem(const char* list, Visit visit) {
    // Stops at the first empty item, so empty items end the walk. A null list visits nothing.
    for (const char* item = list; item && *item; item += std::strlen(item) + 1) visit(item);
}

}  // namespace

// ---------------------------------------------------------------- path

CIni::CIni() : m_pathName(nullptr) {}

// m_pathName starts null so that SetPathName's free of the old value does nothing.
CIni::CIni(const char* pathName) : m_pathName(nullptr) { SetPathName(pathName); }

// Deep copy: each object owns its own _strdup'd path.
CIni::CIni(const CIni& other) : m_pathName(nullptr) { SetPathName(other.m_pathName); }

CIni& CIni::operator=(const CIni& other) {
    if (this != &other) SetPathName(other.m_pathName);
    return *this;
}

CIni::~CIni() { std::free(m_pathName); }

void CIni::SetPathName(const char* pathName) {
    // Copies before freeing, so a path that points into the string being released is read first. A
    // null path leaves the object with no file.
    char* copy = pathName ? _strdup(pathName) : nullptr;
    std::free(m_pathName);
    m_pathName = copy;
}

DWORD CIni::GetPathName(char* buffer, DWORD size) const {
    // With no path set, this reports an empty string.
    const char* path = m_pathName ? m_pathName : "";
    DWORD length = static_cast<DWORD>(std::strlen(path));
    // A null buffer asks for the length; the NUL is not counted.
    if (!buffer) return length;
    if (size == 0) return 0;
    // The path is cut to size - 1 characters: "a.ini" with size 4 gives "a.i" and returns 3.
    if (length > size - 1) length = size - 1;
    std::memcpy(buffer, path, length);
    buffer[length] = 0;
    return length;
}

CString CIni::GetPathName() const { return CString(m_pathName); }

// ---------------------------------------------------------------- strings

CString CIni::ReadRawValue(const char* section, const char* key, const char* defaultText) const {
    // A missing argument or path returns the default text, or an empty string when that is null
    // too.
    if (!section || !key || !m_pathName) return CString(defaultText);
    // The read object, and with it the lock, is kept until the value has been read.
    const CIniFileRead read(m_pathName);
    if (!read.Readable()) return CString(defaultText);
    CString value;
    // GetPrivateProfileString returns size - 1 when the value was cut. Example: a 600-character
    // value returns 511 in a 512-byte buffer, then 600 in a 1024-byte buffer, and 601 < 1024 ends
    // the loop.
    for (DWORD size = kListStep;; size += kListStep) {
        char* buffer = value.GetBuffer(static_cast<int>(size));
        DWORD length = GetPrivateProfileStringA(section, key, defaultText ? defaultText : "", buffer, size, read.Path());
        // Sets the CString length to the characters actually read.
        value.ReleaseBuffer(static_cast<int>(length));
        if (length + 1 < size) break;
    }
    return value;
}

DWORD CIni::GetString(const char* section, const char* key, char* buffer, DWORD size, const char* defaultText) const {
    // The buffer is emptied first, so early returns leave an empty string.
    if (buffer && size) buffer[0] = 0;
    CString value = ReadRawValue(section, key, defaultText);
    DWORD length = static_cast<DWORD>(value.GetLength());
    // A null buffer asks for the full value length, without the NUL.
    if (!buffer) return length;
    if (size == 0) return 0;
    // At most size - 1 characters are copied. Example: "hello" with size 4 copies "hel" and
    // returns 4; with size 6 it copies all five characters and returns 5.
    DWORD copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, value.GetString(), copied);
    buffer[copied] = 0;
    return length < size ? length : size;
}

CString CIni::GetString(const char* section, const char* key, const char* defaultText) const {
    return ReadRawValue(section, key, defaultText);
}

BOOL CIni::WriteString(const char* section, const char* key, const char* value) const {
    if (!section || !key || !m_pathName) return FALSE;
    // A null value is written as an empty value, which keeps the key; a null value in the profile
    // call would delete it.
    if (!value) value = "";
    // ChangeFile runs the lambda on the copy before returning, so the captured pointers are still
    // valid.
    return ChangeFile(m_pathName, [section, key, value](const char* copy) {
        return WritePrivateProfileStringA(section, key, value, copy);
    });
}

BOOL CIni::AppendString(const char* section, const char* key, const char* text) const {
    // The lock is held from the read through WriteString. Unlike WriteString, this fails when the
    // file cannot be read. A missing key reads as empty, so the key is created holding text.
    if (!text) return FALSE;
    const CIniFileRead read(m_pathName);
    if (!read.Readable()) return FALSE;
    CString value = ReadRawValue(section, key, nullptr);
    value += text;
    return WriteString(section, key, value);
}

char CIni::GetChar(const char* section, const char* key, char defaultChar) const {
    CString value = ReadRawValue(section, key, nullptr);
    // Returns only the first byte, which for a multibyte character is its lead byte. A missing or
    // empty value gives defaultChar.
    return value.IsEmpty() ? defaultChar : value[0];
}

BOOL CIni::WriteChar(const char* section, const char* key, char c) const {
    // A c of 0 makes an empty string, which writes an empty value.
    const char text[2] = {c, 0};
    return WriteString(section, key, text);
}

// ---------------------------------------------------------------- numbers and booleans

CString CIni::ReadNumberText(const char* section, const char* key) const {
    char text[kNumberTextSize];
    GetString(section, key, text, kNumberTextSize, nullptr);
    return CString(text);
}

int CIni::GetInt(const char* section, const char* key, int defaultValue, int base) const {
    CString text = ReadNumberText(section, key);
    // Only a missing or empty value gives the default; text such as "abc" parses to 0.
    if (text.IsEmpty()) return defaultValue;
    // Unsupported bases become 10. strtoul then the cast: "-1" becomes -1 through wrap-around, and
    // in base 16 "FF" gives 255.
    return static_cast<int>(std::strtoul(text, nullptr, ValidateBase(base)));
}

UINT CIni::GetUInt(const char* section, const char* key, UINT defaultValue, int base) const {
    CString text = ReadNumberText(section, key);
    if (text.IsEmpty()) return defaultValue;
    return static_cast<UINT>(std::strtoul(text, nullptr, ValidateBase(base)));
}

double CIni::GetDouble(const char* section, const char* key, double defaultValue) const {
    CString text = ReadNumberText(section, key);
    if (text.IsEmpty()) return defaultValue;
    // Text that is not a number gives 0.0.
    return std::strtod(text, nullptr);
}

BOOL CIni::GetBool(const char* section, const char* key, BOOL defaultValue) const {
    // A missing key reads as empty, which StringToBool maps to defaultValue.
    return StringToBool(ReadNumberText(section, key), defaultValue);
}

BOOL CIni::WriteInt(const char* section, const char* key, int value, int base) const {
    // 72 bytes hold the 32 digits of a base-2 number plus its NUL.
    char text[72];
    IntToString(value, text, base);
    return WriteString(section, key, text);
}

BOOL CIni::WriteUInt(const char* section, const char* key, UINT value, int base) const {
    char text[72];
    UIntToString(value, text, base);
    return WriteString(section, key, text);
}

BOOL CIni::WriteDouble(const char* section, const char* key, double value, int precision) const {
    CString text;
    // Six decimals when precision is 0 or less: 1.5 is written "1.500000", and with precision 2 it
    // is written "1.50".
    if (precision <= 0)
        text.Format("%f", value);
    else
        text.Format("%.*f", precision, value);
    return WriteString(section, key, text);
}

BOOL CIni::WriteBool(const char* section, const char* key, BOOL value) const {
    // Stored as "1" or "0" in base 10, which StringToBool reads back.
    return WriteInt(section, key, value ? 1 : 0, 10);
}

BOOL CIni::IncreaseInt(const char* section, const char* key, int increase, int base) const {
    // The lock is held across the read and the write. This fails when the file cannot be read. A
    // missing key starts from 0.
    const CIniFileRead read(m_pathName);
    if (!read.Readable()) return FALSE;
    // Unsigned sum: wraps like the stored bits instead of overflowing.
    UINT sum = static_cast<UINT>(GetInt(section, key, 0, base)) + static_cast<UINT>(increase);
    // Example: 2147483647 plus 1 gives 0x80000000, written as -2147483648 in base 10 or "80000000"
    // in base 16.
    return WriteInt(section, key, static_cast<int>(sum), base);
}

BOOL CIni::IncreaseUInt(const char* section, const char* key, UINT increase, int base) const {
    const CIniFileRead read(m_pathName);
    if (!read.Readable()) return FALSE;
    // The UINT sum wraps: 4294967295 plus 1 writes 0.
    return WriteUInt(section, key, GetUInt(section, key, 0, base) + increase, base);
}

BOOL CIni::IncreaseDouble(const char* section, const char* key, double increase, int precision) const {
    const CIniFileRead read(m_pathName);
    if (!read.Readable()) return FALSE;
    // A missing key starts from 0.0; the result is written with the given precision.
    return WriteDouble(section, key, GetDouble(section, key, 0) + increase, precision);
}

BOOL CIni::InvertBool(const char* section, const char* key) const {
    const CIniFileRead read(m_pathName);
    if (!read.Readable()) return FALSE;
    // A missing key reads FALSE, so the first inversion writes 1.
    return WriteBool(section, key, !GetBool(section, key, FALSE));
}

// ---------------------------------------------------------------- arrays

DWORD CIni::GetArray(const char* section, const char* key, char* buffer, DWORD size, const char* delimiter,
                     BOOL trim) const {
    if (buffer && size) buffer[0] = 0;
    if (!section || !key) return 0;
    CString value = ReadRawValue(section, key, nullptr);
    // A missing or empty value yields no items and returns 0.
    if (value.IsEmpty()) return 0;
    if (buffer) return ParseDelimited(value, buffer, size, delimiter, trim);
    // With no buffer, the value is parsed into scratch space to measure it. Items without their
    // delimiters, each plus a NUL, never exceed the value length plus one, so value length + 2
    // always leaves room for the closing NUL.
    std::vector<char> scratch(value.GetLength() + 3, 0);
    return ParseDelimited(value, scratch.data(), static_cast<DWORD>(value.GetLength() + 2), delimiter, trim);
}

void CIni::GetArray(const char* section, const char* key, CStringArray* out, const char* delimiter, BOOL trim) const {
    if (!out) return;
    out->RemoveAll();
    CString value = ReadRawValue(section, key, nullptr);
    if (value.IsEmpty()) return;
    std::vector<char> list(value.GetLength() + 3, 0);
    ParseDelimited(value, list.data(), static_cast<DWORD>(value.GetLength() + 2), delimiter, trim);
    // ParseDelimited has already dropped empty items, so the walk only stops at the list's end.
    ForEachItem(list.data(), [out](const char* item) { out->Add(item); });
}

BOOL CIni::WriteArray(const char* section, const char* key, const CStringArray* items, int count,
                      const char* delimiter) const {
    if (!items) return FALSE;
    INT_PTR total = items->GetSize();
    // A negative count, or one past the array size, writes every item; a count of 0 writes an
    // empty value.
    if (count >= 0 && count < total) total = count;
    // A null or empty delimiter joins with ",", whereas GetArray with an empty delimiter does not
    // split.
    if (!delimiter || !*delimiter) delimiter = ",";
    CString joined;
    for (INT_PTR i = 0; i < total; ++i) {
        // The delimiter goes between items only. Because GetArray drops empty items, {"a", "",
        // "b"} reads back as a, b.
        if (i) joined += delimiter;
        joined += items->GetAt(i);
    }
    return WriteString(section, key, joined);
}

// ---------------------------------------------------------------- binary data

DWORD CIni::GetDataBlock(const char* section, const char* key, LPVOID buffer, DWORD size, DWORD offset) const {
    CString value = ReadRawValue(section, key, nullptr);
    // An odd trailing digit is not counted: "ABC" gives 1 byte.
    DWORD available = static_cast<DWORD>(value.GetLength()) / 2;
    // An offset at or past the end, or an empty value, gives 0.
    if (offset >= available) return 0;
    // Any non-hex character anywhere makes the whole value read as 0 bytes, even outside the
    // requested range.
    for (int i = 0; i < value.GetLength(); ++i)
        if (HexDigit(value[i]) < 0) return 0;
    DWORD count = available - offset;
    // A null buffer returns the bytes available from offset.
    if (!buffer) return count;
    // Example: "0A0B0C" with offset 1 and size 5 gives count 2, writes 0B 0C and returns 2.
    if (count > size) count = size;
    BYTE* out = static_cast<BYTE*>(buffer);
    const char* hex = value.GetString() + 2 * offset;
    for (DWORD i = 0; i < count; ++i) out[i] = static_cast<BYTE>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
    return count;
}

BOOL CIni::WriteDataBlock(const char* section, const char* key, LPCVOID data, DWORD size) const {
    if (!data) return FALSE;
    // Two uppercase hex digits per byte; a size of 0 writes an empty value.
    return WriteString(section, key, ToHex(data, size));
}

BOOL CIni::AppendDataBlock(const char* section, const char* key, LPCVOID data, DWORD size) const {
    if (!data) return FALSE;
    // Appends the hex to the current value under AppendString's held lock, failing when the file
    // cannot be read.
    return AppendString(section, key, ToHex(data, size));
}

POINT CIni::GetPoint(const char* section, const char* key, POINT defaultValue) const {
    POINT value;
    // A value shorter than the struct gives the default; a longer one fills the struct from its
    // first bytes.
    return GetDataBlock(section, key, &value, sizeof value, 0) == sizeof value ? value : defaultValue;
}

RECT CIni::GetRect(const char* section, const char* key, RECT defaultValue) const {
    RECT value;
    return GetDataBlock(section, key, &value, sizeof value, 0) == sizeof value ? value : defaultValue;
}

BOOL CIni::WritePoint(const char* section, const char* key, POINT value) const {
    // The struct's bytes are stored in memory order, as GetPoint and GetRect read them back.
    return WriteDataBlock(section, key, &value, sizeof value);
}

BOOL CIni::WriteRect(const char* section, const char* key, RECT value) const {
    return WriteDataBlock(section, key, &value, sizeof value);
}

// ---------------------------------------------------------------- sections and keys

// Key lines of a section, or the section names for a NULL section; 0 when the file cannot be read
// now.
DWORD CIni::ReadList(const char* section, char* buffer, DWORD size) const {
    // A null or zero-size buffer returns 0 without reading the file.
    if (!m_pathName || !buffer || size == 0) return 0;
    const CIniFileRead read(m_pathName);
    return read.Readable() ? ReadListOf(read.Path(), section, buffer, size) : 0;
}

// The whole list, in buffers of 512, 1024, ... until it fits with room to spare; empty when the
// file cannot be read now.
CString CIni::ReadWholeList(const char* section) const {
    CString list;
    if (!m_pathName) return list;
    const CIniFileRead read(m_pathName);
    if (!read.Readable()) return list;
    for (DWORD size = kListStep;; size += kListStep) {
        char* buffer = list.GetBuffer(static_cast<int>(size));
        // Cleared so that an empty result reads as an empty list.
        std::memset(buffer, 0, size);
        DWORD length = ReadListOf(read.Path(), section, buffer, size);
        // Because a cut-short list returns size - 2, length + 2 < size means it fit. Example: a
        // 700-byte list returns 510 at 512, then 700 at 1024, which fits.
        if (length + 2 < size) {
            // With nothing listed, the string holds a single NUL character.
            list.ReleaseBuffer(static_cast<int>(length + 1));  // items with their NULs
            return list;
        }
    }
}

DWORD CIni::GetKeyLines(const char* section, char* buffer, DWORD size) const {
    if (buffer && size) buffer[0] = 0;
    if (!section) return 0;
    if (buffer) return ReadList(section, buffer, size);
    CString list = ReadWholeList(section);
    // With no buffer, returns the list length from the profile call plus 2, or 2 when the list is
    // empty.
    return list.GetLength() > 0 ? static_cast<DWORD>(list.GetLength() - 1 + 2) : 2;
}

void CIni::GetKeyLines(const char* section, CStringArray* out) const {
    if (!out) return;
    out->RemoveAll();
    if (!section) return;
    CString list = ReadWholeList(section);
    ForEachItem(list.GetString(), [out](const char* item) { out->Add(item); });
}

DWORD CIni::GetKeyNames(const char* section, char* buffer, DWORD size) const {
    if (buffer && size) buffer[0] = 0;
    if (!section) return 0;
    CStringArray names;
    // Key names come from the key lines and are then packed into the buffer.
    GetKeyNames(section, &names);
    DWORD total = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        DWORD length = static_cast<DWORD>(names[i].GetLength());
        if (buffer)
            total += PutListItem(buffer, size, total, names[i], length);
        else
            total += length + 1;
    }
    // Example: names "a" and "bc" with no buffer give 2 + 3 + 1 = 6, counting the closing NUL.
    // With a buffer, the count leaves out that NUL, as ReadList does.
    return buffer ? total : total + 1;
}

void CIni::GetKeyNames(const char* section, CStringArray* out) const {
    if (!out) return;
    out->RemoveAll();
    if (!section) return;
    CString list = ReadWholeList(section);
    ForEachItem(list.GetString(), [out](const char* line) {
        const char* equals = std::strchr(line, '=');
        // Lines with no "=" or starting with "=" are skipped.
        if (!equals || equals == line) return;
        CString name(line, static_cast<int>(equals - line));
        // Names are trimmed; duplicates are kept.
        name.Trim(" \t\r\n");
        if (!name.IsEmpty()) out->Add(name);
    });
}

DWORD CIni::GetSectionNames(char* buffer, DWORD size) const {
    if (buffer && size) buffer[0] = 0;
    if (buffer) return ReadList(nullptr, buffer, size);
    CString list = ReadWholeList(nullptr);
    // Sized as in GetKeyLines: the list length plus 2, or 2 for no sections.
    return list.GetLength() > 0 ? static_cast<DWORD>(list.GetLength() - 1 + 2) : 2;
}

void CIni::GetSectionNames(CStringArray* out) const {
    if (!out) return;
    out->RemoveAll();
    CString list = ReadWholeList(nullptr);
    ForEachItem(list.GetString(), [out](const char* item) { out->Add(item); });
}

BOOL CIni::IsSectionExist(const char* section) const {
    if (!section) return FALSE;
    CStringArray names;
    GetSectionNames(&names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (SameName(names[i], section)) return TRUE;
    return FALSE;
}

BOOL CIni::IsKeyExist(const char* section, const char* key) const {
    if (!section || !key) return FALSE;
    // A missing key returns the mark. A present key with an empty value reads "" and counts as
    // existing. The comparison is exact and case-sensitive.
    return ReadRawValue(section, key, kMissingKeyMark) != kMissingKeyMark;
}

BOOL CIni::DeleteKey(const char* section, const char* key) const {
    // Without a key the profile call would delete the whole section.
    if (!section || !key || !m_pathName) return FALSE;
    return ChangeFile(m_pathName, [section, key](const char* copy) {
        // A null value removes only this key's line.
        return WritePrivateProfileStringA(section, key, nullptr, copy);
    });
}

BOOL CIni::DeleteSection(const char* section) const {
    if (!section || !m_pathName) return FALSE;
    return ChangeFile(m_pathName, [section](const char* copy) {
        // A null key removes the section with all of its keys.
        return WritePrivateProfileStringA(section, nullptr, nullptr, copy);
    });
}

// A copy, and for a move the source's deletion after it, is one change of the file: it is never
// found with the target written and the source still there, nor the target deleted and not yet
// written.
BOOL CIni::CopyOrMoveSection(const char* source, const char* target, BOOL failIfExist, BOOL move) const {
    // Names equal without regard to case are refused, since clearing the target would clear the
    // source.
    if (!source || !target || !m_pathName || SameName(source, target)) return FALSE;
    const CIniFileRead read(m_pathName);
    // The lock is held across the existence checks, the read and the change.
    if (!read.Readable()) return FALSE;
    if (!IsSectionExist(source) || (failIfExist && IsSectionExist(target))) return FALSE;
    // lines outlives the ChangeFile call, so list stays valid inside the lambda.
    const CString lines = ReadWholeList(source);
    // An empty section is written as an empty list: two NULs.
    const char* list = lines.IsEmpty() ? "\0" : lines.GetString();
    return ChangeFile(m_pathName, [source, target, list, move](const char* copy) {
        // The target is removed first, and the result is not checked, so a missing target is fine;
        // the source lines are then written as the whole target section.
        WritePrivateProfileStringA(target, nullptr, nullptr, copy);
        BOOL done = WritePrivateProfileSectionA(target, list, copy);
        // The source is deleted only after the target was written, within the same change of the
        // copy.
        if (done && move) done = WritePrivateProfileStringA(source, nullptr, nullptr, copy);
        return done;
    });
}

BOOL CIni::CopyOrMoveKey(const char* sourceSection, const char* sourceKey, const char* targetSection,
                         const char* targetKey, BOOL failIfExist, BOOL move) const {
    if (!sourceSection || !sourceKey || !targetSection || !targetKey || !m_pathName) return FALSE;
    // The same section and key is refused, since a move would delete what it just wrote.
    if (SameName(sourceSection, targetSection) && SameName(sourceKey, targetKey)) return FALSE;
    const CIniFileRead read(m_pathName);
    if (!read.Readable()) return FALSE;
    if (!IsKeyExist(sourceSection, sourceKey)) return FALSE;
    if (failIfExist && IsKeyExist(targetSection, targetKey)) return FALSE;
    const CString value = ReadRawValue(sourceSection, sourceKey, nullptr);
    const char* text = value.GetString();
    // Captures pointers by value; value lives until ChangeFile returns.
    return ChangeFile(m_pathName, [=](const char* copy) {
        BOOL done = WritePrivateProfileStringA(targetSection, targetKey, text, copy);
        if (done && move) done = WritePrivateProfileStringA(sourceSection, sourceKey, nullptr, copy);
        return done;
    });
}

BOOL CIni::CopySection(const char* source, const char* target, BOOL failIfExist) const {
    return CopyOrMoveSection(source, target, failIfExist, FALSE);
}

BOOL CIni::CopyKey(const char* sourceSection, const char* sourceKey, const char* targetSection, const char* targetKey,
                   BOOL failIfExist) const {
    return CopyOrMoveKey(sourceSection, sourceKey, targetSection, targetKey, failIfExist, FALSE);
}

BOOL CIni::MoveSection(const char* source, const char* target, BOOL failIfExist) const {
    return CopyOrMoveSection(source, target, failIfExist, TRUE);
}

BOOL CIni::MoveKey(const char* sourceSection, const char* sourceKey, const char* targetSection, const char* targetKey,
                   BOOL failIfExist) const {
    return CopyOrMoveKey(sourceSection, sourceKey, targetSection, targetKey, failIfExist, TRUE);
}

// ---------------------------------------------------------------- helpers

DWORD CIni::ParseDelimited(const char* text, char* buffer, DWORD size, const char* delimiter, BOOL trim) {
    if (!text || !buffer || size == 0) return 0;
    // Leaves an empty list even on the early returns below.
    buffer[0] = 0;
    if (size > 1) buffer[1] = 0;
    if (!*text) return 0;
    const CString whole(text);
    // An empty delimiter stores the whole text as one untrimmed item and returns its copied length
    // without the NUL.
    if (delimiter && !*delimiter) {
        DWORD length = static_cast<DWORD>(whole.GetLength());
        PutListItem(buffer, size, 0, whole, length);
        DWORD copied = static_cast<DWORD>(std::strlen(buffer));
        return copied;
    }
    // Example: "a, b,,c" with "," and trim gives a, b, c and returns 6, since each item counts its
    // NUL.
    if (!delimiter) delimiter = ",";
    const int delimiterLength = static_cast<int>(std::strlen(delimiter));
    DWORD used = 0;
    int start = 0;
    for (;;) {
        int at = whole.Find(delimiter, start);  // whole characters only: never inside a GBK pair
        CString chunk = whole.Mid(start, at < 0 ? whole.GetLength() - start : at - start);
        if (trim) {
            char* raw = chunk.GetBuffer();
            TrimString(raw);
            chunk.ReleaseBuffer();
        }
        // Empty chunks, such as between ",,", are dropped. Once the buffer is full, PutListItem
        // adds nothing and later items are not stored.
        if (!chunk.IsEmpty()) used += PutListItem(buffer, size, used, chunk, static_cast<DWORD>(chunk.GetLength()));
        if (at < 0) break;
        // Skips the whole delimiter, so multi-character delimiters such as "; " work.
        start = at + delimiterLength;
    }
    return used;
}

BOOL CIni::EnumList(const char* list, SUBSTRPROC proc, LPVOID user) {
    if (!list || !proc) return FALSE;
    // A proc that returns FALSE stops the walk, and FALSE is returned; the walk also ends at the
    // first empty item.
    for (const char* item = list; *item; item += std::strlen(item) + 1)
        if (!proc(item, user)) return FALSE;
    return TRUE;
}

BOOL CIni::StringToBool(const char* text, BOOL defaultValue) {
    if (!text || !*text) return defaultValue;
    // "true" and "yes" in any case are TRUE; otherwise strtol decides: "2" and "-1" are TRUE, and
    // "no", "false" and "0" are FALSE.
    if (_stricmp(text, "true") == 0 || _stricmp(text, "yes") == 0) return TRUE;
    return std::strtol(text, nullptr, 10) != 0;
}

BOOL CIni::TrimString(char* text) {
    if (!text) return FALSE;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t length = std::strlen(text);
    size_t end = length;
    while (end > 0 && isBlank(text[end - 1])) --end;
    size_t start = 0;
    while (start < end && isBlank(text[start])) ++start;
    if (start == 0 && end == length) return FALSE;
    // memmove because the source and destination overlap.
    std::memmove(text, text + start, end - start);
    text[end - start] = 0;
    return TRUE;
}

void CIni::IntToString(int value, char* buffer, int base) {
    if (!buffer) return;
    switch (base) {
        case 2:
        case 8:
        case 16:
            // These bases write the value's 32 bits unsigned: -1 in base 16 gives "FFFFFFFF".
            UIntToString(static_cast<UINT>(value), buffer, base);
            break;
        default:
            // Any other base writes signed decimal.
            std::sprintf(buffer, "%d", value);
            break;
    }
}

void CIni::UIntToString(UINT value, char* buffer, int base) {
    if (!buffer) return;
    switch (base) {
        case 2: {
            char digits[33];
            int count = 0;
            // do-while so that 0 still gives "0". Bits are collected lowest first, then reversed:
            // 6 gives "011", reversed to "110".
            do {
                digits[count++] = static_cast<char>('0' + (value & 1));
                value >>= 1;
            } while (value);
            for (int i = 0; i < count; ++i) buffer[i] = digits[count - 1 - i];
            buffer[count] = 0;
            break;
        }
        // Octal and uppercase hex, with no prefix.
        case 8: std::sprintf(buffer, "%o", value); break;
        case 16: std::sprintf(buffer, "%X", value); break;
        default: std::sprintf(buffer, "%u", value); break;
    }
}

// Any base other than 2, 8 or 16 becomes 10.
int CIni::ValidateBase(int base) { return (base == 2 || base == 8 || base == 16) ? base : 10; }
