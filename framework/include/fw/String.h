// CString: the 8-bit ANSI (GBK) string that every module passes around.
// One pointer wide (the characters, with a small length header before them), so every module
// sees the same layout; copies are deep, so no buffer is ever shared between threads.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <cstdarg>
#include <cstddef>

class CString {
public:
    CString() noexcept;
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString(const char* text);                 // NULL gives an empty string
    CString(const unsigned char* text);
    CString(const char* text, int length);     // exactly length bytes (no stop at NUL)
    CString(char ch, int repeat = 1);
    CString(const wchar_t* text);              // converted through the ANSI code page
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* text);
    CString& operator=(const unsigned char* text);
    CString& operator=(const wchar_t* text);
    CString& operator=(char ch);

    // --- size and characters
    int GetLength() const { return Header()->length; }
    int GetAllocLength() const { return Header()->capacity; }
    bool IsEmpty() const { return GetLength() == 0; }
    void Empty();
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    char operator[](unsigned int index) const { return GetAt(static_cast<int>(index)); }
    operator const char*() const { return m_pszData; }
    const char* GetString() const { return m_pszData; }
    void SetString(const char* text);
    void SetString(const char* text, int length);

    // --- concatenation
    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    void Append(const CString& other);
    void Append(const char* text);
    void Append(const char* text, int length);
    void AppendChar(char ch);

    // --- comparison: Compare is byte order (the same order as character order in GBK);
    // the NoCase forms fold letters the way the multibyte runtime does.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    int Collate(const char* text) const;
    int CollateNoCase(const char* text) const;

    // --- formatting with the C runtime's printf
    void Format(const char* format, ...) __attribute__((format(ms_printf, 2, 3)));
    void Format(UINT formatId, ...);
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(ms_printf, 2, 3)));
    void AppendFormatV(const char* format, va_list args);

    // --- extraction (counts and positions are clamped into the string)
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;
    // Next token after iStart; iStart becomes the position after it, or -1 when none is left.
    CString Tokenize(const char* tokens, int& iStart) const;

    // --- searching: positions are byte offsets; a double-byte character's trail byte never matches
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    // --- editing
    int Replace(char oldCh, char newCh);                     // returns the number replaced
    int Replace(const char* oldText, const char* newText);  // returns the number replaced
    int Remove(char ch);                                     // returns the number removed
    int Insert(int index, char ch);                          // returns the new length
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);                    // returns the new length
    void Truncate(int length);

    CString& Trim();
    CString& Trim(char target);
    CString& Trim(const char* targets);
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(const char* targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(const char* targets);

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // --- direct buffer access: write up to the length asked for, then ReleaseBuffer
    char* GetBuffer();
    char* GetBuffer(int minLength);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);   // -1: up to the first NUL
    void ReleaseBufferSetLength(int newLength);
    void Preallocate(int length);
    void FreeExtra();

    // --- resources and COM
    BOOL LoadString(UINT id);          // from the current resource module (fw/Module.h)
    BOOL LoadString(HINSTANCE module, UINT id);
    BSTR AllocSysString() const;       // caller frees with SysFreeString
    BSTR SetSysString(BSTR* target) const;

private:
    struct Data {
        int length;
        int capacity;   // bytes for characters, not counting the NUL
    };
    Data* Header() const { return reinterpret_cast<Data*>(m_pszData) - 1; }
    bool IsShared() const;
    char* Reserve(int capacity, bool keep);
    void Assign(const char* text, int length);
    void Release();
    void SetLength(int length);

    char* m_pszData;
};

typedef CString CStringA;

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
inline bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
inline bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
inline bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
inline bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }
