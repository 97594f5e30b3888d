// Bases of the quote-side configuration interfaces: ICfgBase writes the object's user layer
// back; INotify carries no operation.
#pragma once

#include <windows.h>

class INotify {
protected:
    ~INotify() {}
};

class ICfgBase {
public:
    // Saves the object's user layer; FALSE when the file could not be written.
    virtual BOOL Save() = 0;

protected:
    ~ICfgBase() {}
};
