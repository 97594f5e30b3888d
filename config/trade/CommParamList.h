// Trade parameter lists: getters that look in the list's element (or the child its key selects),
// then in the shared block its "config" attribute names, then ask the fallback list. Cells fall
// back to the defaults and accounts to their cell.
#pragma once

#include "NodeData.h"
#include "corvane/ITradeParams.h"

class CCommParamList : public CNodeTreeData, public virtual ICCommParamList {
public:
    CCommParamList(TiXmlNode* element, CNodeDocument* document);
    ~CCommParamList() override;

    // The child the key selects; an empty k means the list's own element.
    virtual TiXmlNode* SelectKeyed(const CString& k);
    // Whether the list has a key step at all.
    virtual bool IsKeyed();

    void SetDefaultList(ICCommParamList* fallback) override;
    void SetKey(const CString& cellId, const CString& account) override;
    INodeTreeData* GetDefaultReqData(const CString& key) override;
    ITradeAccountTypeList* GetAccountTypeList(const CString& key) override;
    INodeTreeData* GetParam(const CString& name, const CString& key) override;
    IModifyPassowrdTypeList* GetModifyPasswordTypeList() override;
    ITradeMarketList* GetMarketTypeList() override;
    INodeTreeData* GetSHSJWTType() override;
    INodeTreeData* GetSZSJWTType() override;
    INodeTreeData* GetExceedFlag() override;
    INodeTreeData* GetChargeType() override;
    INodeTreeData* GetDividendMethod() override;
    INodeTreeData* GetMoneyType() override;
    INodeTreeData* GetStockEntrustType() override;
    INodeTreeData* GetIDKind() override;
    INodeTreeData* GetEntrustStatus() override;
    IFundRiskQuestionList* GetQuestionParam() override;
    INodeTreeData* GetFundAccRiskTypes() override;
    INodeTreeData* GetQXPriceSelect() override;
    IFareSetList* GetStockFareSet() override;
    IFareSetList* GetFutureFareSet() override;

    const CString& StoredKey() const { return m_key; }

protected:
    // The parameter element for key and name, or NULL.
    TiXmlElement* FindParamNode(const CString& key, const char* name);
    // The found element wrapped by make, else the fallback's answer through ask, else NULL.
    template <class Result, class Make, class Ask>
    Result* Lookup(const CString& key, const char* name, Make make, Ask ask);

    CString m_account;
    ICCommParamList* m_fallback;  // owned
    CString m_key;
};

class CCellItem : public CNodeData, public virtual ICellItem {
public:
    using CNodeData::CNodeData;
    CString GetKeyName() override { return "id"; }
    CString& GetId(CString& out) override { return GetAttribute(out, "id"); }
    CString& GetCaption(CString& out) override { return GetAttribute(out, "caption"); }
    CString& GetType(CString& out) override { return GetAttribute(out, "type"); }
    CString& GetTypeName(CString& out) override { return GetAttribute(out, "typename"); }
    int GetServerId() override;
    CString& GetBranchNo(CString& out) override { return GetAttribute(out, "branchno"); }
    int GetCellType() override { return Int("celltype"); }
    TiXmlElement* GetFunctionTree() override;
};

class CCellList : public CCommParamList, public virtual ICellList {
public:
    using CCommParamList::CCommParamList;
    CString GetKeyName() override { return "id"; }
    CString GetItemTag() override { return "Cell"; }
    TiXmlNode* SelectKeyed(const CString& k) override;
    bool IsKeyed() override { return true; }
    ICellItem* GetItem(int index) override { return AsTyped<ICellItem>(CNodeTreeData::GetItem(index)); }
    ICellItem* FindItem(const CString& key) override { return AsTyped<ICellItem>(CNodeTreeData::FindItem(key)); }

protected:
    INodeData* NewItem(TiXmlNode* element) override { return new CCellItem(element, m_document); }
};

class CAccountConfigItem : public CNodeData, public virtual IAccountConfigItem {
public:
    using CNodeData::CNodeData;
    CString GetKeyName() override { return "id"; }
    CString& GetId(CString& out) override { return GetAttribute(out, GetKeyName()); }
};

class CAccountConfigList : public CCommParamList, public virtual IAccountConfigList {
public:
    using CCommParamList::CCommParamList;
    CString GetKeyName() override { return "id"; }
    CString GetItemTag() override { return "Account"; }
    TiXmlNode* SelectKeyed(const CString& k) override;
    bool IsKeyed() override { return true; }
    IAccountConfigItem* GetItem(int index) override {
        return AsTyped<IAccountConfigItem>(CNodeTreeData::GetItem(index));
    }
    IAccountConfigItem* FindItem(const CString& key) override {
        return AsTyped<IAccountConfigItem>(CNodeTreeData::FindItem(key));
    }

protected:
    INodeData* NewItem(TiXmlNode* element) override { return new CAccountConfigItem(element, m_document); }
};

// True for a cell key the lists accept: one or more ASCII digits.
bool IsCellKey(const CString& key);
