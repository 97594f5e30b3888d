#include "SoftwareCatalogue.h"

#include <io.h>
#include <windows.h>

#include <tinyxml.h>

#include "LogClient.h"
#include "files/existing_file.h"
#include "files/file_load.h"
#include "files/path_parts.h"
#include "shell/common/AppFolders.h"

namespace {

int IntAttribute(const TiXmlElement* element, const char* name) {
    int value = 0;
    return element->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : 0;
}

CString TextAttribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? CString(value) : CString();
}

// The part after the last path separator.
CString BaseName(const CString& name) {
    int slash = name.ReverseFind('\\');
    int other = name.ReverseFind('/');
    if (other > slash) slash = other;
    return name.Mid(slash + 1);
}

bool Exists(const CString& path) { return _access(path, 0) == 0; }

}  // namespace

CString SoftwareCataloguePath() { return GetAppFolder() + "software\\config\\software.xml"; }

CString SoftwareResourceFolder() { return GetAppFolder() + "software\\resource\\"; }

int ReadSoftwareCatalogue(const CString& path, std::vector<SoftwareEntry>& entries, const char* label) {
    if (!Exists(path)) return 0;
    TiXmlDocument document;
    // Read sharing writing and deleting: the software manager rewrites this file while we may read
    // it, and this read must never refuse its save.
    if (files::LoadXmlDocument(document, path.GetString()) != files::FileLoad::Loaded) return -1;

    entries.clear();
    const TiXmlElement* application = document.FirstChildElement("application");
    const TiXmlElement* record = application ? application->FirstChildElement("record") : nullptr;
    const TiXmlElement* item = record ? record->FirstChildElement("item") : nullptr;
    for (; item; item = item->NextSiblingElement()) {
        int state = IntAttribute(item, "state");
        SoftwareEntry entry;
        entry.id = IntAttribute(item, "id");
        if (entry.id == 0 || state <= 1) continue;
        entry.name = TextAttribute(item, "name");
        entry.ico = TextAttribute(item, "ico");
        entry.locver = TextAttribute(item, "locver");
        entry.version = TextAttribute(item, "version");
        LogLine(LOG_INFO, __LINE__, label, "[软件入口]加载 id=%d,name=%s,m_szIco=%s,nState=%d", entry.id,
                entry.name.GetString(), entry.ico.GetString(), state);
        entries.push_back(entry);
    }
    return static_cast<int>(entries.size());
}

CString SoftwareIconPath(const CString& resourceFolder, const CString& ico) {
    // The catalogue comes from outside the program: its name must not lead out of the folder, and
    // a device under it would be opened on the window thread to draw it (a serial port may block).
    const CString base = BaseName(ico);
    const CString path = resourceFolder + base;
    if (files::IsContainedRelativePath(base.GetString()) && files::IsExistingFile(path.GetString())) return path;
    return resourceFolder + "noimage.png";
}

CString MenuIconCopyPath(const CString& iconPath) {
    int nameStart = iconPath.ReverseFind('\\') + 1;
    int dot = iconPath.ReverseFind('.');
    CString stem = dot >= nameStart ? iconPath.Left(dot) : iconPath;
    return stem + "_ico.png";
}

namespace {

// Starts software\Kitharn.exe hidden from the program folder with the argument text after its
// quoted path; the command line is answered for the log.
CString LaunchSoftwareManager(const CString& arguments) {
    CString folder = GetAppFolder();
    CString program = folder + "software\\Kitharn.exe";
    CString commandLine;
    commandLine.Format("\"%s\"%s", program.GetString(), arguments.GetString());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    CString writable = commandLine;
    if (::CreateProcessA(program, writable.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                         &process)) {
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    writable.ReleaseBuffer();
    return commandLine;
}

}  // namespace

void OpenSoftwareManagerFor(int id, const char* label) {
    CString arguments;
    if (id > 0) arguments.Format(" -softid %d", id);
    CString commandLine = LaunchSoftwareManager(arguments);
    LogLine(LOG_INFO, __LINE__, label, "[软件入口]打开 软件:%d 程序:%s", id, commandLine.GetString());
}

void StartHiddenUpgrade(int id) {
    CString arguments;
    arguments.Format(" -hideMainWindow -softid %d ", id);
    LaunchSoftwareManager(arguments);
}
