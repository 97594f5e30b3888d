// The update client's small helpers: text splitting, the program folder, folder creation and
// removal; and the two records that the client exports (an update server and a change-log entry).
// One static library: Uplorn.dll, the patch installer and the software manager link the same code.
#pragma once

#include <vector>

#include "fw/String.h"
#include "update/UplornExport.h"

class UPLORN_API CUpdateHelper {
public:
    CUpdateHelper();
    virtual ~CUpdateHelper();
    CUpdateHelper(const CUpdateHelper&);
    CUpdateHelper& operator=(const CUpdateHelper&);

    // Splits text at separator and at tabs; empty parts are dropped. The number of parts (0 for NULL).
    static int SplitParam(const char* text, std::vector<CString>& parts, char separator);
    // Folder of the running program (the host, not this library), without a trailing separator.
    static CString GetCurrentDir();
    // Creates every missing folder of path after its first part; the last part is a folder too.
    static void CheckPath(const char* path);
    // Deletes the folder and everything in it; what cannot be deleted stays.
    static void RemoveDir(const char* path);
};

// One update server: a host name or address, optionally "http://" in front and a path behind.
struct UPLORN_API UP_SERVER_CFG {
    UP_SERVER_CFG();
    UP_SERVER_CFG(const UP_SERVER_CFG& other);
    UP_SERVER_CFG& operator=(const UP_SERVER_CFG& other);
    ~UP_SERVER_CFG();

    CString address;
    int port;   // left to whoever fills the record
};

// One entry of the change log: the version it describes and its text.
struct UPLORN_API LOGITEM {
    LOGITEM();
    LOGITEM(const LOGITEM& other);
    LOGITEM& operator=(const LOGITEM& other);
    ~LOGITEM();

    int major;
    int minor;
    int patch;
    CString text;
};
