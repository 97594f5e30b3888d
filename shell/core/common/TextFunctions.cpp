// Splitting at delimiter characters and appending a character.
#include "shell/common/TextFunctions.h"

int SplitString(CString text, const char* delimiters, CStringArray* out) {
    if (!out) return 0;
    out->RemoveAll();
    if (!delimiters || !*delimiters) {
        if (!text.IsEmpty()) out->Add(text);
        return static_cast<int>(out->GetSize());
    }
    // CString's tokenizer steps over whole GBK characters, so a trail byte that equals a
    // delimiter never cuts a Chinese character in two.
    int position = 0;
    for (CString token = text.Tokenize(delimiters, position); position != -1;
         token = text.Tokenize(delimiters, position)) {
        out->Add(token);
    }
    return static_cast<int>(out->GetSize());
}

CString AppendChar(const CString& text, char ch) {
    CString result(text);
    result.AppendChar(ch);
    return result;
}

std::wstring AnsiToWide(const char* text) {
    if (!text || !*text) return std::wstring();
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(length - 1);
    return wide;
}
