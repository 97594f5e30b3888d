// Trade tables: per table its columns, and per column caption, alignment, number format, data
// dictionary and colour rule; also request-parameter sets. Slot order fixed for outside callers.
#pragma once

#include <windows.h>

#include "corvane/INodeData.h"

class ITradeDict : public virtual INodeTreeData {
public:
    // DispName of the first Column whose Name is value; value itself when none is.
    virtual CString& Translate(CString& out, const CString& value) = 0;

protected:
    ~ITradeDict() {}
};

class ITradeColor : public virtual INodeTreeData {
public:
    // Color of the first Column whose Name is value; value itself when none is.
    virtual CString& GetColorText(CString& out, const CString& value) = 0;

protected:
    ~ITradeColor() {}
};

// One column of a table (not a node wrapper). The dictionary and colour rule it hands out are its own.
class ITradeColumn {
public:
    virtual void Release() = 0;
    virtual CString& GetAttribute(CString& out, const CString& name) = 0;
    virtual CString& GetName(CString& out) = 0;
    virtual CString& GetDispName(CString& out) = 0;
    // "R" 2, "M" 1, else 0 (right, centre, left).
    virtual int GetAlign() = 0;
    virtual ITradeDict* GetDataDict() = 0;
    virtual CString& TranslateValue(CString& out, const CString& value) = 0;
    // The value's colour by the column's colour rule (0x00BBGGRR); 0 when none.
    virtual COLORREF GetValueColor(CString value) = 0;
    // The number by DispFormat: "#" characters give the group size, zeros after "." the decimals.
    virtual CString& FormatValue(CString& out, const CString& value) = 0;
    virtual ITradeColor* GetColor() = 0;

protected:
    ~ITradeColumn() {}
};

class ITradeTable : public virtual INodeData {
public:
    virtual int GetColumnCount() = 0;
    virtual ITradeColumn* GetColumn(int index) = 0;
    virtual ITradeColumn* FindColumn(const CString& name) = 0;

protected:
    ~ITradeTable() {}
};

// Its own operations come first after the list's: the typed GetItem and FindItem take the
// slots after them.
class ITradeTables : public virtual INodeDataList {
public:
    virtual ITradeDict* GetDataDict(const CString& name) = 0;
    virtual ITradeColor* GetColor(const CString& name) = 0;
    virtual INodeTreeData* GetReqParam(int id) = 0;
    ITradeTable* GetItem(int index) override = 0;
    ITradeTable* FindItem(const CString& key) override = 0;

protected:
    ~ITradeTables() {}
};
