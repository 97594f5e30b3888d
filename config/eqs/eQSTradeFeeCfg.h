// The strategy-trading costs over config\eQSStrategy.xml and its user layer: fee, slippage and
// margin entries read once into lists, the market tree, the test instances and the display
// data counts. Every change goes to the user layer and is saved at once.
#pragma once

#include <vector>

#include "eQSMarketInfo.h"
#include "eQSTradeFee.h"

class CConfigBase;
class TiXmlElement;
class TiXmlNode;

struct CTestInstanceData {
    CString id;
    int type = 1;
};

struct CEQSDataCount {
    int dataType = 0;
    int maxCount = -1;
};

class CQVeQSTradeFeeCfg final : public IeQSTradeFeeCfg {
public:
    CQVeQSTradeFeeCfg();
    ~CQVeQSTradeFeeCfg();
    CQVeQSTradeFeeCfg(const CQVeQSTradeFeeCfg&) = delete;
    CQVeQSTradeFeeCfg& operator=(const CQVeQSTradeFeeCfg&) = delete;

    // The document of eQSStrategy.xml (NULL leaves the configuration without one).
    void Bind(CConfigBase* document);
    BOOL IsBound() const { return m_bound; }

    IeQSTradeFee* CreateTradeFee() override;
    IeQSKindInfo* CreateKindItem() override;
    IeQSKindInfo* CreateFutureKindItem() override;
    IeQSMarketInfo* GetMarketInfo() override;
    void UpdateKind(const int* op, IeQSKindInfo* kind) override;
    int GetFeeList(const int* feeType, const int* dataKind, CeQSTradeFeeArray* out) override;
    void AddFeeItem(const int* feeType, const int* dataKind, IeQSTradeFee* item) override;
    void DeleteFeeItems(const int* feeType, const int* dataKind, CeQSTradeFeeArray* items) override;
    void ModifyFeeItem(const int* feeType, const int* dataKind, IeQSTradeFee* item) override;
    IeQSTradeFee* FindTradeFee(const int* feeType, const void* unused, const UINT* bourseNo,
                               const char* code) override;
    IeQSKindInfo* FindFutureKindByMarket(const int* feeType, const WORD* marketCode, const char* code) override;
    IeQSKindInfo* FindFutureKindByBourse(const int* feeType, const UINT* bourseNo, const char* code) override;
    int GetTestInstanceType(const char* id) override;
    void AddTestInstance(const char* id, const int* type) override;
    void Reserved(const void*, const void*) override {}
    void DeleteTestInstance(const char* id) override;
    int GetDisplayDataCount(const int* dataType) override;

private:
    typedef std::vector<IeQSTradeFee*> FeeList;

    // The list of a data kind (and, for fees, fee type); NULL for kinds and fee types without one.
    FeeList* ListOf(int feeType, int dataKind);
    // The list, read from the layers when it is empty; NULL as ListOf.
    FeeList* ReadList(int feeType, int dataKind);
    // The element of the data kind in the given layers.
    TiXmlNode* KindElement(int feeType, int dataKind, int layer);
    // Add (0), remove (1) or rewrite (2) one entry in the user layer and in memory.
    void ChangeEntry(int op, int feeType, int dataKind, IeQSTradeFee* item);
    // Whether one of the lists holds the entry.
    bool Owns(IeQSTradeFee* entry) const;
    // The futures kind that a margin entry belongs to now takes ratio as its margin text.
    void UpdateMargin(IeQSTradeFee* item, const CString& ratio);
    // The margin text of the first margin entry for code and kind type; "100" when none.
    CString MarginTextOf(WORD code, const CString& kindType);
    // Writes the tree in memory into the new user element market.
    void WriteTree(TiXmlElement* market);
    void LoadTestInstances();
    void SaveUserLayer();

    BOOL m_bound;
    CConfigBase* m_document;
    FeeList m_lists[8];
    CEQSMarketInfo* m_tree;
    std::vector<CTestInstanceData*> m_testInstances;
    BOOL m_testInstancesLoaded;
    std::vector<CEQSDataCount*> m_dataCounts;
};
