/*
 * Keeps one configuration document, created on first request, for each owner entry of a fixed
 * table. Each entry gives a system file, a user file and a built-in resource for one document id,
 * and names the entry whose document serves that id. Get creates the owner's CConfigBase on first
 * request, loads it from the owner's entry and returns the same object afterwards. The destructor
 * deletes every document created.
 */
#include "ConfigDocuments.h"

#include <new>

#include "ConfigBase.h"
#include "LingvarIds.h"
#include "shell/common/AppFolders.h"

namespace {

struct DocumentFile {
    const char* systemFile;  // "" when the file has no system layer
    const char* userFile;    // "": derived from the system file
    UINT resourceId;         // built-in document, 0 when none
    ConfigDocumentId owner;  // the entry that holds the document of this file
};

// Indexed by ConfigDocumentId. Ids that name the same owner share one document, which is loaded
// from the owner's row only.
const DocumentFile kFiles[CFG_DOC_COUNT] = {
    {"config\\ColorFont\\QvColor.xml", "config\\ColorFont\\QvColorUser.xml", IDR_XML_COLOR, CFG_DOC_COLOR},
    {"config\\ColorFont\\QvFont.xml", "config\\ColorFont\\QvFontUser.xml", IDR_XML_FONT, CFG_DOC_FONT},
    {"config\\QvSystem.xml", "config\\QvSystemUser.xml", IDR_XML_SYSTEM, CFG_DOC_QVSYSTEM},
    {"config\\DispColumn.xml", "config\\DispColumnUser.xml", IDR_XML_DISPCOLUMN, CFG_DOC_DISPCOLUMN},
    {"config\\ReportColumn.xml", "config\\ReportColumnUser.xml", IDR_XML_REPORTCOLUMN, CFG_DOC_REPORTCOLUMN},
    {"config\\ReportTab.xml", "config\\ReportTabUser.xml", IDR_XML_REPORTTAB, CFG_DOC_REPORTTAB},
    {"config\\Server.xml", "config\\ServerUser.xml", IDR_XML_SERVER, CFG_DOC_SERVER},
    {"", "config\\QvCodeMarkUser.xml", 0, CFG_DOC_CODEMARK},
    {"config\\Keyboard.xml", "", IDR_XML_KEYBOARD, CFG_DOC_KEYBOARD},
    {"config\\TechKLine.xml", "", IDR_XML_TECHKLINE, CFG_DOC_TECHKLINE},
    {"", "config\\KLinePositionLayout.xml", 0, CFG_DOC_KLINEPOSITION},
    {"", "config\\formula.xml", 0, CFG_DOC_FORMULA},
    {"config\\MenuBar.xml", "config\\MenuBarUser.xml", IDR_XML_MENUBAR, CFG_DOC_MENUBAR},
    {"config\\DockManager.xml", "config\\DockManagerUser.xml", IDR_XML_DOCK, CFG_DOC_DOCKMANAGER},
    {"config\\QvSystem.xml", "config\\QvSystemUser.xml", IDR_XML_SYSTEM, CFG_DOC_QVSYSTEM},
    {"config\\eQSStrategy.xml", "config\\eQSStrategyUser.xml", 0, CFG_DOC_EQS_STRATEGY_DLL},
    {"config\\eQSStrategy.xml", "config\\eQSStrategyUser.xml", 0, CFG_DOC_EQS_STRATEGY_DLL},
};

// An empty file name yields an empty path rather than the bare folder.
CString JoinIfNamed(const CString& folder, const char* file) { return *file ? folder + file : CString(); }

}  // namespace

CConfigDocuments::CConfigDocuments() : CConfigDocuments(GetAppFolder()) {}

// m_documents starts all NULL; nothing is read until Get is called.
CConfigDocuments::CConfigDocuments(const CString& folder) : m_folder(folder), m_documents() {}

CConfigDocuments::~CConfigDocuments() {
    for (CConfigBase*& document : m_documents) {
        delete document;
        document = nullptr;
    }
}

CConfigBase* CConfigDocuments::Get(ConfigDocumentId id) {
    if (id < 0 || id >= CFG_DOC_COUNT) return nullptr;
    const ConfigDocumentId owner = kFiles[id].owner;
    // Cached under the owner, not under id, so sharing ids get the same object.
    CConfigBase*& document = m_documents[owner];
    if (!document) document = new (std::nothrow) CConfigBase;
    if (!document) return nullptr;  // tried again on the next request
    // Load runs whenever IsLoaded reports false, not only on creation.
    if (!document->IsLoaded()) {
        const DocumentFile& file = kFiles[owner];
        document->Load(file.resourceId, JoinIfNamed(m_folder, file.systemFile), JoinIfNamed(m_folder, file.userFile));
    }
    return document;
}
