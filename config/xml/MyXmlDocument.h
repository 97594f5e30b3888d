// One layer of a configuration file: a TinyXML document loaded from the resource module or a
// file, with a modified flag, a current node for lookups, XPath lookups and typed attributes.
#pragma once

#include <windows.h>

#include <string>

#include <tinyxml.h>

#include "files/file_load.h"
#include "fw/String.h"

class CMyXmlDocument : public TiXmlDocument {
public:
    CMyXmlDocument();
    ~CMyXmlDocument() override;
    CMyXmlDocument(const CMyXmlDocument&) = delete;
    CMyXmlDocument& operator=(const CMyXmlDocument&) = delete;

    // --- Operations added to TiXmlDocument's own, in this order.

    // The resource module's document resId (0 -> FALSE).
    virtual BOOL LoadFromResource(UINT resId);
    // The file; a failed load keeps path as the document's name, where Save writes.
    virtual BOOL LoadFromFile(const char* path);
    // Keeps the document as it is.
    virtual void Close();
    // Writes the document to path when it was modified, replacing the file whole, or writing into
    // it in place while another program holds it open: a failed write leaves the old file as it
    // was, unless a write into a held file failed midway, which may leave new bytes and old ones
    // mixed. The flag is cleared only when the write succeeded, so a failed save is tried again.
    // TRUE when nothing needed writing.
    virtual BOOL Save(const char* path);
    // Where lookups start: the current node, else the root element; NULL when not loaded.
    virtual TiXmlNode* GetCurrentNode();
    // Direct children named name (every child for ""); -1 for NULL, a childless node, not loaded.
    virtual int GetChildCount(TiXmlNode* node, const CString& name);
    // The same for the node of path; -1 for an empty path or not loaded, 0 when not found.
    virtual int GetChildCount(const CString& path, const CString& keyName, const CString& keyValue,
                              const CString& name);
    // First node of path whose attribute attrName equals the value's text (no key for "").
    virtual TiXmlNode* FindNode(const CString& path, const CString& attrName, double value);
    virtual TiXmlNode* FindNode(const CString& path, const CString& attrName, int value);
    virtual TiXmlNode* FindNode(const CString& path, const CString& attrName, const CString& value);
    // First node of path from the current node, else from the root element; NULL when none.
    virtual TiXmlNode* FindNode(const CString& path);
    // Only nodes of this document are taken.
    virtual BOOL SetCurrentNode(TiXmlNode* node);
    virtual BOOL SetCurrentNode(const CString& path, const CString& keyName, const CString& keyValue);
    // The value of a text node; empty otherwise.
    virtual CString GetText(const CString& path, const CString& keyName, const CString& keyValue);
    virtual CString GetText(TiXmlNode* node);
    virtual BOOL SetText(const CString& path, const char* text, const CString& keyName, const CString& keyValue);
    virtual BOOL SetText(TiXmlNode* node, const char* text);
    // Attribute reads: by path, the default when no node is found and 0 / "" when the node lacks
    // the attribute; by node, the default when the attribute is missing ("" for strings).
    virtual int GetInt(const CString& path, const CString& attrName, int defaultValue, const CString& keyName,
                       const CString& keyValue);
    virtual int GetInt(TiXmlNode* node, const CString& attrName, int defaultValue);
    virtual BOOL SetInt(const CString& path, const CString& attrName, int value, const CString& keyName,
                        const CString& keyValue);
    virtual BOOL SetInt(TiXmlNode* node, const CString& attrName, int value);
    virtual double GetDouble(const CString& path, const CString& attrName, double defaultValue,
                             const CString& keyName, const CString& keyValue);
    virtual double GetDouble(TiXmlNode* node, const CString& attrName, double defaultValue);
    virtual BOOL SetDouble(const CString& path, const CString& attrName, double value, const CString& keyName,
                           const CString& keyValue);
    virtual BOOL SetDouble(TiXmlNode* node, const CString& attrName, double value);
    virtual CString GetString(const CString& path, const CString& attrName, const CString& defaultValue,
                              const CString& keyName, const CString& keyValue);
    virtual CString GetString(TiXmlNode* node, const CString& attrName, const CString& defaultValue);
    virtual BOOL SetString(const CString& path, const CString& attrName, const char* value, const CString& keyName,
                           const CString& keyValue);
    virtual BOOL SetString(TiXmlNode* node, const CString& attrName, const char* value);

    // LoadFromFile, telling how the read ended; error: the system's reason for a file that is
    // there but cannot be opened.
    files::FileLoad LoadFromFileTelling(const char* path, unsigned long* error = nullptr);

    // Drops the current node when it lies in the subtree of node (about to be deleted).
    void ForgetSubtree(const TiXmlNode* node);

    BOOL modified;            // a change not yet saved
    BOOL loaded;              // a document was loaded or started; lookups find nothing before
    TiXmlNode* currentNode;   // NULL: the root element

private:
    TiXmlNode* Evaluate(const std::string& expression, const std::string& keyValue, bool keyed);
};

// The key predicate's text for numbers, as the files write them.
CString KeyText(int value);
CString KeyText(double value);
