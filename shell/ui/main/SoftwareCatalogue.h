// The software manager's catalogue (software\config\software.xml) as the main window reads it:
// the installed programs, their icon files in software\resource\, and how one is opened.
#pragma once

#include <vector>

#include "fw/String.h"

struct SoftwareEntry {
    int id = 0;
    CString name;
    CString ico;      // icon file name as the catalogue gives it
    CString locver;
    CString version;
};

// "<program folder>software\config\software.xml".
CString SoftwareCataloguePath();
// "<program folder>software\resource\".
CString SoftwareResourceFolder();

// Reads the installed programs (id not 0, state above 1) in file order into entries, logging each
// under label. 0 when the file does not exist (entries untouched), -1 when it does not parse
// (entries untouched); otherwise entries is replaced and its count returned.
int ReadSoftwareCatalogue(const CString& path, std::vector<SoftwareEntry>& entries, const char* label);

// The icon file of a catalogue entry: only the base name of the catalogue's ico text is taken,
// inside the resource folder; a name that is empty or "..", holds ':', names a device (COM1.png),
// or that names no file there (a folder neither) gives "noimage.png" of the same folder.
CString SoftwareIconPath(const CString& resourceFolder, const CString& ico);
// The name of an icon's 18 x 18 copy beside it: the picture's base name without its extension
// followed by "_ico.png", so that the copy never overwrites the picture itself.
CString MenuIconCopyPath(const CString& iconPath);

// Starts the software manager for the program id (none when id <= 0), hidden, from the program
// folder, logging under label; the result is not reported.
void OpenSoftwareManagerFor(int id, const char* label);
// Starts the software manager hidden for a forced upgrade of one program ("-hideMainWindow
// -softid <id> ", ending in a blank).
void StartHiddenUpgrade(int id);
