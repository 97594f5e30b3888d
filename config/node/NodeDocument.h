// The document behind a trade-side list: a TinyXML document with its root element and the
// XPath selections the node wrappers make. Outside text never goes into an expression: keys
// travel as evaluator values.
#pragma once

#include <windows.h>

#include <string>

#include <tinyxml.h>
#include <xpath/XPath.h>

#include "fw/String.h"

class CNodeDocument {
public:
    CNodeDocument();
    ~CNodeDocument();
    CNodeDocument(const CNodeDocument&) = delete;
    CNodeDocument& operator=(const CNodeDocument&) = delete;

    // Root element set after every attempt (NULL when the document has no element).
    BOOL LoadFile(const CString& path);
    BOOL LoadXml(const char* text);
    // Replaces the file whole (a failed write leaves the old one); FALSE then, for an empty path
    // and for the file this document must not overwrite.
    BOOL SaveFile(const CString& path);
    // The file; a missing one is started as an empty "root" document written at once (FALSE
    // when that write fails). A file that exists but does not parse is reported and kept as it
    // is: the document starts empty in memory and never writes over it.
    BOOL LoadOrStart(const CString& path);

    int EvalInt(TiXmlNode* context, const std::string& expression, const xpath::Values& values = xpath::Values());
    CString& EvalString(CString& out, TiXmlNode* context, const std::string& expression,
                        const xpath::Values& values = xpath::Values());
    // basePath from the root element picks the context (the root element when it finds
    // nothing), then SelectChild from there.
    TiXmlNode* SelectNode(const std::string& basePath, const std::string& subPath, int index,
                          const xpath::Values& values = xpath::Values());
    // subPath from context (NULL: the root element); index -1 as is, else its (index+1)-th match.
    TiXmlNode* SelectChild(int index, TiXmlNode* context, const std::string& subPath,
                           const xpath::Values& values = xpath::Values());

    TiXmlElement* Root() const { return m_root; }
    TiXmlDocument& Document() { return m_document; }

private:
    TiXmlDocument m_document;
    TiXmlElement* m_root;
    CString m_keptFile;  // a file that did not parse: never overwritten
};

// The text of an empty trade-side document.
extern const char kEmptyRootDocument[];

// The attribute's text ("" when missing) and the runtime library's conversions of it.
CString AttributeText(TiXmlNode* node, const char* name);

// The first child element of node whose tag is tag (compared in code), or NULL.
TiXmlElement* ChildElementNamed(TiXmlNode* node, const char* tag);
// The first element below top, in document order, whose tag is tag, or NULL.
TiXmlElement* DescendantNamed(TiXmlNode* top, const char* tag);
// Elements from the first child element named tag through every following sibling element.
int CountFromFirst(TiXmlNode* node, const char* tag);
