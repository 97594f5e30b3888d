// CTime over the C runtime's _mktime64/_localtime64 (the zone comes from the runtime's TZ
// settings), and CTimeSpan's text form.
#include "fw/Time.h"

#include <cstdlib>
#include <cstring>

namespace {

// Under Wine the Unix zone name ("Asia/Shanghai") reaches the process environment, and the C
// runtime would read it as a zone named "Asi" at UTC. No Windows zone setting has a '/': drop
// such a TZ before the first time call, so the runtime takes the system's zone as on Windows.
struct RuntimeZoneFromSystem {
    // Runs during static initialization of this translation unit. _putenv with "TZ=" removes the
    // variable, and _tzset makes the runtime read its zone again.
    RuntimeZoneFromSystem() {
        const char* zone = std::getenv("TZ");
        if (zone && std::strchr(zone, '/')) {
            _putenv("TZ=");
            _tzset();
        }
    }
} g_runtimeZoneFromSystem;

// Returns 0 for fields outside these ranges or when _mktime64 fails. The day is not checked
// against the month, so _mktime64 normalizes it: 2023-02-31 becomes 2023-03-03. nDST is passed
// through as tm_isdst, and a negative value lets the runtime decide.
__time64_t LocalToTime(int year, int month, int day, int hour, int minute, int second, int nDST) {
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59) {
        return 0;
    }
    struct tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = nDST;
    __time64_t time = _mktime64(&local);
    return time == -1 ? 0 : time;
}

// strftime into a CString, growing the buffer while the result does not fit.
CString FormatTm(const char* format, const struct tm* when) {
    CString out;
    if (!format || !*format || !when) return out;
    // Tries buffers of 128, 512, 2048, 8192 and 32768 characters. strftime returns 0 when the
    // result does not fit, which moves on to the next size. When none fits, the result is empty.
    for (int size = 128; size <= 64 * 1024; size *= 4) {
        char* buffer = out.GetBuffer(size);
        // GetBuffer(size) leaves room for size characters plus the terminator, hence size + 1.
        size_t written = std::strftime(buffer, size + 1, format, when);
        if (written > 0 || size >= 64 * 1024) {
            out.ReleaseBuffer(static_cast<int>(written));
            return out;
        }
    }
    out.ReleaseBuffer(0);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- CTimeSpan

CTimeSpan::CTimeSpan(LONG days, int hours, int minutes, int seconds)
    : m_span(seconds + 60 * (minutes + 60 * (hours + static_cast<__time64_t>(24) * days))) {}

// %D gives the whole days, and %H, %M and %S two-digit fields. %% gives a single %, and any other
// letter is copied together with its %.
CString CTimeSpan::Format(const char* format) const {
    CString out;
    if (!format) return out;
    for (const char* p = format; *p; ++p) {
        // A % as the last character is copied as it is.
        if (*p != '%' || !p[1]) {
            out.AppendChar(*p);
            continue;
        }
        switch (*++p) {
            case 'D': out.AppendFormat("%I64d", static_cast<long long>(GetDays())); break;
            case 'H': out.AppendFormat("%02ld", GetHours()); break;
            case 'M': out.AppendFormat("%02ld", GetMinutes()); break;
            case 'S': out.AppendFormat("%02ld", GetSeconds()); break;
            case '%': out.AppendChar('%'); break;
            default: out.AppendChar('%'); out.AppendChar(*p); break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- CTime

CTime CTime::GetCurrentTime() { return CTime(_time64(nullptr)); }

bool CTime::IsValidFILETIME(const FILETIME& fileTime) {
    FILETIME local;
    SYSTEMTIME system;
    // Uses the same two conversions as the FILETIME constructor, so a time that passes here
    // converts there.
    return FileTimeToLocalFileTime(&fileTime, &local) && FileTimeToSystemTime(&local, &system);
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int nDST)
    : m_time(LocalToTime(year, month, day, hour, minute, second, nDST)) {}

// Years before 1900 give 0. Milliseconds and the day of the week are ignored.
CTime::CTime(const SYSTEMTIME& st, int nDST)
    : m_time(st.wYear < 1900 ? 0 : LocalToTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)) {}

// The UTC file time is turned into local fields, which _mktime64 reads back as local time. m_time
// stays 0 if a conversion fails.
CTime::CTime(const FILETIME& fileTime, int nDST) : m_time(0) {
    FILETIME local;
    SYSTEMTIME st;
    if (FileTimeToLocalFileTime(&fileTime, &local) && FileTimeToSystemTime(&local, &st))
        m_time = CTime(st, nDST).m_time;
}

// When _localtime64 fails, the struct is zeroed and still returned. The getters then give year
// 1900, month 1, day 0 and day of week 1.
struct tm* CTime::GetLocalTm(struct tm* local) const {
    if (!local) return nullptr;
    const struct tm* converted = _localtime64(&m_time);
    if (converted) {
        *local = *converted;
    } else {
        std::memset(local, 0, sizeof *local);
    }
    return local;
}

struct tm* CTime::GetGmtTm(struct tm* gmt) const {
    if (!gmt) return nullptr;
    const struct tm* converted = _gmtime64(&m_time);
    if (converted) {
        *gmt = *converted;
    } else {
        std::memset(gmt, 0, sizeof *gmt);
    }
    return gmt;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    const struct tm* local = _localtime64(&m_time);
    // On failure st is left untouched.
    if (!local) return false;
    st.wYear = static_cast<WORD>(local->tm_year + 1900);
    st.wMonth = static_cast<WORD>(local->tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(local->tm_wday);
    st.wDay = static_cast<WORD>(local->tm_mday);
    st.wHour = static_cast<WORD>(local->tm_hour);
    st.wMinute = static_cast<WORD>(local->tm_min);
    st.wSecond = static_cast<WORD>(local->tm_sec);
    // Milliseconds are always 0, since m_time counts whole seconds.
    st.wMilliseconds = 0;
    return true;
}

int CTime::GetYear() const { struct tm t; return GetLocalTm(&t)->tm_year + 1900; }
int CTime::GetMonth() const { struct tm t; return GetLocalTm(&t)->tm_mon + 1; }
int CTime::GetDay() const { struct tm t; return GetLocalTm(&t)->tm_mday; }
int CTime::GetHour() const { struct tm t; return GetLocalTm(&t)->tm_hour; }
int CTime::GetMinute() const { struct tm t; return GetLocalTm(&t)->tm_min; }
int CTime::GetSecond() const { struct tm t; return GetLocalTm(&t)->tm_sec; }
// tm_wday counts from Sunday as 0, so this returns 1 for Sunday through 7 for Saturday.
int CTime::GetDayOfWeek() const { struct tm t; return GetLocalTm(&t)->tm_wday + 1; }

CString CTime::Format(const char* format) const {
    const struct tm* local = _localtime64(&m_time);
    // An empty string when the time cannot be converted to local fields.
    if (!local) return CString();
    struct tm copy = *local;  // strftime may itself use the runtime's static tm
    return FormatTm(format, &copy);
}

CString CTime::FormatGmt(const char* format) const {
    const struct tm* gmt = _gmtime64(&m_time);
    // Same as Format, but with UTC fields.
    if (!gmt) return CString();
    struct tm copy = *gmt;
    return FormatTm(format, &copy);
}
