// The logging service's registry object "Logrion.QVLogger": one line per call, formatted by the
// service for the module named in the call. Only slot 1 is called.
#pragma once

#include <cstdarg>

class IQVLogger {
public:
    virtual void Reserved0() = 0;
    // Writes the text formatted from format and args (printf rules) at level for module.
    virtual void LogV(int level, const char* module, const char* format, va_list args) = 0;
    virtual void Reserved2() = 0;

protected:
    ~IQVLogger() {}
};
