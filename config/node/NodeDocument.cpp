/*
 * Implements CNodeDocument: loading from a file or from text, saving by whole-file replacement,
 * and the XPath evaluations and selections the node wrappers make. It also provides plain TinyXML
 * helpers for attributes, child lookup and counting. LoadOrStart chooses between the loaded file,
 * a newly written empty document, and an empty in-memory one when an existing file does not parse;
 * SaveFile then refuses to write over that file.
 */
#include "NodeDocument.h"

#include <cstdio>

#include <files/file_load.h>
#include <files/safe_save.h>
#include <files/xml_read.h>

#include "LogClient.h"

// The document LoadOrStart falls back to: an empty root element only.
const char kEmptyRootDocument[] = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n\t<root />";

CNodeDocument::CNodeDocument() : m_root(nullptr) {}

CNodeDocument::~CNodeDocument() {}

BOOL CNodeDocument::LoadFile(const CString& path) {
    // Cleared first, so a failed load never leaves the previous content or a stale root behind.
    m_document.Clear();
    bool ok = !path.IsEmpty() && files::LoadXmlDocument(m_document, path.GetString()) == files::FileLoad::Loaded;
    m_root = m_document.RootElement();
    OutputDebugStringA(ok ? "LoadFile True" : "LoadFile False");
    return ok ? TRUE : FALSE;
}

BOOL CNodeDocument::LoadXml(const char* text) {
    m_document.Clear();
    if (text) files::ParseXml(m_document, text);
    // A null text fails without parsing; otherwise success means the parser reported no error.
    bool ok = text && !m_document.Error();
    m_root = m_document.RootElement();
    OutputDebugStringA(ok ? "LoadXml True" : "LoadXml False");
    return ok ? TRUE : FALSE;
}

BOOL CNodeDocument::SaveFile(const CString& path) {
    if (path.IsEmpty()) return FALSE;
    // Compared without case, so the kept file cannot be overwritten through a differently cased
    // path.
    if (!m_keptFile.IsEmpty() && m_keptFile.CompareNoCase(path) == 0) return FALSE;
    return files::SaveXmlSafely(m_document, path.GetString()) ? TRUE : FALSE;
}

BOOL CNodeDocument::LoadOrStart(const CString& path) {
    if (LoadFile(path)) return TRUE;
    // From here on, the document in memory is the empty root, whatever follows.
    LoadXml(kEmptyRootDocument);
    // With an empty path the file check is skipped and SaveFile returns FALSE, so LoadOrStart("")
    // gives FALSE over an empty in-memory document.
    if (!path.IsEmpty() && GetFileAttributesA(path.GetString()) != INVALID_FILE_ATTRIBUTES) {
        LogToService(LOG_ERROR, "Corvane", "%s cannot be read; it is kept as it is and an empty configuration is used",
                     path.GetString());
        m_keptFile = path;
        // A kept file gives TRUE as long as the empty root parsed; nothing is written.
        return m_root != nullptr;
    }
    return SaveFile(path);
}

int CNodeDocument::EvalInt(TiXmlNode* context, const std::string& expression, const xpath::Values& values) {
    CString text;
    // A missing or non-numeric result gives 0.
    return atoi(EvalString(text, context, expression, values).GetString());
}

CString& CNodeDocument::EvalString(CString& out, TiXmlNode* context, const std::string& expression,
                                   const xpath::Values& values) {
    std::string value;
    // A NULL context evaluates from the root element.
    xpath::StringValue(context ? context : m_root, expression, &value, values);
    out = value.c_str();
    return out;
}

TiXmlNode* CNodeDocument::SelectNode(const std::string& basePath, const std::string& subPath, int index,
                                     const xpath::Values& values) {
    if (!m_root) return nullptr;
    TiXmlNode* base = xpath::FirstNode(m_root, basePath);
    return SelectChild(index, base ? base : m_root, subPath, values);
}

TiXmlNode* CNodeDocument::SelectChild(int index, TiXmlNode* context, const std::string& subPath,
                                      const xpath::Values& values) {
    if (!context) context = m_root;
    if (!context) return nullptr;
    if (index == -1) return xpath::FirstNode(context, subPath, values);
    char position[32];
    // Positions are 1-based in the expression: index 2 appends "[3]", so "Item" becomes "Item[3]",
    // and a key path gets the position after its key step.
    snprintf(position, sizeof position, "[%d]", index + 1);
    return xpath::FirstNode(context, subPath + position, values);
}

CString AttributeText(TiXmlNode* node, const char* name) {
    TiXmlElement* element = node ? node->ToElement() : nullptr;
    const char* value = element ? element->Attribute(name) : nullptr;
    return CString(value ? value : "");
}

TiXmlElement* ChildElementNamed(TiXmlNode* node, const char* tag) {
    for (TiXmlElement* child = node ? node->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
        if (strcmp(child->Value(), tag) == 0) return child;
    return nullptr;
}

TiXmlElement* DescendantNamed(TiXmlNode* top, const char* tag) {
    // Iterative walk: a deep document must not exhaust the stack.
    TiXmlNode* node = top ? top->FirstChild() : nullptr;
    while (node) {
        // top itself is never tested; only the nodes below it are.
        if (TiXmlElement* element = node->ToElement())
            if (strcmp(element->Value(), tag) == 0) return element;
        if (node->FirstChild()) {
            node = node->FirstChild();
            continue;
        }
        while (node && node != top && !node->NextSibling()) node = node->Parent();
        if (!node || node == top) break;
        node = node->NextSibling();
    }
    return nullptr;
}

int CountFromFirst(TiXmlNode* node, const char* tag) {
    TiXmlElement* first = ChildElementNamed(node, tag);
    int count = 0;
    // Every following sibling element is counted, whatever its tag: children Item, Other, Item
    // give 3, and Other, Item gives 1.
    for (TiXmlElement* at = first; at; at = at->NextSiblingElement()) ++count;
    return count;
}
