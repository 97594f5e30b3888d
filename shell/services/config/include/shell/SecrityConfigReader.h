// TSecrityConfigReader: the XML document loader of the shell's configuration readers. It reads
// the plain file, or its compressed companion (path + ".data") through Squeezel.dll when the
// debug switch "EnableConfigSecrity" is on (also when "MIVDebugConfig" cannot be found).
#pragma once

#include <windows.h>

#include <tinyxml.h>

class TSecrityConfigReader : public TiXmlDocument {
public:
    // True when the document holds the file's content. In the secured form a ".data" file that
    // is missing, unreadable or empty also gives true, with an empty document (no root element),
    // so readers treat the file as missing. False for a NULL or empty path, a parse error, or a
    // secured read without Squeezel.dll in the program folder.
    bool LoadConfigFile(const char* path);

    // "EnableConfigSecrity" of "MIVDebugConfig"; TRUE without that object.
    BOOL IsSecurity();
    // The parser's own file load, default encoding.
    bool LoadPlain(const char* path);
    // Decompresses path + ".data" with the program folder's Squeezel.dll and parses the text.
    bool LoadSecured(const char* path);
};
