/*
 * Loads a configuration document either straight from its file or, when the debug switch asks for
 * it, by decompressing the companion ".data" file through Squeezel.dll and parsing the text; the
 * choice is made anew at each LoadConfigFile.
 */
#include "shell/SecrityConfigReader.h"

#include <string>

#include "HostBinding.h"
#include "LogClient.h"
#include "SqueezelLib.h"
#include "files/xml_read.h"
#include "shell/IMIVDebugConfig.h"
#include "shell/common/AppFolders.h"

bool TSecrityConfigReader::LoadConfigFile(const char* path) {
    if (!path || !*path) return false;
    return IsSecurity() ? LoadSecured(path) : LoadPlain(path);
}

BOOL TSecrityConfigReader::IsSecurity() {
    IMIVDebugConfig* debug = static_cast<IMIVDebugConfig*>(HostGetObject("MIVDebugConfig", ""));
    return debug ? debug->GetEnableConfigSecrity() : TRUE;
}

bool TSecrityConfigReader::LoadPlain(const char* path) { return files::LoadXmlFile(*this, path); }

bool TSecrityConfigReader::LoadSecured(const char* path) {
    static const char kLabel[] = "TSecrityConfigReader::LoadSecured";
    CString library;
    library.Format("%sSqueezel.dll", GetAppFolder().GetString());
    // The library is freed when this object goes out of scope, at each return below.
    CSqueezelLib squeezel;  // loaded for this read only
    if (squeezel.Load(library) != 0) {
        LogLine(LOG_ERROR, __LINE__, kLabel, "cannot load %s (%d)", library.GetString(), static_cast<int>(GetLastError()));
        return false;
    }
    CString dataFile;
    // E.g. config\global_config.xml is read from config\global_config.xml.data.
    dataFile.Format("%s.data", path);
    std::string text;
    int result = squeezel.DecompressToString(dataFile, text);
    if (result != 0) {
        // Left as an empty document: the caller finds nothing and treats the file as missing.
        LogLine(LOG_ERROR, __LINE__, kLabel, "cannot read %s (%d)", dataFile.GetString(), result);
        return true;
    }
    // An empty decompressed text is also taken as an empty document rather than a parse error.
    if (text.empty()) return true;
    if (!files::ParseXml(*this, text.c_str())) {
        LogLine(LOG_ERROR, __LINE__, kLabel, "%s: %s (row %d)", dataFile.GetString(), ErrorDesc(), ErrorRow());
        return false;
    }
    return true;
}
