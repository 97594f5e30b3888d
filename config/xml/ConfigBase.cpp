/*
 * Reads and writes configuration over three layered XML documents: a built-in one from a resource,
 * a system file and a user file. Reads try user, then system, then built-in, limited by the layer
 * argument, and the first layer with a non-empty or non-default answer wins. Writes go only to the
 * user layer: a node that only a lower layer has is first copied into the user document under
 * copies of its missing ancestors, then changed, and the document is marked modified. The
 * destructor saves the user layer when modified, to the file name it was opened with.
 */
#include "ConfigBase.h"

#include <cstring>
#include <string>

#include <xpath/XPath.h>

#include "LogClient.h"
#include "files/damaged_aside.h"

namespace {

// The user document made when no file loads; both %s are filled with the root element name.
const char kEmptyUserDocument[] = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n\t<%s>\n\t</%s>";

// CFG_LAYER_ALL passes every layer; any other value passes only its own.
bool AllowsUser(int layer) { return layer == CFG_LAYER_ALL || layer == CFG_LAYER_USER; }
bool AllowsSystem(int layer) { return layer == CFG_LAYER_ALL || layer == CFG_LAYER_SYSTEM; }
bool AllowsBuiltin(int layer) { return layer == CFG_LAYER_ALL || layer == CFG_LAYER_BUILTIN; }

// The user file that belongs to a system file: its name with "User" before the extension.
CString DerivedUserPath(const CString& sysPath) {
    // E.g. "config\Trade.xml" becomes "config\TradeUser.xml"; a path with no '.' just gets
    // "User.xml" appended.
    int dot = sysPath.ReverseFind('.');
    return (dot >= 0 ? sysPath.Left(dot) : sysPath) + "User.xml";
}

// A user file that is there but does not parse is kept aside so that no save overwrites what the
// user may still want; FALSE when it could not be moved.
bool KeepDamagedUserFile(const CString& path) {
    std::string aside;
    if (files::KeepDamagedFileAside(path.GetString(), aside)) {
        LogToService(LOG_ERROR, "Corvane", "damaged configuration file %s kept as %s", path.GetString(), aside.c_str());
        return true;
    }
    LogToService(LOG_ERROR, "Corvane", "damaged configuration file %s could not be kept aside", path.GetString());
    return false;
}

}  // namespace

CConfigBase::CConfigBase() : loadCalled(FALSE) {}

// Saves only when the user layer was changed in memory; Save with an empty path writes to the
// document's stored name.
CConfigBase::~CConfigBase() { Close(userDoc.modified); }

// Built-in and system layers are loaded whenever their source is given; when both are, only the
// system load's result is kept, and that result is returned only if no user layer is opened.
BOOL CConfigBase::Load(UINT resId, const CString& sysPath, const CString& userPath) {
    loadCalled = TRUE;
    BOOL result = FALSE;
    if (resId > 0) result = builtinDoc.LoadFromResource(resId);
    if (!sysPath.IsEmpty()) result = systemDoc.LoadFromFile(sysPath);
    if (!userPath.IsEmpty()) return OpenUserLayer(userPath);
    if (!sysPath.IsEmpty()) return OpenUserLayer(DerivedUserPath(sysPath));
    return result;
}

BOOL CConfigBase::OpenUserLayer(const CString& path) {
    if (path.IsEmpty()) return FALSE;
    unsigned long openError = 0;
    // openError receives the system error code when the file exists but cannot be opened.
    const files::FileLoad outcome = userDoc.LoadFromFileTelling(path, &openError);
    if (outcome == files::FileLoad::Loaded) return TRUE;
    // A file that is there but could not be opened (held by another program, access denied) is
    // the user's settings all the same: nothing may be saved over it.
    const bool unopened = outcome == files::FileLoad::Unopened;
    if (unopened)
        LogToService(LOG_ERROR, "Corvane", "configuration file %s cannot be opened (error %lu); it is not saved over",
                     path.GetString(), openError);
    // A file that opened but did not parse is damaged, not missing.
    const bool damaged = outcome == files::FileLoad::Damaged;
    const bool keptAside = damaged && KeepDamagedUserFile(path);
    // No user file yet: an empty one in memory, not marked modified, so nothing is written
    // until something changes.
    CString text;
    // The result is an XML declaration followed by an empty root element.
    text.Format(kEmptyUserDocument, "root", "root");
    userDoc.Clear();
    userDoc.ClearError();
    userDoc.Parse(text.GetString(), nullptr, TIXML_DEFAULT_ENCODING);
    // Where the file could not be opened, or was damaged and could not be moved, the layer gets no
    // file name, so no save replaces it.
    userDoc.SetValue(unopened || (damaged && !keptAside) ? "" : path.GetString());
    // Resetting the cursor and marking the layer loaded lets CopyToUserLayer accept writes into
    // this empty document.
    userDoc.currentNode = nullptr;
    userDoc.loaded = TRUE;
    return TRUE;
}

// Reports that Load was called, not that any layer loaded.
BOOL CConfigBase::IsLoaded() { return loadCalled; }

// The save has to come before the user document is closed.
BOOL CConfigBase::Close(BOOL save) {
    if (save) Save("");
    builtinDoc.Close();
    systemDoc.Close();
    userDoc.Close();
    return TRUE;
}

BOOL CConfigBase::Save(const CString& path) {
    // An empty path saves to the name held in the document's value, the user file name set by
    // OpenUserLayer.
    return userDoc.Save(path.IsEmpty() ? userDoc.Value() : path.GetString());
}

// The number is turned into key text with KeyText, so numeric keys go through the same string
// lookup.
TiXmlNode* CConfigBase::FindNode(const CString& path, const CString& attrName, double value, int layer) {
    return FindNode(path, attrName, KeyText(value), layer);
}

TiXmlNode* CConfigBase::FindNode(const CString& path, const CString& attrName, int value, int layer) {
    return FindNode(path, attrName, KeyText(value), layer);
}

// Returns the first hit in layer order user, system, built-in; e.g. with CFG_LAYER_SYSTEM only the
// system document is searched.
TiXmlNode* CConfigBase::FindNode(const CString& path, const CString& attrName, const CString& value, int layer) {
    if (path.IsEmpty()) return nullptr;
    TiXmlNode* node = nullptr;
    if (AllowsUser(layer)) node = userDoc.FindNode(path, attrName, value);
    if (!node && AllowsSystem(layer)) node = systemDoc.FindNode(path, attrName, value);
    if (!node && AllowsBuiltin(layer)) node = builtinDoc.FindNode(path, attrName, value);
    return node;
}

TiXmlNode* CConfigBase::FindNode(const CString& path, int layer) { return FindNode(path, CString(), CString(), layer); }

// The node a write copies up: system first, then built-in; callers check the user layer before
// this.
TiXmlNode* CConfigBase::FindBelowUser(const CString& path, const CString& keyName, const CString& keyValue) {
    TiXmlNode* node = systemDoc.FindNode(path, keyName, keyValue);
    return node ? node : builtinDoc.FindNode(path, keyName, keyValue);
}

// Copies only the element name plus the key attribute, not the source's other attributes or
// children.
TiXmlElement* CConfigBase::AddNode(const CString& path, const CString& attrName, const CString& attrValue) {
    if (path.IsEmpty()) return nullptr;
    // An attribute that could not be looked up again would be added anew on every call.
    if (!attrName.IsEmpty() && !xpath::IsName(attrName.GetString())) return nullptr;
    if (TiXmlNode* own = userDoc.FindNode(path, attrName, attrValue)) return own->ToElement();
    // The lower-layer model is found by path alone, without the key, so the first element at that
    // path serves.
    TiXmlNode* source = FindBelowUser(path, CString(), CString());
    TiXmlElement* sourceElement = source ? source->ToElement() : nullptr;
    if (!sourceElement) return nullptr;
    TiXmlElement* element = new TiXmlElement(sourceElement->Value());
    if (!attrName.IsEmpty()) element->SetAttribute(attrName.GetString(), attrValue.GetString());
    return CopyToUserLayer(sourceElement, element, path, attrName, attrValue);
}

// Unlike AddNode, the lower node is found with its key and cloned whole, attributes and children
// included; CopyToUserLayer takes over the clone.
TiXmlElement* CConfigBase::AddWholeNode(const CString& path, const CString& keyName, const CString& keyValue) {
    if (path.IsEmpty()) return nullptr;
    if (TiXmlNode* own = userDoc.FindNode(path, keyName, keyValue)) return own->ToElement();
    TiXmlNode* source = FindBelowUser(path, keyName, keyValue);
    TiXmlElement* sourceElement = source ? source->ToElement() : nullptr;
    if (!sourceElement) return nullptr;
    return CopyToUserLayer(sourceElement, sourceElement->Clone()->ToElement(), path, keyName, keyValue);
}

// Only user-layer nodes are deleted; lower layers keep theirs, so the next read may fall back to
// them.
BOOL CConfigBase::DeleteNode(const CString& path, const CString& attrName, const CString& attrValue) {
    if (path.IsEmpty()) return FALSE;
    TiXmlNode* node = userDoc.FindNode(path, attrName, attrValue);
    if (!node) return FALSE;
    userDoc.modified = TRUE;
    return RemoveNode(node);
}

BOOL CConfigBase::RemoveNode(TiXmlNode* node) {
    if (!node) return FALSE;
    // A current node inside the removed part would be left dangling.
    builtinDoc.ForgetSubtree(node);
    systemDoc.ForgetSubtree(node);
    userDoc.ForgetSubtree(node);
    // Children are cleared first; TinyXML's RemoveChild also deletes the node, so it must not be
    // used after this.
    node->Clear();
    if (TiXmlNode* parent = node->Parent()) parent->RemoveChild(node);
    return TRUE;
}

// Any value other than built-in or system, CFG_LAYER_ALL included, selects the user document.
CMyXmlDocument& CConfigBase::LayerDocument(int layer) {
    if (layer == CFG_LAYER_BUILTIN) return builtinDoc;
    if (layer == CFG_LAYER_SYSTEM) return systemDoc;
    return userDoc;
}

TiXmlNode* CConfigBase::GetCurrentNode(int layer) { return LayerDocument(layer).GetCurrentNode(); }

BOOL CConfigBase::SetCurrentNode(TiXmlNode* node, int layer) { return LayerDocument(layer).SetCurrentNode(node); }

BOOL CConfigBase::SetCurrentNode(const CString& path, const CString& keyName, const CString& keyValue, int layer) {
    // The node is found across the allowed layers but set as current on the document LayerDocument
    // picks; with CFG_LAYER_ALL that is the user document even when the node came from a lower
    // layer.
    return LayerDocument(layer).SetCurrentNode(FindNode(path, keyName, keyValue, layer));
}

// Empty text counts as absent, so an empty user value cannot hide a lower one.
CString CConfigBase::GetText(const CString& path, const CString& keyName, const CString& keyValue, int layer) {
    CString text;
    if (AllowsUser(layer)) text = userDoc.GetText(path, keyName, keyValue);
    if (text.IsEmpty() && AllowsSystem(layer)) text = systemDoc.GetText(path, keyName, keyValue);
    if (text.IsEmpty() && AllowsBuiltin(layer)) text = builtinDoc.GetText(path, keyName, keyValue);
    return text;
}

// Only a node the user layer already holds is changed; unlike the attribute setters nothing is
// copied up, and a missing node goes to userDoc.SetText as NULL.
BOOL CConfigBase::SetText(const CString& path, const char* text, const CString& keyName, const CString& keyValue) {
    if (path.IsEmpty()) return FALSE;
    return SetText(userDoc.FindNode(path, keyName, keyValue), text);
}

BOOL CConfigBase::SetText(TiXmlNode* node, const char* text) { return userDoc.SetText(node, text); }

// A layer's value counts only when it differs from defaultValue: with default 0, a user value of 0
// is treated as unset and the system value is returned instead.
int CConfigBase::GetInt(const CString& path, const CString& attrName, int defaultValue, const CString& keyName,
                        const CString& keyValue, int layer) {
    if (path.IsEmpty()) return defaultValue;
    if (AllowsUser(layer)) {
        int value = userDoc.GetInt(path, attrName, defaultValue, keyName, keyValue);
        if (value != defaultValue) return value;
    }
    if (AllowsSystem(layer)) {
        int value = systemDoc.GetInt(path, attrName, defaultValue, keyName, keyValue);
        if (value != defaultValue) return value;
    }
    // The built-in answer is returned as it is, default or not.
    if (AllowsBuiltin(layer)) return builtinDoc.GetInt(path, attrName, defaultValue, keyName, keyValue);
    return defaultValue;
}

// Same fallback as GetInt: a value exactly equal to defaultValue falls through to the next layer.
double CConfigBase::GetDouble(const CString& path, const CString& attrName, double defaultValue,
                              const CString& keyName, const CString& keyValue, int layer) {
    if (path.IsEmpty()) return defaultValue;
    if (AllowsUser(layer)) {
        double value = userDoc.GetDouble(path, attrName, defaultValue, keyName, keyValue);
        if (value != defaultValue) return value;
    }
    if (AllowsSystem(layer)) {
        double value = systemDoc.GetDouble(path, attrName, defaultValue, keyName, keyValue);
        if (value != defaultValue) return value;
    }
    if (AllowsBuiltin(layer)) return builtinDoc.GetDouble(path, attrName, defaultValue, keyName, keyValue);
    return defaultValue;
}

// Same fallback as GetInt, comparing the strings: a layer value equal to defaultValue falls
// through.
CString CConfigBase::GetString(const CString& path, const CString& attrName, const CString& defaultValue,
                               const CString& keyName, const CString& keyValue, int layer) {
    if (path.IsEmpty()) return defaultValue;
    if (AllowsUser(layer)) {
        CString value = userDoc.GetString(path, attrName, defaultValue, keyName, keyValue);
        if (value != defaultValue) return value;
    }
    if (AllowsSystem(layer)) {
        CString value = systemDoc.GetString(path, attrName, defaultValue, keyName, keyValue);
        if (value != defaultValue) return value;
    }
    if (AllowsBuiltin(layer)) return builtinDoc.GetString(path, attrName, defaultValue, keyName, keyValue);
    return defaultValue;
}

template <typename SetOnElement>
BOOL CConfigBase::WriteAttribute(const CString& path, const CString& attrName, const CString& keyName,
                                 const CString& keyValue, SetOnElement set) {
    // Without a path or attribute name there is nothing to set.
    if (path.IsEmpty() || attrName.IsEmpty()) return FALSE;
    // A keyed node the user layer already holds is changed in place, with no copy made.
    if (TiXmlNode* own = userDoc.FindNode(path, keyName, keyValue)) return set(own);
    TiXmlNode* source = FindBelowUser(path, keyName, keyValue);
    TiXmlElement* sourceElement = source ? source->ToElement() : nullptr;
    if (!sourceElement) return FALSE;
    // The copy carries its key, so that the keyed lookup finds it (and not a sibling) next time.
    TiXmlElement* element = new TiXmlElement(sourceElement->Value());
    if (!keyName.IsEmpty()) element->SetAttribute(keyName.GetString(), keyValue.GetString());
    // The copy carries only the element name and key; set then adds the attribute being written.
    TiXmlElement* placed = CopyToUserLayer(sourceElement, element, path, keyName, keyValue);
    return placed ? set(placed) : FALSE;
}

BOOL CConfigBase::SetInt(const CString& path, const CString& attrName, int value, const CString& keyName,
                         const CString& keyValue) {
    // The lambda captures by reference; it runs before WriteAttribute returns, so the references
    // stay valid.
    return WriteAttribute(path, attrName, keyName, keyValue,
                          [&](TiXmlNode* node) { return SetInt(node, attrName, value); });
}

BOOL CConfigBase::SetInt(TiXmlNode* node, const CString& attrName, int value) {
    return userDoc.SetInt(node, attrName, value);
}

BOOL CConfigBase::SetDouble(const CString& path, const CString& attrName, double value, const CString& keyName,
                            const CString& keyValue) {
    return WriteAttribute(path, attrName, keyName, keyValue,
                          [&](TiXmlNode* node) { return SetDouble(node, attrName, value); });
}

BOOL CConfigBase::SetDouble(TiXmlNode* node, const CString& attrName, double value) {
    return userDoc.SetDouble(node, attrName, value);
}

BOOL CConfigBase::SetString(const CString& path, const CString& attrName, const char* value, const CString& keyName,
                            const CString& keyValue) {
    return WriteAttribute(path, attrName, keyName, keyValue,
                          [&](TiXmlNode* node) { return SetString(node, attrName, value); });
}

BOOL CConfigBase::SetString(TiXmlNode* node, const CString& attrName, const char* value) {
    return userDoc.SetString(node, attrName, value);
}

TiXmlElement* CConfigBase::CopyToUserLayer(TiXmlNode* source, TiXmlElement* element, const CString& path,
                                           const CString& keyName, const CString& keyValue) {
    // This method owns element: every path that does not link it into the user document deletes
    // it.
    if (!element) return nullptr;
    TiXmlElement* userRoot = userDoc.loaded ? userDoc.RootElement() : nullptr;
    if (!source || path.IsEmpty() || !userRoot) {
        delete element;
        return nullptr;
    }
    // A node already present is returned and the new copy discarded, so repeated writes never add
    // a duplicate.
    if (TiXmlNode* existing = userDoc.FindNode(path, keyName, keyValue)) {
        delete element;
        return existing->ToElement();
    }
    // Climb the source's ancestors, wrapping the copy in an empty element for each one the user
    // layer lacks, until the user layer holds the ancestor's path or the root is reached.
    TiXmlNode* chain = element;
    TiXmlElement* holder = nullptr;
    CString ancestorPath = path;
    // Stops at the first non-element ancestor, at one whose name starts with "root", or at one
    // whose path the user layer already holds.
    for (TiXmlNode* ancestor = source->Parent(); ancestor && ancestor->ToElement(); ancestor = ancestor->Parent()) {
        if (strncmp(ancestor->Value(), "root", 4) == 0) break;
        if (ancestorPath.GetLength() > 2) {
            // One step up per ancestor: for path "/root/Trade/Cell" the parent Trade is tested as
            // "/root/Trade"; if the user layer lacks it, the copy is wrapped in an empty Trade and
            // the root ancestor then ends the loop.
            int slash = ancestorPath.ReverseFind('/');
            if (slash >= 0) ancestorPath = ancestorPath.Left(slash);
        }
        // "/" and "" name no element; a shorter path no longer follows the ancestors.
        TiXmlNode* found = ancestorPath.GetLength() > 2 ? userDoc.FindNode(ancestorPath) : nullptr;
        holder = found ? found->ToElement() : nullptr;
        if (holder) break;
        TiXmlElement* wrapper = new TiXmlElement(ancestor->Value());
        wrapper->LinkEndChild(chain);
        chain = wrapper;
    }
    (holder ? holder : userRoot)->LinkEndChild(chain);
    userDoc.modified = TRUE;
    // The innermost copy is returned, not the outer wrapper, so the caller sets attributes on the
    // right element.
    return element;
}
