// Thin client of the outside logging library "Logrion.dll": a logger per module name, lines
// with a level. Without the library every call does nothing; nothing depends on logging.
#pragma once

#include <windows.h>

#include "fw/String.h"

enum {
    LOG_DEBUG = 10000,
    LOG_INFO = 20000,
    LOG_ERROR = 40000,
};

// The logger object handed out by the library; slots in this order.
class ILogger {
public:
    virtual void Release() = 0;
    // Non-zero when lines of that level are written.
    virtual int IsEnabled(int level) = 0;
    virtual void Log(int level, const CString& text) = 0;
    virtual void Reserved3() = 0;

protected:
    ~ILogger() {}
};

class CLogClient {
public:
    // Loads the library (once per module) and asks it for the logger of moduleName.
    explicit CLogClient(const char* moduleName);
    ~CLogClient();
    CLogClient(const CLogClient&) = delete;
    CLogClient& operator=(const CLogClient&) = delete;

    // Gives the logger back; the client logs nothing afterwards. The last release unloads the library.
    void Release();
    // The logger's answer; 0 without a logger.
    int IsEnabled(int level);
    ILogger* Logger() const { return m_logger; }

private:
    ILogger* m_logger = nullptr;
    bool m_counted = false;
};

// Formats (printf rules) and hands the text to the client's logger; nothing without one.
// Callers test IsEnabled first so that a disabled level costs no formatting.
void LogPrint(CLogClient* client, int level, const char* format, ...);

// The main program's client (NULL until the program sets one; a client clears it when it goes).
CLogClient* GetMainLogClient();
void SetMainLogClient(CLogClient* client);

// The main program's own client: it becomes the main client when it is built.
class CMainLogClient : public CLogClient {
public:
    explicit CMainLogClient(const char* moduleName) : CLogClient(moduleName) { SetMainLogClient(this); }
};

// One line through the main client, when it enables the level: "%d>%s " with the source line
// and the operation's label ("Class::Method"), then the message.
void LogLine(int level, int line, const char* label, const char* format, ...)
    __attribute__((format(ms_printf, 4, 5)));

// Second road to the log: the object "Logrion.QVLogger" of the registry, slot 1, which formats
// the line itself (callers pass outside text through "%s", never as the format).
void LogToService(int level, const char* module, const char* format, ...)
    __attribute__((format(ms_printf, 3, 4)));
