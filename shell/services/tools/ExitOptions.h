// The exit options of config\othercfg.xml (config/closecfg/cfg: "enable", "isexist", "type"):
// read once on first use, kept in memory, and the whole document written back on every change. A
// file that is there but cannot be read is never written over: until it can be read, gets give
// their defaults and sets are refused (logged), and each use tries to read it again.
#pragma once

#include <memory>

#include "fw/String.h"

class TiXmlDocument;

class CExitOptions {
public:
    explicit CExitOptions(const CString& path);
    ~CExitOptions();
    CExitOptions(const CExitOptions&) = delete;
    CExitOptions& operator=(const CExitOptions&) = delete;

    // The attribute's number (atoi), or defaultValue when the file or the attribute is missing or
    // the file cannot be read; a missing element or document is logged under label.
    int Read(const char* attribute, int defaultValue, const char* label);
    // Sets the attribute, making the elements that are missing, and saves the document; nothing
    // is set while the file cannot be read.
    void Write(const char* attribute, int value, const char* label);

private:
    TiXmlDocument* Document(const char* label);

    CString m_path;
    std::unique_ptr<TiXmlDocument> m_document;
};
