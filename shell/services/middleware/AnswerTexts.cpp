// Texts made from answers: the version comparison of the minimum-version check, the UTF-8
// conversion of pushes and the last-login text of the login answer.
#include <string>

#include "BusinessProcessCenter.h"

namespace {

// The decimal value of the part's leading digits (0 without any), held at a bound so that
// long digit runs still compare.
unsigned long long LeadingNumber(const CString& part) {
    const unsigned long long kBound = 1000000000000000000ULL;
    unsigned long long value = 0;
    for (const char* digit = part.GetString(); *digit >= '0' && *digit <= '9'; ++digit) {
        value = value * 10 + static_cast<unsigned>(*digit - '0');
        if (value >= kBound) return kBound;
    }
    return value;
}

// Characters first..first+count of text; the ones it lacks give nothing.
CString Slice(const CString& text, int first, int count) {
    if (first >= text.GetLength()) return CString();
    if (first + count > text.GetLength()) count = text.GetLength() - first;
    return text.Mid(first, count);
}

}  // namespace

void CBusinessProcessCenter::SplitVersionText(const char* text, std::vector<CString>& parts) {
    parts.clear();
    if (!text) return;
    CString part;
    for (const char* at = text;; ++at) {
        if (*at == '.' || *at == '\t' || *at == '\0') {
            if (!part.IsEmpty()) parts.push_back(part);
            part.Empty();
            if (*at == '\0') return;
        } else {
            part += *at;
        }
    }
}

int CBusinessProcessCenter::CompareVersion(const char* local, const char* minimum) {
    if (!local || !*local) return 1;
    if (!minimum || !*minimum) return 0;
    std::vector<CString> localParts;
    std::vector<CString> minimumParts;
    SplitVersionText(local, localParts);
    SplitVersionText(minimum, minimumParts);
    if (localParts.size() != minimumParts.size()) return 1;
    for (size_t i = 0; i < localParts.size(); ++i) {
        unsigned long long have = LeadingNumber(localParts[i]);
        unsigned long long need = LeadingNumber(minimumParts[i]);
        if (have < need) return 1;
        if (have > need) return 0;
    }
    return 0;
}

void CBusinessProcessCenter::ConvertUtf8ToAnsi(CString& text) {
    if (text.IsEmpty()) return;
    int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, text.GetLength(), nullptr, 0);
    if (wideLength <= 0) {
        text.Empty();
        return;
    }
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, text.GetLength(), &wide[0], wideLength);
    int ansiLength = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (ansiLength <= 0) {
        text.Empty();
        return;
    }
    std::string ansi(static_cast<size_t>(ansiLength), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, &ansi[0], ansiLength, nullptr, nullptr);
    text = CString(ansi.data(), ansiLength);
}

CString CBusinessProcessCenter::FormatLastLoginText(int date, int time) {
    CString dateDigits;
    dateDigits.Format("%d", date);
    CString timeDigits;
    timeDigits.Format("%d", time);
    // The time has its leading zeros back, to six digits; a longer one is not a time.
    static const char* const kPadding[] = {"00000", "0000", "000", "00", "0", ""};
    int length = timeDigits.GetLength();
    if (length >= 1 && length <= 6)
        timeDigits = CString(kPadding[length - 1]) + timeDigits;
    else
        timeDigits.Empty();

    CString text;
    text.Format("%s-%s-%s %s:%s:%s", Slice(dateDigits, 0, 4).GetString(), Slice(dateDigits, 4, 2).GetString(),
                Slice(dateDigits, 6, 2).GetString(), Slice(timeDigits, 0, 2).GetString(),
                Slice(timeDigits, 2, 2).GetString(), Slice(timeDigits, 4, 2).GetString());
    return text;
}
