// One configuration file as three stacked layers: the built-in document of the resource module,
// the shipped system file and the per-user overlay. Reads look from the user layer down; writes
// go only to the user layer, which alone is ever saved.
#pragma once

#include <windows.h>

#include "MyXmlDocument.h"
#include "fw/String.h"

// Layer selector of the lookups. The current-node operations take any other value as the user layer.
enum {
    CFG_LAYER_ALL = 0,      // user, then system, then built-in
    CFG_LAYER_BUILTIN = 1,
    CFG_LAYER_SYSTEM = 2,
    CFG_LAYER_USER = 3,
};

class CConfigBase final {
public:
    CConfigBase();
    // Saves the user layer when it was modified.
    ~CConfigBase();
    CConfigBase(const CConfigBase&) = delete;
    CConfigBase& operator=(const CConfigBase&) = delete;

    // Loads the built-in document resId (0: none), the system file and the user file; an empty
    // userPath derives it from sysPath (config\Keyboard.xml -> config\KeyboardUser.xml). A user
    // file that does not exist starts as an empty document, written at the first save after a change;
    // one that is there but cannot be opened, or is damaged and cannot be moved aside, also starts
    // empty but is never saved over.
    virtual BOOL Load(UINT resId, const CString& sysPath, const CString& userPath);
    // TRUE once Load was called, whatever it found.
    virtual BOOL IsLoaded();
    // Saves first when save is TRUE; always TRUE.
    virtual BOOL Close(BOOL save);
    // Writes the user layer (to path, or to its own file for "") when it was modified.
    virtual BOOL Save(const CString& path);
    // First node of path in the layers the selector allows, keyed by attrName = value ("" no key).
    virtual TiXmlNode* FindNode(const CString& path, const CString& attrName, double value, int layer);
    virtual TiXmlNode* FindNode(const CString& path, const CString& attrName, int value, int layer);
    virtual TiXmlNode* FindNode(const CString& path, const CString& attrName, const CString& value, int layer);
    virtual TiXmlNode* FindNode(const CString& path, int layer);
    // The user layer's element for (path, attrName = attrValue), copied in from a lower layer
    // (with that one attribute) when the user layer lacks it; NULL when no layer has path.
    virtual TiXmlElement* AddNode(const CString& path, const CString& attrName, const CString& attrValue);
    // The same, but the element is copied in whole, with its attributes and children, so that the
    // user layer's copy hides nothing of the lower layer's.
    TiXmlElement* AddWholeNode(const CString& path, const CString& keyName, const CString& keyValue);
    // Removes the node from the user layer only; FALSE when the user layer lacks it.
    virtual BOOL DeleteNode(const CString& path, const CString& attrName, const CString& attrValue);
    // Deletes node and its children (a node without a parent is only emptied).
    virtual BOOL RemoveNode(TiXmlNode* node);
    virtual TiXmlNode* GetCurrentNode(int layer);
    virtual BOOL SetCurrentNode(TiXmlNode* node, int layer);
    virtual BOOL SetCurrentNode(const CString& path, const CString& keyName, const CString& keyValue, int layer);
    // First non-empty text of the allowed layers.
    virtual CString GetText(const CString& path, const CString& keyName, const CString& keyValue, int layer);
    // Sets the text where the user layer holds the node; FALSE otherwise.
    virtual BOOL SetText(const CString& path, const char* text, const CString& keyName, const CString& keyValue);
    virtual BOOL SetText(TiXmlNode* node, const char* text);
    // Layered reads: a layer counts only when its value differs from defaultValue.
    virtual int GetInt(const CString& path, const CString& attrName, int defaultValue, const CString& keyName,
                       const CString& keyValue, int layer);
    // Path writes: into the user layer, copying the element (tag, key attribute and the value)
    // from the system or built-in layer when the user layer lacks it.
    virtual BOOL SetInt(const CString& path, const CString& attrName, int value, const CString& keyName,
                        const CString& keyValue);
    // Node writes: only on user-layer elements.
    virtual BOOL SetInt(TiXmlNode* node, const CString& attrName, int value);
    virtual double GetDouble(const CString& path, const CString& attrName, double defaultValue,
                             const CString& keyName, const CString& keyValue, int layer);
    virtual BOOL SetDouble(const CString& path, const CString& attrName, double value, const CString& keyName,
                           const CString& keyValue);
    virtual BOOL SetDouble(TiXmlNode* node, const CString& attrName, double value);
    virtual CString GetString(const CString& path, const CString& attrName, const CString& defaultValue,
                              const CString& keyName, const CString& keyValue, int layer);
    virtual BOOL SetString(const CString& path, const CString& attrName, const char* value, const CString& keyName,
                           const CString& keyValue);
    virtual BOOL SetString(TiXmlNode* node, const CString& attrName, const char* value);

    CMyXmlDocument builtinDoc;
    CMyXmlDocument systemDoc;
    CMyXmlDocument userDoc;
    BOOL loadCalled;

private:
    BOOL OpenUserLayer(const CString& path);
    CMyXmlDocument& LayerDocument(int layer);
    bool IsUserElement(TiXmlNode* node);
    // The element of path in the system layer, else the built-in one.
    TiXmlNode* FindBelowUser(const CString& path, const CString& keyName, const CString& keyValue);
    // Writes one attribute by path; set is called on the user layer's element.
    template <typename SetOnElement>
    BOOL WriteAttribute(const CString& path, const CString& attrName, const CString& keyName,
                        const CString& keyValue, SetOnElement set);
    // Places element (a new copy of source, keyed by keyName = keyValue) into the user layer under
    // copies of source's ancestors that the user layer lacks; the user layer's element, or NULL.
    TiXmlElement* CopyToUserLayer(TiXmlNode* source, TiXmlElement* element, const CString& path,
                                  const CString& keyName, const CString& keyValue);
};
