/*
 * Serves the strategy-trading cost tables (fees, slippage, priority slippage, margin rates) and
 * the market tree from a layered document set by Bind. Each table is read once, from all layers,
 * into a cached list of entries that this object owns and lends out. kLayouts tells where each
 * table lives and which attributes are written, matched and rewritten. Every change runs through
 * ChangeEntry, which gives the user layer a full copy of the table first, keeps cache and document
 * in step, and saves. The tree is built lazily from //Market and takes futures margins from the
 * margin table.
 */
#include "eQSTradeFeeCfg.h"

#include <cstdlib>
#include <new>

#include "ConfigBase.h"
#include "NodeDocument.h"

namespace {

// The values index kLayouts and, through ListOf, the cached lists; IsDataKind guards both.
enum DataKind { STOCK_FEE = 0, FUTURE_FEE, STOCK_SLIPPAGE, FUTURE_SLIPPAGE, PRIORITY_SLIPPAGE, MARGIN_RATE };

// Where each data kind lives and which attributes it writes, matches and rewrites.
struct KindLayout {
    const char* path;
    // The table is split into one element per fee type, chosen by its Fee_type attribute.
    bool byFeeType;  // one element per "Fee_type"
    // Attributes written for a new Item, in order; the zero-filled tail ends each list, and loops
    // stop at the first NULL.
    const char* written[6];
    // Attributes that identify an existing Item for deletion or modification, so a modify cannot
    // change them.
    const char* match[4];
    const char* rewritten[4];
};

// Futures tables add kind_type to the match, priority slippage matches on code, margin rates carry
// no trade type, and only the stock fee writes min_fee.
const KindLayout kLayouts[6] = {
    {"//StockData/Fee", true, {"market_type", "trade_type", "radio", "unit", "min_fee"},
     {"market_type", "trade_type"}, {"radio", "unit", "min_fee"}},
    {"//FutureData/Fee", true, {"market_type", "kind_type", "trade_type", "radio", "unit"},
     {"market_type", "kind_type", "trade_type"}, {"radio", "unit"}},
    {"//StockData/Slippage", false, {"market_type", "trade_type", "radio", "unit"},
     {"market_type", "trade_type"}, {"radio", "unit"}},
    {"//FutureData/Slippage", false, {"market_type", "kind_type", "trade_type", "radio", "unit"},
     {"market_type", "kind_type", "trade_type"}, {"radio", "unit"}},
    {"//PriorityData/Slippage", false, {"code", "market_type", "trade_type", "radio", "unit"},
     {"market_type", "code", "trade_type"}, {"radio", "unit"}},
    {"//FutureData/MarginRate", false, {"market_type", "kind_type", "margin_ratio", "unit"},
     {"market_type", "kind_type"}, {"margin_ratio", "unit"}},
};

bool IsDataKind(int kind) { return kind >= STOCK_FEE && kind <= MARGIN_RATE; }

CString Decimal(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// The text an entry writes for an attribute of the table.
CString ValueOf(IeQSTradeFee* entry, const char* attribute) {
    CString text;
    // Market codes are written unsigned, so a short of -1 becomes "65535", the form Matches
    // compares.
    if (strcmp(attribute, "market_type") == 0) return Decimal(static_cast<WORD>(entry->GetMarketType()));
    if (strcmp(attribute, "trade_type") == 0) return Decimal(entry->GetTradeType());
    if (strcmp(attribute, "unit") == 0) return Decimal(entry->GetUnit());
    // code shares the kind-type field because ReadEntry stores a priority entry's code there.
    if (strcmp(attribute, "kind_type") == 0 || strcmp(attribute, "code") == 0) entry->GetKindType(text);
    else if (strcmp(attribute, "radio") == 0 || strcmp(attribute, "margin_ratio") == 0) entry->GetRatioText(text);
    else if (strcmp(attribute, "min_fee") == 0) entry->GetMinFeeText(text);
    return text;
}

// Every match attribute must agree: market and trade type as numbers, so "05" matches 5, and the
// others as exact text, so "cu" and "CU" differ.
bool Matches(TiXmlElement* item, IeQSTradeFee* entry, const KindLayout& layout) {
    for (const char* attribute : layout.match) {
        if (!attribute) break;
        const CString stored = AttributeText(item, attribute);
        if (strcmp(attribute, "market_type") == 0) {
            if (static_cast<WORD>(atoi(stored.GetString())) != static_cast<WORD>(entry->GetMarketType())) return false;
        } else if (strcmp(attribute, "trade_type") == 0) {
            if (atoi(stored.GetString()) != entry->GetTradeType()) return false;
        } else if (stored != ValueOf(entry, attribute)) {
            return false;
        }
    }
    return true;
}

void WriteEntry(TiXmlElement* parent, IeQSTradeFee* entry, const KindLayout& layout) {
    TiXmlElement* item = new TiXmlElement("Item");
    for (const char* attribute : layout.written) {
        if (!attribute) break;
        item->SetAttribute(attribute, ValueOf(entry, attribute).GetString());
    }
    parent->LinkEndChild(item);
}

// Builds a new entry owned by the caller. Fields outside the kind's layout stay empty or zero:
// margin rates get trade type 0, and only stock fees get a minimum fee.
IeQSTradeFee* ReadEntry(TiXmlElement* item, int kind) {
    CEQSTradeFee* entry = new CEQSTradeFee;
    const short market = static_cast<short>(atoi(AttributeText(item, "market_type").GetString()));
    CString kindType;
    if (kind == FUTURE_FEE || kind == FUTURE_SLIPPAGE || kind == MARGIN_RATE) kindType = AttributeText(item, "kind_type");
    if (kind == PRIORITY_SLIPPAGE) kindType = AttributeText(item, "code");
    entry->SetMarket(&market, kindType);
    const int tradeType = kind == MARGIN_RATE ? 0 : atoi(AttributeText(item, "trade_type").GetString());
    const int unit = atoi(AttributeText(item, "unit").GetString());
    entry->SetValues(&tradeType, AttributeText(item, kind == MARGIN_RATE ? "margin_ratio" : "radio"), &unit,
                     kind == STOCK_FEE ? AttributeText(item, "min_fee") : CString());
    return entry;
}

TiXmlElement* FirstItem(TiXmlNode* node) { return node ? node->FirstChildElement("Item") : nullptr; }

CString KindAttribute(IeQSKindInfo* kind, const char* name) {
    CString text;
    if (strcmp(name, "market_type") == 0) return Decimal(static_cast<WORD>(kind->GetCode()));
    if (strcmp(name, "kind_type") == 0) kind->GetKindType(text);
    else if (strcmp(name, "name") == 0) kind->GetName(text);
    else if (strcmp(name, "contract_unit") == 0) kind->GetContractUnitText(text);
    else if (strcmp(name, "min_wave_price") == 0) kind->GetMinWavePrice(text);
    return text;
}

// A "Kind" element with the attributes the category writes (none for other categories).
TiXmlElement* NewKindElement(IeQSKindInfo* kind, WORD category) {
    // Margin ratio is not among these attributes: it lives in the margin-rate table and is merged
    // in when the tree is built.
    static const char* const kStock[] = {"market_type", "name", nullptr};
    static const char* const kFutures[] = {"market_type", "kind_type", "name", "contract_unit", "min_wave_price",
                                           nullptr};
    TiXmlElement* element = new TiXmlElement("Kind");
    const char* const* names = category == EQS_MARKET_STOCK ? kStock : category == EQS_MARKET_FUTURES ? kFutures : nullptr;
    for (; names && *names; ++names) element->SetAttribute(*names, KindAttribute(kind, *names).GetString());
    return element;
}

// Writes the node's code unsigned plus its name; used for MarketItem and Bourse elements.
TiXmlElement* NamedCodeElement(const char* tag, CEQSKindItem* node) {
    TiXmlElement* element = new TiXmlElement(tag);
    element->SetAttribute("market_type", Decimal(node->Code()).GetString());
    CString name;
    node->GetName(name);
    element->SetAttribute("name", name.GetString());
    return element;
}

}  // namespace

CQVeQSTradeFeeCfg::CQVeQSTradeFeeCfg()
    : m_bound(FALSE), m_document(nullptr), m_tree(nullptr), m_testInstancesLoaded(FALSE) {}

// Releases every cached entry, so pointers handed out by GetFeeList or FindTradeFee are dead after
// this.
CQVeQSTradeFeeCfg::~CQVeQSTradeFeeCfg() {
    if (m_document) m_document->Close(FALSE);
    if (m_tree) m_tree->Release();
    for (FeeList& list : m_lists)
        for (IeQSTradeFee* entry : list) entry->Release();
    for (CTestInstanceData* record : m_testInstances) delete record;
    for (CEQSDataCount* record : m_dataCounts) delete record;
}

void CQVeQSTradeFeeCfg::Bind(CConfigBase* document) {
    m_document = document;
    m_bound = document != nullptr;
}

// The save result is dropped; m_document must be set, which every caller checks.
void CQVeQSTradeFeeCfg::SaveUserLayer() {
    m_document->userDoc.modified = TRUE;
    m_document->Save(CString());
}

// Allocation failure gives NULL instead of throwing; the object belongs to the caller until a list
// or the tree takes it.
IeQSTradeFee* CQVeQSTradeFeeCfg::CreateTradeFee() { return new (std::nothrow) CEQSTradeFee; }
IeQSKindInfo* CQVeQSTradeFeeCfg::CreateKindItem() { return new (std::nothrow) CEQSKindItem; }
IeQSKindInfo* CQVeQSTradeFeeCfg::CreateFutureKindItem() { return new (std::nothrow) CEQSFutureKindItem; }

// ---------------------------------------------------------------- fee lists

CQVeQSTradeFeeCfg::FeeList* CQVeQSTradeFeeCfg::ListOf(int feeType, int dataKind) {
    if (!IsDataKind(dataKind)) return nullptr;
    if (kLayouts[dataKind].byFeeType) {
        if (feeType != 0 && feeType != 1) return nullptr;  // only these fee types have lists
        return &m_lists[(feeType == 1 ? 0 : 2) + dataKind];
    }
    return &m_lists[dataKind + 2];
}

// dataKind must already be checked; fee tables pick the element whose Fee_type equals feeType.
TiXmlNode* CQVeQSTradeFeeCfg::KindElement(int feeType, int dataKind, int layer) {
    const KindLayout& layout = kLayouts[dataKind];
    if (layout.byFeeType) return m_document->FindNode(layout.path, "Fee_type", feeType, layer);
    return m_document->FindNode(layout.path, layer);
}

// Reads the table only while its cached list is empty, so a filled list is never refreshed from
// the document and an empty table is searched again each time. Returns NULL for an unknown kind or
// fee type.
CQVeQSTradeFeeCfg::FeeList* CQVeQSTradeFeeCfg::ReadList(int feeType, int dataKind) {
    FeeList* list = ListOf(feeType, dataKind);
    if (!list || !m_document || !list->empty()) return list;
    TiXmlNode* element = KindElement(feeType, dataKind, CFG_LAYER_ALL);
    for (TiXmlElement* item = FirstItem(element); item; item = item->NextSiblingElement("Item"))
        list->push_back(ReadEntry(item, dataKind));
    return list;
}

int CQVeQSTradeFeeCfg::GetFeeList(const int* feeType, const int* dataKind, CeQSTradeFeeArray* out) {
    if (!out) return 0;
    // Without a table to read, out is returned with its count unchanged.
    if (!feeType || !dataKind || !m_document) return static_cast<int>(out->GetSize());
    // Pointers are lent, not copied: the entries stay owned by this object.
    if (FeeList* list = ReadList(*feeType, *dataKind))
        for (IeQSTradeFee* entry : *list) out->Add(entry);
    GetMarketInfo();
    // Priority slippage keeps a code in place of a kind type, so it gets no names.
    if (*dataKind != PRIORITY_SLIPPAGE && m_tree) {
        for (INT_PTR i = 0; i < out->GetSize(); ++i) {
            IeQSTradeFee* entry = out->GetAt(i);
            if (!entry) continue;
            CString bourse, display;
            entry->GetNames(bourse, display);
            if (!bourse.IsEmpty()) break;  // named on an earlier call
            // The entry's market type serves as the full code: the bourse name comes from its
            // bourse, and the kind name from the kind with that code and type.
            const short market = entry->GetMarketType();
            CString kindType, kindName;
            entry->GetKindType(kindType);
            m_tree->GetBourseName(bourse, &market);
            m_tree->GetFutureKindName(kindName, &market, kindType);
            // A kind name "X" with type "ab" displays as "X(ab)"; entries with no type show the
            // kind name alone.
            if (kindType.IsEmpty())
                display = kindName;
            else
                display.Format("%s(%s)", kindName.GetString(), kindType.GetString());
            entry->SetNames(bourse, display);
        }
    }
    return static_cast<int>(out->GetSize());
}

// Compares pointers across every cached list, not values.
bool CQVeQSTradeFeeCfg::Owns(IeQSTradeFee* entry) const {
    for (const FeeList& list : m_lists)
        for (IeQSTradeFee* held : list)
            if (held == entry) return true;
    return false;
}

// Once added, the entry belongs to this object, which releases it on deletion or destruction.
void CQVeQSTradeFeeCfg::AddFeeItem(const int* feeType, const int* dataKind, IeQSTradeFee* item) {
    // An entry already held is not added twice (it would be released twice).
    if (feeType && dataKind && !Owns(item)) ChangeEntry(0, *feeType, *dataKind, item);
}

void CQVeQSTradeFeeCfg::DeleteFeeItems(const int* feeType, const int* dataKind, CeQSTradeFeeArray* items) {
    if (!feeType || !dataKind || !items) return;
    // Copied first: the caller may pass the very array a list was read into.
    std::vector<IeQSTradeFee*> entries;
    for (INT_PTR i = 0; i < items->GetSize(); ++i) entries.push_back(items->GetAt(i));
    for (IeQSTradeFee* entry : entries)
        if (entry) ChangeEntry(1, *feeType, *dataKind, entry);
}

// item's current values overwrite the rewritten attributes of the first Item that matches its
// match attributes.
void CQVeQSTradeFeeCfg::ModifyFeeItem(const int* feeType, const int* dataKind, IeQSTradeFee* item) {
    if (feeType && dataKind) ChangeEntry(2, *feeType, *dataKind, item);
}

// op 0 adds, 1 deletes and 2 modifies; 1 and 2 act on the first matching Item only. Once the
// checks pass, the user layer is saved even when nothing matched.
void CQVeQSTradeFeeCfg::ChangeEntry(int op, int feeType, int dataKind, IeQSTradeFee* item) {
    if (!item || !m_document || !IsDataKind(dataKind)) return;
    const KindLayout& layout = kLayouts[dataKind];
    // The list is read first so that a new user element starts with every entry the lower
    // layers hold, not only the ones a caller happened to read.
    FeeList* list = ReadList(feeType, dataKind);
    if (!list) return;
    TiXmlNode* found = KindElement(feeType, dataKind, CFG_LAYER_USER);
    TiXmlElement* element = found ? found->ToElement() : nullptr;
    if (!element) {
        // Fee tables get a new element tagged with their Fee_type.
        element = layout.byFeeType ? m_document->AddNode(layout.path, "Fee_type", Decimal(feeType))
                                   : m_document->AddNode(layout.path, CString(), CString());
        if (!element) return;
        for (IeQSTradeFee* entry : *list) WriteEntry(element, entry, layout);
    }
    if (op == 0) {
        list->push_back(item);
        WriteEntry(element, item, layout);
        // Margin changes are also pushed into the market tree so the matching futures kind reports
        // the new ratio.
        if (dataKind == MARGIN_RATE) {
            CString ratio;
            item->GetRatioText(ratio);
            UpdateMargin(item, ratio);
        }
    } else if (op == 1 || op == 2) {
        for (TiXmlElement* at = FirstItem(element); at; at = at->NextSiblingElement("Item")) {
            if (!Matches(at, item, layout)) continue;
            if (op == 1) {
                // The tree's kind falls back to "100", the same value MarginTextOf gives when no
                // entry exists.
                m_document->RemoveNode(at);
                // The tree reads the entry's market and kind, so it is updated before the release.
                if (dataKind == MARGIN_RATE) UpdateMargin(item, "100");
                for (auto entry = list->begin(); entry != list->end(); ++entry)
                    if (*entry == item) {
                        list->erase(entry);
                        // Released only when this exact pointer is cached; a separate object with
                        // equal attributes removes the Item but stays with the caller.
                        item->Release();
                        break;
                    }
            } else {
                for (const char* attribute : layout.rewritten) {
                    if (!attribute) break;
                    at->SetAttribute(attribute, ValueOf(item, attribute).GetString());
                }
                if (dataKind == MARGIN_RATE) {
                    CString ratio;
                    item->GetRatioText(ratio);
                    UpdateMargin(item, ratio);
                }
            }
            break;
        }
    }
    SaveUserLayer();
}

// Builds the tree if needed and sets the ratio on the first futures kind with the entry's market
// code and kind type; nothing happens when none matches.
void CQVeQSTradeFeeCfg::UpdateMargin(IeQSTradeFee* item, const CString& ratio) {
    IeQSMarketInfo* tree = GetMarketInfo();
    if (!tree) return;
    const short market = item->GetMarketType();
    CString kindType;
    item->GetKindType(kindType);
    if (IeQSKindInfo* kind = tree->FindFutureKind(&market, kindType)) kind->SetMarginRatio(ratio.GetString());
}

// The bourse number becomes a market code. Stock markets search the stock fee table with an empty
// kind. Futures markets search the futures fee table with the kind LeadingLetters takes from code,
// ignoring case. Returns a lent entry, or NULL for other categories, a fee type other than 0 or 1,
// or no match.
IeQSTradeFee* CQVeQSTradeFeeCfg::FindTradeFee(const int* feeType, const void*, const UINT* bourseNo, const char* code) {
    if (!feeType || !bourseNo || (*feeType != 0 && *feeType != 1)) return nullptr;
    const WORD key = BourseNoToMarketCode(*bourseNo);
    CString kind;
    int dataKind;
    if (MarketCategory(key) == EQS_MARKET_STOCK) {
        dataKind = STOCK_FEE;
    } else if (MarketCategory(key) == EQS_MARKET_FUTURES) {
        kind = LeadingLetters(code);
        if (kind.IsEmpty()) return nullptr;
        dataKind = FUTURE_FEE;
    } else {
        return nullptr;
    }
    FeeList* list = ReadList(*feeType, dataKind);
    if (!list) return nullptr;
    for (IeQSTradeFee* entry : *list) {
        CString entryKind;
        entry->GetKindType(entryKind);
        if (static_cast<WORD>(entry->GetMarketType()) == key && entryKind.CompareNoCase(kind.GetString()) == 0)
            return entry;
    }
    return nullptr;
}

// ---------------------------------------------------------------- market tree

CString CQVeQSTradeFeeCfg::MarginTextOf(WORD code, const CString& kindType) {
    // Fee type is ignored for the margin table. Returns the ratio text of the entry with this code
    // and exact kind type, else "100".
    if (FeeList* margins = ReadList(0, MARGIN_RATE))
        for (IeQSTradeFee* entry : *margins) {
            CString entryKind;
            entry->GetKindType(entryKind);
            if (static_cast<WORD>(entry->GetMarketType()) == code && entryKind == kindType) {
                CString ratio;
                entry->GetRatioText(ratio);
                return ratio;
            }
        }
    return "100";
}

// Built once and then kept; with no document or no //Market element it returns NULL and tries
// again on the next call. Each kind's code is its own market_type. Under a market whose code
// equals EQS_MARKET_FUTURES, kinds become futures kinds with margins from MarginTextOf.
IeQSMarketInfo* CQVeQSTradeFeeCfg::GetMarketInfo() {
    if (m_tree || !m_document) return m_tree;
    TiXmlNode* top = m_document->FindNode("//Market", CFG_LAYER_ALL);
    if (!top) return nullptr;
    CEQSMarketInfo* tree = new CEQSMarketInfo;
    auto codeOf = [](TiXmlElement* e) { return static_cast<short>(atoi(AttributeText(e, "market_type").GetString())); };
    for (TiXmlElement* m = top->FirstChildElement("MarketItem"); m; m = m->NextSiblingElement("MarketItem")) {
        CEQSMarketItem* market = new CEQSMarketItem;
        const short marketCode = codeOf(m);
        market->SetInfo(&marketCode, AttributeText(m, "name"));
        tree->AddMarket(market);
        for (TiXmlElement* b = m->FirstChildElement("Bourse"); b; b = b->NextSiblingElement("Bourse")) {
            CEQSBourseItem* bourse = new CEQSBourseItem;
            const short bourseCode = codeOf(b);
            bourse->SetInfo(&bourseCode, AttributeText(b, "name"));
            market->children.push_back(bourse);
            for (TiXmlElement* k = b->FirstChildElement("Kind"); k; k = k->NextSiblingElement("Kind")) {
                const short kindCode = codeOf(k);
                CEQSKindItem* kind;
                if (market->Code() == EQS_MARKET_FUTURES) {
                    CEQSFutureKindItem* future = new CEQSFutureKindItem;
                    const CString kindType = AttributeText(k, "kind_type");
                    future->SetFutureInfo(kindType, AttributeText(k, "contract_unit"), AttributeText(k, "min_wave_price"));
                    future->SetMarginRatio(MarginTextOf(static_cast<WORD>(kindCode), kindType).GetString());
                    kind = future;
                } else {
                    kind = new CEQSKindItem;
                }
                kind->SetInfo(&kindCode, AttributeText(k, "name"));
                bourse->children.push_back(kind);
            }
        }
    }
    m_tree = tree;
    return m_tree;
}

// m_tree must exist. Writes every market, bourse and kind into top; margins are left out, as
// NewKindElement omits them.
void CQVeQSTradeFeeCfg::WriteTree(TiXmlElement* top) {
    for (CEQSMarketItem* market : m_tree->Markets()) {
        TiXmlElement* marketElement = NamedCodeElement("MarketItem", market);
        for (CEQSKindItem* node : market->children) {
            CEQSBourseItem* bourse = static_cast<CEQSBourseItem*>(node);
            TiXmlElement* bourseElement = NamedCodeElement("Bourse", bourse);
            for (CEQSKindItem* kind : bourse->children)
                bourseElement->LinkEndChild(NewKindElement(kind, market->Code()));
            marketElement->LinkEndChild(bourseElement);
        }
        top->LinkEndChild(marketElement);
    }
}

// Before the first edit, the user layer gets a full copy of the current tree. The kind's Bourse is
// found in the user layer by BourseOf of its code. op 1 removes and op 2 rewrites the first
// matching Kind: stock kinds match by code, futures kinds by code and kind type, other categories
// never. op 0 appends the kind and hands the node to the tree; only op 0 changes the in-memory
// tree.
void CQVeQSTradeFeeCfg::UpdateKind(const int* op, IeQSKindInfo* kind) {
    if (!m_document || !GetMarketInfo()) return;
    if (!m_document->FindNode("//Market", CFG_LAYER_USER)) {
        TiXmlElement* top = m_document->AddNode("//Market", CString(), CString());
        if (!top) return;
        WriteTree(top);
    }
    if (!kind || !op) return;
    const WORD code = static_cast<WORD>(kind->GetCode());
    const WORD category = MarketCategory(code);
    TiXmlNode* found =
        m_document->FindNode("//Market/MarketItem/Bourse", "market_type", static_cast<int>(BourseOf(code)), CFG_LAYER_USER);
    TiXmlElement* bourse = found ? found->ToElement() : nullptr;
    if (bourse && (*op == 1 || *op == 2)) {
        const CString kindType = KindTypeOf(kind);
        for (TiXmlElement* at = bourse->FirstChildElement("Kind"); at; at = at->NextSiblingElement("Kind")) {
            const bool sameCode = static_cast<WORD>(atoi(AttributeText(at, "market_type").GetString())) == code;
            const bool match = category == EQS_MARKET_STOCK ? sameCode
                               : category == EQS_MARKET_FUTURES ? sameCode && AttributeText(at, "kind_type") == kindType
                                                                : false;
            if (!match) continue;
            if (*op == 1) {
                m_document->RemoveNode(at);
            } else {
                TiXmlElement* rewritten = NewKindElement(kind, category);
                // The new attributes are copied onto the existing element, and the unlinked
                // temporary is deleted; attributes it lacks keep their old values.
                for (TiXmlAttribute* a = rewritten->FirstAttribute(); a; a = a->Next()) at->SetAttribute(a->Name(), a->Value());
                delete rewritten;
            }
            break;
        }
    } else if (bourse && *op == 0) {
        bourse->LinkEndChild(NewKindElement(kind, category));
        m_tree->UpdateKind(op, kind);
    }
    SaveUserLayer();
}

// Only fee type 1 is served; the market code goes through MarketToFeeCode, and the kind is what
// LeadingLetters takes from code.
IeQSKindInfo* CQVeQSTradeFeeCfg::FindFutureKindByMarket(const int* feeType, const WORD* marketCode, const char* code) {
    if (!feeType || *feeType != 1 || !marketCode || !GetMarketInfo()) return nullptr;
    const short key = static_cast<short>(MarketToFeeCode(*marketCode));
    return m_tree->FindFutureKind(&key, LeadingLetters(code));
}

// The same lookup, starting from a bourse number.
IeQSKindInfo* CQVeQSTradeFeeCfg::FindFutureKindByBourse(const int* feeType, const UINT* bourseNo, const char* code) {
    if (!feeType || *feeType != 1 || !bourseNo || !GetMarketInfo()) return nullptr;
    const short key = static_cast<short>(BourseNoToMarketCode(*bourseNo));
    return m_tree->FindFutureKind(&key, LeadingLetters(code));
}
