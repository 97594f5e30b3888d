// CIni: one INI file read and written through the Windows profile calls, with typed values
// (numbers in bases 2/8/10/16, doubles, booleans, arrays, hex data, points, rectangles). Every
// write replaces the file whole (the profile calls change a copy of it), so a write cut short
// leaves the file as it was; a write fails, changing nothing, where the file is read-only, longer
// than kIniNamesFileByteLimit (shell/common/IniFunctions.h) or cannot be saved. Reads find the file
// as its last save left it; one that cannot be read now gives the defaults, and a change that
// starts from a read (Append*, Increase*, InvertBool, Copy*, Move*) fails.
#pragma once

#include <windows.h>

#include "fw/Collections.h"
#include "fw/String.h"

class CIni {
public:
    // Called for each item of a double-NUL list; FALSE stops the walk.
    typedef BOOL(CALLBACK* SUBSTRPROC)(const char* item, LPVOID user);

    CIni();
    explicit CIni(const char* pathName);
    CIni(const CIni& other);
    CIni& operator=(const CIni& other);
    virtual ~CIni();

    // A copy of the path is kept; NULL forgets it. Without a path, reads give their default
    // and writes fail (the profile calls would otherwise use win.ini).
    void SetPathName(const char* pathName);
    // Copies the path like lstrcpyn (at most size bytes with the NUL) and returns the length
    // copied; with a NULL buffer returns the path's length.
    DWORD GetPathName(char* buffer, DWORD size) const;
    CString GetPathName() const;

    // --- strings
    // The value cut to size - 1 bytes; returns its length, at most size.
    DWORD GetString(const char* section, const char* key, char* buffer, DWORD size, const char* defaultText = nullptr) const;
    CString GetString(const char* section, const char* key, const char* defaultText = nullptr) const;
    BOOL WriteString(const char* section, const char* key, const char* value) const;
    BOOL AppendString(const char* section, const char* key, const char* text) const;
    char GetChar(const char* section, const char* key, char defaultChar = 0) const;
    BOOL WriteChar(const char* section, const char* key, char c) const;

    // --- numbers and booleans (values longer than 63 characters are cut)
    int GetInt(const char* section, const char* key, int defaultValue, int base = 10) const;
    UINT GetUInt(const char* section, const char* key, UINT defaultValue, int base = 10) const;
    double GetDouble(const char* section, const char* key, double defaultValue) const;
    BOOL GetBool(const char* section, const char* key, BOOL defaultValue) const;
    BOOL WriteInt(const char* section, const char* key, int value, int base = 10) const;
    BOOL WriteUInt(const char* section, const char* key, UINT value, int base = 10) const;
    BOOL WriteDouble(const char* section, const char* key, double value, int precision = -1) const;
    BOOL WriteBool(const char* section, const char* key, BOOL value) const;
    BOOL IncreaseInt(const char* section, const char* key, int increase = 1, int base = 10) const;
    BOOL IncreaseUInt(const char* section, const char* key, UINT increase = 1, int base = 10) const;
    BOOL IncreaseDouble(const char* section, const char* key, double increase, int precision = -1) const;
    BOOL InvertBool(const char* section, const char* key) const;

    // --- arrays: the value cut at every delimiter (default ",") into a double-NUL list
    // With a NULL buffer, returns the length the list needs.
    DWORD GetArray(const char* section, const char* key, char* buffer, DWORD size, const char* delimiter = nullptr,
                   BOOL trim = TRUE) const;
    void GetArray(const char* section, const char* key, CStringArray* out, const char* delimiter = nullptr,
                  BOOL trim = TRUE) const;
    // count < 0: all items.
    BOOL WriteArray(const char* section, const char* key, const CStringArray* items, int count = -1,
                    const char* delimiter = nullptr) const;

    // --- binary data as hexadecimal text ("%02X" per byte)
    // Bytes decoded from offset on, at most size; with a NULL buffer the count available.
    // 0 when offset is past the data or the value is not hexadecimal.
    DWORD GetDataBlock(const char* section, const char* key, LPVOID buffer, DWORD size, DWORD offset = 0) const;
    BOOL WriteDataBlock(const char* section, const char* key, LPCVOID data, DWORD size) const;
    BOOL AppendDataBlock(const char* section, const char* key, LPCVOID data, DWORD size) const;
    POINT GetPoint(const char* section, const char* key, POINT defaultValue) const;
    RECT GetRect(const char* section, const char* key, RECT defaultValue) const;
    BOOL WritePoint(const char* section, const char* key, POINT value) const;
    BOOL WriteRect(const char* section, const char* key, RECT value) const;

    // --- sections and keys (double-NUL lists; with a NULL buffer, the length needed)
    DWORD GetKeyLines(const char* section, char* buffer, DWORD size) const;
    void GetKeyLines(const char* section, CStringArray* out) const;
    DWORD GetKeyNames(const char* section, char* buffer, DWORD size) const;
    void GetKeyNames(const char* section, CStringArray* out) const;
    DWORD GetSectionNames(char* buffer, DWORD size) const;
    void GetSectionNames(CStringArray* out) const;
    BOOL IsSectionExist(const char* section) const;
    BOOL IsKeyExist(const char* section, const char* key) const;
    BOOL DeleteKey(const char* section, const char* key) const;
    BOOL DeleteSection(const char* section) const;
    BOOL CopySection(const char* source, const char* target, BOOL failIfExist) const;
    BOOL CopyKey(const char* sourceSection, const char* sourceKey, const char* targetSection, const char* targetKey,
                 BOOL failIfExist) const;
    BOOL MoveSection(const char* source, const char* target, BOOL failIfExist = TRUE) const;
    BOOL MoveKey(const char* sourceSection, const char* sourceKey, const char* targetSection, const char* targetKey,
                 BOOL failIfExist = TRUE) const;

    // --- helpers
    // Cuts text at every occurrence of delimiter (NULL: ",", empty: no cut) into a double-NUL
    // list in buffer, trimming chunks when asked and skipping empty ones; returns the list's
    // length without its final NUL.
    static DWORD ParseDelimited(const char* text, char* buffer, DWORD size, const char* delimiter, BOOL trim);
    static BOOL EnumList(const char* list, SUBSTRPROC proc, LPVOID user);
    // "true"/"yes" (any case) or a non-zero number; NULL or empty gives defaultValue.
    static BOOL StringToBool(const char* text, BOOL defaultValue);
    // Removes blanks, tabs, CR and LF at both ends; TRUE when anything was removed.
    static BOOL TrimString(char* text);
    // buffer holds at least 34 bytes.
    static void IntToString(int value, char* buffer, int base);
    static void UIntToString(UINT value, char* buffer, int base);
    static int ValidateBase(int base);

private:
    CString ReadRawValue(const char* section, const char* key, const char* defaultText) const;
    CString ReadNumberText(const char* section, const char* key) const;
    DWORD ReadList(const char* section, char* buffer, DWORD size) const;
    CString ReadWholeList(const char* section) const;
    BOOL CopyOrMoveSection(const char* source, const char* target, BOOL failIfExist, BOOL move) const;
    BOOL CopyOrMoveKey(const char* sourceSection, const char* sourceKey, const char* targetSection,
                       const char* targetKey, BOOL failIfExist, BOOL move) const;

    char* m_pathName;
};
