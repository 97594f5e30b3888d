// The exit options of config\othercfg.xml (config/closecfg/cfg: "enable", "isexist", "type"):
// read once on first use, kept in memory, and the whole document written back on every change.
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

    // The attribute's number (atoi), or defaultValue when the file or the attribute is missing;
    // a missing element is logged under label.
    int Read(const char* attribute, int defaultValue, const char* label);
    // Sets the attribute, making the elements that are missing, and saves the document.
    void Write(const char* attribute, int value, const char* label);

private:
    TiXmlDocument* Document();

    CString m_path;
    std::unique_ptr<TiXmlDocument> m_document;
};
