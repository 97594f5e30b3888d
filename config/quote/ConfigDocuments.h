// The layered documents of the quote side, one per configuration file, created and loaded the
// first time an object asks for one and kept until the module is unloaded.
#pragma once

#include <windows.h>

#include "fw/String.h"

class CConfigBase;

// The table's entries; objects that read the same file share its entry's document.
enum ConfigDocumentId {
    CFG_DOC_COLOR = 0,            // config\ColorFont\QvColor.xml
    CFG_DOC_FONT,                 // config\ColorFont\QvFont.xml
    CFG_DOC_QVSYSTEM,             // config\QvSystem.xml
    CFG_DOC_DISPCOLUMN,           // config\DispColumn.xml
    CFG_DOC_REPORTCOLUMN,         // config\ReportColumn.xml
    CFG_DOC_REPORTTAB,            // config\ReportTab.xml
    CFG_DOC_SERVER,               // config\Server.xml
    CFG_DOC_CODEMARK,             // config\QvCodeMarkUser.xml (user layer only)
    CFG_DOC_KEYBOARD,             // config\Keyboard.xml
    CFG_DOC_TECHKLINE,            // config\TechKLine.xml
    CFG_DOC_KLINEPOSITION,        // config\KLinePositionLayout.xml (user layer only)
    CFG_DOC_FORMULA,              // config\formula.xml (user layer only)
    CFG_DOC_MENUBAR,              // config\MenuBar.xml
    CFG_DOC_DOCKMANAGER,          // config\DockManager.xml
    CFG_DOC_DATACACHE,            // config\QvSystem.xml again: the data cache settings
    CFG_DOC_EQS_STRATEGY_DLL,     // config\eQSStrategy.xml: strategy modules
    CFG_DOC_EQS_STRATEGY_FEE,     // config\eQSStrategy.xml again: strategy trading fees
    CFG_DOC_COUNT
};

class CConfigDocuments {
public:
    // Files are taken from folder (with a trailing backslash); the program folder by default.
    CConfigDocuments();
    explicit CConfigDocuments(const CString& folder);
    // Destroys the documents in table order; each saves its user layer when it was modified.
    ~CConfigDocuments();
    CConfigDocuments(const CConfigDocuments&) = delete;
    CConfigDocuments& operator=(const CConfigDocuments&) = delete;

    // The entry's document, created and loaded on the first call; NULL for an unknown id.
    // Entries over the same file hand out one document, so a change made through one object is
    // seen by the others and no save overwrites another's change.
    CConfigBase* Get(ConfigDocumentId id);
    // The folder the files are taken from, with its trailing backslash.
    const CString& Folder() const { return m_folder; }

private:
    CString m_folder;
    CConfigBase* m_documents[CFG_DOC_COUNT];  // owned; shared entries stay NULL here
};
