// The customer's own code list: securities with a buy and a sell price each, kept as one line of
// JSON text ({"extend":[...]}, entries sorted by code) in config\mycode.xml.
#pragma once

#include <map>
#include <mutex>

#include "files/file_load.h"
#include "fw/String.h"

// The longest code list file read. A customer follows a few hundred securities, a few thousand at
// most, at under 100 bytes each; this holds some forty thousand, more than all the markets list.
const size_t kMycodeFileByteLimit = 4 * 1024 * 1024;

struct MycodeRecord {
    CString markettype;
    CString code;
    CString buyprice;
    CString sellprice;
};

class CMycodeList {
public:
    explicit CMycodeList(const CString& path);
    CMycodeList(const CMycodeList&) = delete;
    CMycodeList& operator=(const CMycodeList&) = delete;

    // Replaces the list with the entries of json and writes the file. A list from the quote
    // client (fromClient) carries no prices: stored prices of codes it keeps survive, new codes
    // get "0"; a stored file that holds no such list, or is longer than kMycodeFileByteLimit, is
    // first kept aside under a name the log gives. A text that is not such a list, a list that
    // cannot be written, or one from the quote client while the stored file is there but cannot be
    // read, or holds no list and cannot be moved aside, changes neither the list nor the file (and
    // is logged).
    void Save(const char* json, BOOL fromClient);
    // The stored line, or an empty text when there is no file, it cannot be read or is longer than
    // kMycodeFileByteLimit.
    void Fetch(CString& out);

private:
    // The stored line into line (empty unless Loaded); error: the reason it cannot be read; empty:
    // whether the whole file holds no byte (so too when Missing or Unopened; a file too long to be
    // read is Damaged and not empty).
    files::FileLoad ReadStoredLine(CString& line, unsigned long* error = nullptr, bool* empty = nullptr) const;
    bool WriteStoredLine(const std::string& line) const;

    CString m_path;
    // Both the UI thread and the IPC receiving thread save: one rebuild and write at a time.
    std::mutex m_lock;
    std::map<CString, MycodeRecord> m_codes;  // by code, byte order
};
