/*
 * Implements one configuration layer on a TinyXML document: it loads from the resource module or a
 * file, saves only when the modified flag is set, and offers XPath lookups with typed attribute
 * access. Path-based reads and writes find their node through FindNode. FindNode adds an optional
 * attribute-key step and passes the key value to Evaluate as a parameter. Evaluate searches from
 * the current node first and falls back to the root element. Each Set method raises modified, and
 * loads reset currentNode. ForgetSubtree has to run before a subtree is deleted so that
 * currentNode does not point into freed nodes.
 */
#include "MyXmlDocument.h"

#include <files/safe_save.h>
#include <xpath/XPath.h>

#include "BuiltinSource.h"

namespace {

// True when top is node itself or one of its ancestors; the walk stops at the top of the tree,
// whose Parent() is NULL.
bool IsInSubtree(const TiXmlNode* node, const TiXmlNode* top) {
    for (const TiXmlNode* at = node; at; at = at->Parent())
        if (at == top) return true;
    return false;
}

}  // namespace

CString KeyText(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// Uses six decimals from %f: 1.5 becomes "1.500000", so a double key matches only attribute text
// written in exactly that form.
CString KeyText(double value) {
    CString text;
    text.Format("%f", value);
    return text;
}

CMyXmlDocument::CMyXmlDocument() : modified(FALSE), loaded(FALSE), currentNode(nullptr) {}

CMyXmlDocument::~CMyXmlDocument() {}

BOOL CMyXmlDocument::LoadFromResource(UINT resId) {
    // Returns before clearing currentNode, so a zero id leaves the document and its current node
    // as they were; a failed parse does not reset loaded either.
    if (resId == 0) return FALSE;
    currentNode = nullptr;
    if (!ParseBuiltinDocument(resId, this)) return FALSE;
    loaded = TRUE;
    return TRUE;
}

BOOL CMyXmlDocument::LoadFromFile(const char* path) { return LoadFromFileTelling(path) == files::FileLoad::Loaded; }

files::FileLoad CMyXmlDocument::LoadFromFileTelling(const char* path, unsigned long* error) {
    // Cleared before the read because the read may replace the tree that the old current node
    // belonged to.
    currentNode = nullptr;
    // Read with every kind of sharing: a save of the same file meanwhile replaces it at once.
    const files::FileLoad outcome = files::LoadXmlDocument(*this, path ? path : "", error);
    // Only a full load sets loaded; any other outcome leaves the flag as it was, so a document
    // never loaded keeps finding nothing.
    if (outcome == files::FileLoad::Loaded) loaded = TRUE;
    return outcome;
}

void CMyXmlDocument::Close() {}

BOOL CMyXmlDocument::Save(const char* path) {
    // An unmodified document reports success without looking at path, even when path is empty or
    // NULL.
    if (!modified) return TRUE;
    if (!path || !*path || !files::SaveXmlSafely(*this, path)) return FALSE;
    modified = FALSE;
    return TRUE;
}

TiXmlNode* CMyXmlDocument::GetCurrentNode() {
    if (!loaded) return nullptr;
    return currentNode ? currentNode : RootElement();
}

int CMyXmlDocument::GetChildCount(TiXmlNode* node, const CString& name) {
    // A node with no children gives -1 here, while the path overload below checks FirstChild
    // itself and turns that case into 0.
    if (!node || !loaded || !node->FirstChild()) return -1;
    int count = 0;
    for (TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        if (name.IsEmpty() || name == child->Value()) ++count;
    return count;
}

int CMyXmlDocument::GetChildCount(const CString& path, const CString& keyName, const CString& keyValue,
                                  const CString& name) {
    if (path.IsEmpty() || !loaded) return -1;
    TiXmlNode* node = FindNode(path, keyName, keyValue);
    if (!node) return 0;
    return node->FirstChild() ? GetChildCount(node, name) : 0;
}

TiXmlNode* CMyXmlDocument::FindNode(const CString& path, const CString& attrName, double value) {
    return FindNode(path, attrName, KeyText(value));
}

TiXmlNode* CMyXmlDocument::FindNode(const CString& path, const CString& attrName, int value) {
    return FindNode(path, attrName, KeyText(value));
}

TiXmlNode* CMyXmlDocument::FindNode(const CString& path, const CString& attrName, const CString& value) {
    // Without a key name the value is ignored and the plain path lookup runs.
    if (attrName.IsEmpty()) return FindNode(path);
    if (path.IsEmpty() || !loaded || !RootElement()) return nullptr;
    // The key's value travels as a parameter: a name that is not a plain name selects nothing.
    std::string step = xpath::KeyStep(attrName.GetString());
    if (step.empty()) return nullptr;
    // E.g. path "Keys/Key" with attrName "id" and value "5": the step from KeyStep is appended to
    // the path, and "5" is passed separately as its value.
    return Evaluate(std::string(path.GetString()) + step, value.GetString(), true);
}

TiXmlNode* CMyXmlDocument::FindNode(const CString& path) {
    if (path.IsEmpty() || !loaded) return nullptr;
    return Evaluate(path.GetString(), std::string(), false);
}

TiXmlNode* CMyXmlDocument::Evaluate(const std::string& expression, const std::string& keyValue, bool keyed) {
    try {
        xpath::Values values;
        if (keyed) values.push_back(keyValue);
        // With no current node this is the root element, so the fallback below is skipped rather
        // than running the same search twice.
        TiXmlNode* start = GetCurrentNode();
        if (start) {
            // A match below the current node wins, even when the root element holds an earlier
            // one.
            if (TiXmlNode* node = xpath::FirstNode(start, expression, values)) return node;
        }
        TiXmlElement* root = RootElement();
        if (root && root != start) return xpath::FirstNode(root, expression, values);
    } catch (...) {
    }
    // Anything thrown while the expression is evaluated is swallowed and read as not found.
    return nullptr;
}

BOOL CMyXmlDocument::SetCurrentNode(TiXmlNode* node) {
    if (!node || !loaded) return FALSE;
    // The document itself is the top of its tree, so a node from another layer's document is
    // refused and currentNode stays unchanged.
    if (!IsInSubtree(node, this)) return FALSE;
    currentNode = node;
    return TRUE;
}

BOOL CMyXmlDocument::SetCurrentNode(const CString& path, const CString& keyName, const CString& keyValue) {
    return SetCurrentNode(FindNode(path, keyName, keyValue));
}

CString CMyXmlDocument::GetText(const CString& path, const CString& keyName, const CString& keyValue) {
    return GetText(FindNode(path, keyName, keyValue));
}

CString CMyXmlDocument::GetText(TiXmlNode* node) {
    // Only text nodes qualify: an element that holds text yields an empty string, so callers must
    // pass its text child.
    if (!node || !node->ToText()) return CString();
    return CString(node->Value());
}

BOOL CMyXmlDocument::SetText(const CString& path, const char* text, const CString& keyName, const CString& keyValue) {
    return SetText(FindNode(path, keyName, keyValue), text);
}

BOOL CMyXmlDocument::SetText(TiXmlNode* node, const char* text) {
    if (!node || !node->ToText()) return FALSE;
    // A NULL text stores an empty value.
    node->SetValue(text ? text : "");
    modified = TRUE;
    return TRUE;
}

int CMyXmlDocument::GetInt(const CString& path, const CString& attrName, int defaultValue, const CString& keyName,
                           const CString& keyValue) {
    if (path.IsEmpty() || attrName.IsEmpty() || !loaded) return defaultValue;
    TiXmlNode* node = FindNode(path, keyName, keyValue);
    // A found node without the attribute gives 0, not defaultValue, because 0 is passed as the
    // default to the node overload.
    return node ? GetInt(node, attrName, 0) : defaultValue;
}

int CMyXmlDocument::GetInt(TiXmlNode* node, const CString& attrName, int defaultValue) {
    TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element || attrName.IsEmpty() || !loaded) return defaultValue;
    int value = defaultValue;
    return element->Attribute(attrName.GetString(), &value) ? value : defaultValue;
}

BOOL CMyXmlDocument::SetInt(const CString& path, const CString& attrName, int value, const CString& keyName,
                            const CString& keyValue) {
    return SetInt(FindNode(path, keyName, keyValue), attrName, value);
}

BOOL CMyXmlDocument::SetInt(TiXmlNode* node, const CString& attrName, int value) {
    TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element || attrName.IsEmpty()) return FALSE;
    element->SetAttribute(attrName.GetString(), value);
    // Writes do not check loaded, unlike reads, and modified is raised even when the new value
    // equals the old one.
    modified = TRUE;
    return TRUE;
}

double CMyXmlDocument::GetDouble(const CString& path, const CString& attrName, double defaultValue,
                                 const CString& keyName, const CString& keyValue) {
    if (path.IsEmpty() || attrName.IsEmpty() || !loaded) return defaultValue;
    TiXmlNode* node = FindNode(path, keyName, keyValue);
    return node ? GetDouble(node, attrName, 0.0) : defaultValue;
}

double CMyXmlDocument::GetDouble(TiXmlNode* node, const CString& attrName, double defaultValue) {
    TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element || attrName.IsEmpty() || !loaded) return defaultValue;
    double value = defaultValue;
    return element->Attribute(attrName.GetString(), &value) ? value : defaultValue;
}

BOOL CMyXmlDocument::SetDouble(const CString& path, const CString& attrName, double value, const CString& keyName,
                               const CString& keyValue) {
    return SetDouble(FindNode(path, keyName, keyValue), attrName, value);
}

BOOL CMyXmlDocument::SetDouble(TiXmlNode* node, const CString& attrName, double value) {
    TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element || attrName.IsEmpty()) return FALSE;
    element->SetDoubleAttribute(attrName.GetString(), value);
    modified = TRUE;
    return TRUE;
}

CString CMyXmlDocument::GetString(const CString& path, const CString& attrName, const CString& defaultValue,
                                  const CString& keyName, const CString& keyValue) {
    if (path.IsEmpty() || attrName.IsEmpty() || !loaded) return defaultValue;
    TiXmlNode* node = FindNode(path, keyName, keyValue);
    return node ? GetString(node, attrName, CString()) : defaultValue;
}

CString CMyXmlDocument::GetString(TiXmlNode* node, const CString& attrName, const CString& defaultValue) {
    TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element || attrName.IsEmpty() || !loaded) return defaultValue;
    const char* value = element->Attribute(attrName.GetString());
    // The default only covers a missing element or an unloaded document; a missing attribute gives
    // an empty string.
    return CString(value ? value : "");
}

BOOL CMyXmlDocument::SetString(const CString& path, const CString& attrName, const char* value,
                               const CString& keyName, const CString& keyValue) {
    return SetString(FindNode(path, keyName, keyValue), attrName, value);
}

BOOL CMyXmlDocument::SetString(TiXmlNode* node, const CString& attrName, const char* value) {
    TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element || attrName.IsEmpty()) return FALSE;
    element->SetAttribute(attrName.GetString(), value ? value : "");
    modified = TRUE;
    return TRUE;
}

void CMyXmlDocument::ForgetSubtree(const TiXmlNode* node) {
    // Clears currentNode when it is node or lies below it, so the next lookup starts at the root
    // element instead of a deleted node; call this before deleting.
    if (node && currentNode && IsInSubtree(currentNode, node)) currentNode = nullptr;
}
