// Walks a compiled Path over one TinyXML tree and gives the nodes and attributes it selects,
// in document order without repeats.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "node_text.h"
#include "path_model.h"

namespace xpath {
namespace detail {

class PathEvaluator {
public:
    // The tree is the one holding context; it must not change while the evaluator lives.
    explicit PathEvaluator(const Item& context);

    std::vector<Item> Select(const Path& path) { return Select(path, context_); }

private:
    struct Compared;

    std::vector<Item> Select(const Path& path, const Item& from);
    void ApplyStep(const Step& step, const Item& from, std::vector<Item>* out);
    void AddCandidates(const Step& step, const Item& from, std::vector<Item>* candidates) const;
    bool Passes(const Predicate& predicate, const Item& item, size_t position, size_t size);
    bool Holds(const Term& term, bool byPosition, const Item& item, size_t position, size_t size);
    Compared Evaluate(const Operand& operand, const Item& item, size_t size);
    static bool Compare(const Compared& left, const Compared& right, bool equal);
    void SortInDocumentOrder(std::vector<Item>* items);

    Item context_;
    const TiXmlNode* root_;
    // Preorder index of every node, built the first time results need ordering.
    std::unordered_map<const TiXmlNode*, size_t> order_;
};

}  // namespace detail
}  // namespace xpath
