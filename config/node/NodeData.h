// The wrappers of the trade side: CNodeData over one element, CNodeTreeData over an element with
// item children, CNodeDataList over a whole document. Derived classes change only the file,
// resource, container path, item tag, key attribute and the class an element is wrapped in.
#pragma once

#include <windows.h>

#include "NodeDocument.h"
#include "corvane/INodeData.h"

// How many wrappers are alive: every Get or Find makes one and every Release ends one, so the
// count returns to where it was once a caller has given back all it got.
struct WrapperCensus {
    static long Alive();
    static long Made();
    static void Born();
    static void Died();
};

class CNodeData : public virtual INodeData {
public:
    CNodeData(TiXmlNode* element, CNodeDocument* document);
    virtual ~CNodeData();
    CNodeData(const CNodeData&) = delete;
    CNodeData& operator=(const CNodeData&) = delete;

    virtual CString GetKeyName();  // "Name"

    void Release() override;
    CString& GetAttribute(CString& out, const CString& name) override;
    CString& GetName(CString& out) override;
    CString& GetValue(CString& out) override;
    CString& GetValueEx(CString& out) override;
    void SetAttribute(const CString& name, const CString& value) override;

    TiXmlNode* Element() const { return m_element; }
    CNodeDocument* Document() const { return m_document; }

protected:
    // GetAttribute for the const getters of the typed items.
    CString& ReadAttribute(CString& out, const CString& name) const;
    // Attribute helpers of the typed items: text, atoi and atof of it.
    CString Text(const char* name);
    int Int(const char* name);
    double Double(const char* name);

    TiXmlNode* m_element;
    TiXmlNode* m_parent;
    CNodeDocument* m_document;
};

class CNodeTreeData : public CNodeData, public virtual INodeTreeData {
public:
    CNodeTreeData(TiXmlNode* element, CNodeDocument* document);

    virtual CString GetItemTag();  // "Item"
    // The child that path selects (key texts in values), index as SelectChild takes it, wrapped
    // by NewItem; NULL when nothing matches.
    virtual INodeData* GetItemNode(const std::string& path, const xpath::Values& values, int index);

    int GetCount() override;
    INodeData* GetItem(int index) override;
    INodeData* FindItem(const CString& key) override;

protected:
    // The wrapper of a selected item element.
    virtual INodeData* NewItem(TiXmlNode* element);
    // The key lookup step "tag[@key=$1]" of this tree's item tag and key attribute.
    std::string KeyPath();
};

class CNodeDataList : public virtual INodeDataList {
public:
    CNodeDataList();
    virtual ~CNodeDataList();
    CNodeDataList(const CNodeDataList&) = delete;
    CNodeDataList& operator=(const CNodeDataList&) = delete;

    virtual CString GetFilePath();   // ""
    virtual UINT GetResourceId();    // 0
    virtual CString GetRootPath();   // "//root"
    virtual CString GetItemTag();    // "Item"
    virtual CString GetKeyName();    // "Name"
    virtual INodeData* GetItemNode(const std::string& path, const xpath::Values& values, int index);

    // The resource of the trade-side text module, else the file; a missing file is started as an
    // empty "root" written at once, a file that does not parse is kept and not overwritten.
    BOOL Load();

    void Release() override;
    int GetCount() override;
    INodeData* GetItem(int index) override;
    INodeData* FindItem(const CString& key) override;
    INodeTreeData* GetNode(const CString& path) override;

    CNodeDocument* Document() const { return m_document; }
    TiXmlElement* Root() const { return m_root; }

protected:
    // The element the container path and path select under it, or NULL.
    TiXmlNode* SelectUnderContainer(const std::string& path, const xpath::Values& values, int index);
    virtual INodeData* NewItem(TiXmlNode* element);

    TiXmlElement* m_root;
    CNodeDocument* m_document;
};

// The typed result of a general Get or Find: the wrapper as T, or NULL (a wrapper of another
// kind is given back rather than leaked).
template <class T>
T* AsTyped(INodeData* node) {
    T* typed = dynamic_cast<T*>(node);
    if (!typed && node) node->Release();
    return typed;
}
