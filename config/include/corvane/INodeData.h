// The trade side's node interfaces: one element (INodeData), an element whose children are
// items (INodeTreeData) and a whole document with its items under one container (INodeDataList).
// Outside trade modules call them by slot, so the order of the operations is fixed.
// Every Get or Find hands out a new object that the caller gives back through Release, unless
// the interface that hands it out says otherwise.
#pragma once

#include <windows.h>

#include "fw/String.h"

class INodeData {
public:
    // Deletes this wrapper (the document is not touched).
    virtual void Release() = 0;
    // The attribute's text on the element (the root element for a wrapper without one); "" when missing.
    virtual CString& GetAttribute(CString& out, const CString& name) = 0;
    virtual CString& GetName(CString& out) = 0;     // "Name"
    virtual CString& GetValue(CString& out) = 0;    // "Value"
    virtual CString& GetValueEx(CString& out) = 0;  // "ValueEx"
    // Sets the attribute in memory; nothing without an element. Never saves.
    virtual void SetAttribute(const CString& name, const CString& value) = 0;

protected:
    ~INodeData() {}
};

class INodeTreeData : public virtual INodeData {
public:
    // Elements from the first item child on, whatever the tags of the ones after it; 0 without element.
    virtual int GetCount() = 0;
    // The item at position index (0 is the first); NULL when there is none.
    virtual INodeData* GetItem(int index) = 0;
    // The first item whose key attribute equals key; NULL when there is none.
    virtual INodeData* FindItem(const CString& key) = 0;

protected:
    ~INodeTreeData() {}
};

class INodeDataList {
public:
    // Deletes the list and its document.
    virtual void Release() = 0;
    // Counted as INodeTreeData::GetCount on the root element; 0 before a successful load.
    virtual int GetCount() = 0;
    virtual INodeData* GetItem(int index) = 0;
    virtual INodeData* FindItem(const CString& key) = 0;
    // The element path selects under the list's container; NULL when nothing matches.
    virtual INodeTreeData* GetNode(const CString& path) = 0;

protected:
    ~INodeDataList() {}
};
