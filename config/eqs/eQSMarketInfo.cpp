/*
 * Answers lookups on a three-level tree of markets, bourses and kinds owned by CEQSMarketInfo. One
 * WORD code selects every level: MarketCategory of it picks the market, BourseOf of it picks the
 * bourse, and kinds are matched on the full code, so a kind's own code is enough to find its
 * parents. Codes and indexes arrive as pointers. A NULL code counts as 0 and a NULL index as -1,
 * which every index check rejects.
 */
#include "eQSMarketInfo.h"

namespace {

// A negative short becomes a large WORD; -1 turns into 65535, the same form Code() gives stored
// codes.
WORD CodeOf(const short* code) { return code ? static_cast<WORD>(*code) : 0; }
int IndexOf(const int* index) { return index ? *index : -1; }

// Bounds-checked access that casts the node to the level the caller expects; an out-of-range index
// gives NULL.
template <class Node>
Node* At(const std::vector<CEQSKindItem*>& nodes, int index) {
    return index >= 0 && index < static_cast<int>(nodes.size()) ? static_cast<Node*>(nodes[index]) : nullptr;
}

}  // namespace

CString KindTypeOf(IeQSKindInfo* kind) {
    CString type;
    if (kind) kind->GetKindType(type);
    return type;
}

// Each market releases its bourses, and they release their kinds, so this frees the whole tree.
CEQSMarketInfo::~CEQSMarketInfo() {
    for (CEQSMarketItem* market : m_markets) market->Release();
}

CEQSMarketItem* CEQSMarketInfo::FindMarket(WORD code) {
    for (CEQSMarketItem* market : m_markets)
        if (market->Code() == MarketCategory(code)) return market;
    return nullptr;
}

CEQSBourseItem* CEQSMarketInfo::FindBourse(WORD code) {
    CEQSMarketItem* market = FindMarket(code);
    if (!market) return nullptr;
    for (CEQSKindItem* bourse : market->children)
        if (bourse->Code() == BourseOf(code)) return static_cast<CEQSBourseItem*>(bourse);
    return nullptr;
}

IeQSKindInfo* CEQSMarketInfo::GetMarket(const int* index) {
    const int at = IndexOf(index);
    return at >= 0 && at < GetMarketCount() ? m_markets[at] : nullptr;
}

void CEQSMarketInfo::GetMarketName(CString& out, const short* code) {
    out = "";
    if (CEQSMarketItem* market = FindMarket(CodeOf(code))) market->GetName(out);
}

void CEQSMarketInfo::GetBourseName(CString& out, const short* code) {
    out = "";
    if (CEQSBourseItem* bourse = FindBourse(CodeOf(code))) bourse->GetName(out);
}

// Returns the first kind in the code's bourse with that exact code and kind type; plain kinds
// report an empty type, so an empty kindType finds them.
IeQSKindInfo* CEQSMarketInfo::FindFutureKind(const short* code, const CString& kindType) {
    CEQSBourseItem* bourse = FindBourse(CodeOf(code));
    if (!bourse) return nullptr;
    for (CEQSKindItem* kind : bourse->children)
        if (kind->Code() == CodeOf(code) && KindTypeOf(kind) == kindType) return kind;
    return nullptr;
}

void CEQSMarketInfo::GetFutureKindName(CString& out, const short* code, const CString& kindType) {
    out = "";
    if (IeQSKindInfo* kind = FindFutureKind(code, kindType)) kind->GetName(out);
}

// Matches on code alone, so when several kinds share a code, the first one listed supplies the
// name.
void CEQSMarketInfo::GetKindName(CString& out, const short* code) {
    out = "";
    CEQSBourseItem* bourse = FindBourse(CodeOf(code));
    if (!bourse) return;
    for (CEQSKindItem* kind : bourse->children)
        if (kind->Code() == CodeOf(code)) {
            kind->GetName(out);
            return;
        }
}

int CEQSMarketInfo::GetBourseCount(const short* code) {
    CEQSMarketItem* market = FindMarket(CodeOf(code));
    return market ? static_cast<int>(market->children.size()) : 0;
}

IeQSKindInfo* CEQSMarketInfo::GetBourse(const short* code, const int* index) {
    CEQSMarketItem* market = FindMarket(CodeOf(code));
    return market ? At<CEQSKindItem>(market->children, IndexOf(index)) : nullptr;
}

int CEQSMarketInfo::GetKindCount(const short* code) {
    CEQSBourseItem* bourse = FindBourse(CodeOf(code));
    return bourse ? static_cast<int>(bourse->children.size()) : 0;
}

IeQSKindInfo* CEQSMarketInfo::GetKind(const short* code, const int* index) {
    CEQSBourseItem* bourse = FindBourse(CodeOf(code));
    return bourse ? At<CEQSKindItem>(bourse->children, IndexOf(index)) : nullptr;
}

// Sums the kind counts of all bourses in the code's market.
int CEQSMarketInfo::GetMarketKindCount(const short* code) {
    CEQSMarketItem* market = FindMarket(CodeOf(code));
    if (!market) return 0;
    int count = 0;
    for (CEQSKindItem* bourse : market->children) count += static_cast<int>(static_cast<CEQSBourseItem*>(bourse)->children.size());
    return count;
}

// The index runs over the market's kinds bourse by bourse. With bourses of 3 and 2 kinds, index 4
// passes the first (4 - 3 = 1) and yields kind 1 of the second bourse. Returns FALSE past the last
// kind; out may be NULL.
BOOL CEQSMarketInfo::GetMarketKindAt(const short* code, const int* index, IeQSKindInfo** out) {
    CEQSMarketItem* market = FindMarket(CodeOf(code));
    int at = IndexOf(index);
    if (!market || at < 0) return FALSE;
    for (CEQSKindItem* node : market->children) {
        CEQSBourseItem* bourse = static_cast<CEQSBourseItem*>(node);
        const int size = static_cast<int>(bourse->children.size());
        if (at < size) {
            CEQSKindItem* kind = bourse->children[at];
            if (!kind) return FALSE;
            if (out) *out = kind;
            return TRUE;
        }
        at -= size;
    }
    return FALSE;
}

// op 0 hands ownership of the node to its bourse. op 1 takes it out of its bourse and releases it,
// so the caller's pointer is dead afterwards. Non-CEQSKindItem nodes, a missing bourse and other
// ops leave the tree unchanged.
void CEQSMarketInfo::UpdateKind(const int* op, IeQSKindInfo* kind) {
    CEQSKindItem* node = dynamic_cast<CEQSKindItem*>(kind);
    if (!node || !op) return;
    CEQSBourseItem* bourse = FindBourse(node->Code());
    if (!bourse) return;
    if (*op == 0) {
        // A node already in the tree is not added twice (it would be deleted twice).
        for (CEQSKindItem* child : bourse->children)
            if (child == node) return;
        bourse->children.push_back(node);
    } else if (*op == 1) {
        for (auto at = bourse->children.begin(); at != bourse->children.end(); ++at)
            if (*at == node) {
                bourse->children.erase(at);
                node->Release();
                return;
            }
    }
}
