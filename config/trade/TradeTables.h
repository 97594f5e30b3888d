// Trade tables over config\Tables.xml (and, for the strategy side, config\eQSTables.xml): tables
// of columns, data dictionaries, colour rules and request-parameter sets.
#pragma once

#include "NodeData.h"
#include "corvane/ITradeTables.h"

// Where columns take their dictionaries and colour rules: always the trade tables of
// config\Tables.xml, loaded on demand; NULL while they cannot be loaded.
class ITradeDictSource {
public:
    virtual ITradeTables* DictionaryTables() = 0;

protected:
    ~ITradeDictSource() {}
};

class CTradeTables : public CNodeDataList, public virtual ITradeTables {
public:
    CTradeTables(const CString& filePath, ITradeDictSource* dictionaries);

    CString GetFilePath() override { return m_filePath; }
    CString GetRootPath() override { return "//Tables"; }
    virtual ITradeTable* GetTableNode(const std::string& path, const xpath::Values& values, int index);
    INodeData* GetItemNode(const std::string& path, const xpath::Values& values, int index) override;

    ITradeTable* GetItem(int index) override { return AsTyped<ITradeTable>(CNodeDataList::GetItem(index)); }
    ITradeTable* FindItem(const CString& key) override { return AsTyped<ITradeTable>(CNodeDataList::FindItem(key)); }
    ITradeDict* GetDataDict(const CString& name) override;
    ITradeColor* GetColor(const CString& name) override;
    INodeTreeData* GetReqParam(int id) override;

private:
    CString m_filePath;
    ITradeDictSource* m_dictionaries;
};

class CTradeDict : public CNodeTreeData, public virtual ITradeDict {
public:
    using CNodeTreeData::CNodeTreeData;
    CString& Translate(CString& out, const CString& value) override;
};

class CTradeColor : public CNodeTreeData, public virtual ITradeColor {
public:
    using CNodeTreeData::CNodeTreeData;
    CString& GetColorText(CString& out, const CString& value) override;
};

class CTradeTable : public CNodeData, public virtual ITradeTable {
public:
    CTradeTable(TiXmlNode* element, CNodeDocument* document, ITradeDictSource* dictionaries);
    virtual ITradeColumn* GetColumnNode(const std::string& path, const xpath::Values& values, int index);

    int GetColumnCount() override;
    ITradeColumn* GetColumn(int index) override;
    ITradeColumn* FindColumn(const CString& name) override;

private:
    ITradeDictSource* m_dictionaries;
};

class CTradeColumn : public ITradeColumn {
public:
    CTradeColumn(TiXmlNode* element, CNodeDocument* document, ITradeDictSource* dictionaries);
    virtual ~CTradeColumn();
    CTradeColumn(const CTradeColumn&) = delete;
    CTradeColumn& operator=(const CTradeColumn&) = delete;

    void Release() override;
    CString& GetAttribute(CString& out, const CString& name) override;
    CString& GetName(CString& out) override;
    CString& GetDispName(CString& out) override;
    int GetAlign() override;
    ITradeDict* GetDataDict() override;
    CString& TranslateValue(CString& out, const CString& value) override;
    COLORREF GetValueColor(CString value) override;
    CString& FormatValue(CString& out, const CString& value) override;
    ITradeColor* GetColor() override;

private:
    TiXmlNode* m_element;
    CNodeDocument* m_document;
    CString m_name;
    CString m_dispName;
    CString m_colorRule;
    int m_align;
    BOOL m_format;
    BOOL m_dict;
    BOOL m_color;
    ITradeDict* m_dictObject;    // owned
    ITradeColor* m_colorObject;  // owned
    ITradeDictSource* m_dictionaries;
};

// The value printed with the decimals and digit grouping a DispFormat asks for.
CString FormatByDispFormat(const CString& format, const CString& value);
// "#RRGGBB" as a COLORREF; 0 for a text without "#".
COLORREF ColorOfText(const CString& text);
