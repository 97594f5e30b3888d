// Evaluates location paths step by step over sets of nodes, as XPath 1.0 defines them.
#include "path_evaluator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <tinyxml.h>

namespace xpath {
namespace detail {

namespace {

// Named and AnyName match only elements, so "*" never selects a text or a comment. AnyNode defers
// to IsXPathNode, which leaves out declarations and unknown markup.
bool NodeMatches(NodeTest test, const std::string& name, const TiXmlNode* node) {
    switch (test) {
    case NodeTest::Named:
        return node->ToElement() && node->ValueStr() == name;
    case NodeTest::AnyName:
        return node->ToElement() != nullptr;
    case NodeTest::Text:
        return node->ToText() != nullptr;
    case NodeTest::AnyNode:
        return IsXPathNode(node);
    }
    return false;
}

// Names are compared exactly. Text never matches here, so "@text()" selects no attribute.
bool AttributeMatches(NodeTest test, const std::string& name, const TiXmlAttribute* attribute) {
    switch (test) {
    case NodeTest::Named:
        return attribute->NameTStr() == name;
    case NodeTest::AnyName:
    case NodeTest::AnyNode:
        return true;
    case NodeTest::Text:
        return false;
    }
    return false;
}

// Climbs to the topmost ancestor, which is the document for a loaded tree; absolute paths start
// there.
const TiXmlNode* RootOf(const TiXmlNode* node) {
    while (node->Parent()) {
        node = node->Parent();
    }
    return node;
}

}  // namespace

// A comparison operand once evaluated: the string values of a node set, a text or a number.
struct PathEvaluator::Compared {
    // Set holds a path operand's string values and may be empty; Text is a quoted text or
    // placeholder; Number is a literal or last().
    enum class Kind { Set, Text, Number };
    Kind kind = Kind::Text;
    std::vector<std::string> texts;  // a set's string values, or the one text
    double number = 0;
};

// root_ is fixed here, so every absolute path and the order_ index refer to the tree of the
// context given at construction.
PathEvaluator::PathEvaluator(const Item& context) : context_(context), root_(RootOf(context.node)) {}

std::vector<Item> PathEvaluator::Select(const Path& path, const Item& from) {
    std::vector<Item> current;
    // An absolute path ignores from and starts at root_. "/" alone has no steps and so returns
    // that single item.
    current.push_back(path.absolute ? Item{root_, nullptr} : from);
    for (const Step& step : path.steps) {
        std::vector<Item> next;
        for (const Item& item : current) {
            ApplyStep(step, item, &next);
        }
        // From one node every axis yields document order; from several, results interleave.
        if (current.size() > 1 && next.size() > 1) {
            // Sorting also drops repeats: "a/.." from two sibling a elements yields their shared
            // parent once. A single result needs neither sorting nor de-duplication.
            SortInDocumentOrder(&next);
        }
        current.swap(next);
        // Once a step selects nothing, no later step can select anything, so the loop stops.
        if (current.empty()) {
            break;
        }
    }
    return current;
}

// Runs for one input item, so predicate positions count among that item's candidates only: "a[2]"
// keeps each parent's second a child.
void PathEvaluator::ApplyStep(const Step& step, const Item& from, std::vector<Item>* out) {
    std::vector<Item> candidates;
    AddCandidates(step, from, &candidates);
    // Predicates filter in turn and positions are renumbered after each. With a children a1(@k),
    // a2, a3(@k), "a[@k][2]" keeps a3 while "a[2][@k]" keeps none.
    for (const Predicate& predicate : step.predicates) {
        std::vector<Item> kept;
        const size_t size = candidates.size();
        for (size_t i = 0; i < size; ++i) {
            if (Passes(predicate, candidates[i], i + 1, size)) {
                kept.push_back(candidates[i]);
            }
        }
        candidates.swap(kept);
    }
    out->insert(out->end(), candidates.begin(), candidates.end());
}

// Each axis pushes its results in document order for its one input item, which is why Select needs
// no sort when it starts from a single item.
void PathEvaluator::AddCandidates(const Step& step, const Item& from,
                                  std::vector<Item>* candidates) const {
    const TiXmlNode* node = from.node;
    switch (step.axis) {
    case Axis::Child:
        // An attribute has no children, so child and descendant steps from one yield nothing.
        if (!from.attribute) {
            for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
                if (NodeMatches(step.test, step.name, child)) {
                    candidates->push_back(Item{child, nullptr});
                }
            }
        }
        break;
    case Axis::DescendantOrSelf:
        // The step's node test is not checked here. The from item comes first, even when it is an
        // attribute item, followed by every XPath node below it.
        candidates->push_back(from);
        if (!from.attribute) {
            for (const TiXmlNode* n = NextInSubtree(node, node); n; n = NextInSubtree(n, node)) {
                if (IsXPathNode(n)) {
                    candidates->push_back(Item{n, nullptr});
                }
            }
        }
        break;
    case Axis::Descendant:
        if (!from.attribute) {
            for (const TiXmlNode* n = NextInSubtree(node, node); n; n = NextInSubtree(n, node)) {
                if (NodeMatches(step.test, step.name, n)) {
                    candidates->push_back(Item{n, nullptr});
                }
            }
        }
        break;
    case Axis::Attribute:
        if (!from.attribute && node->ToElement()) {
            for (const TiXmlAttribute* attribute = node->ToElement()->FirstAttribute(); attribute;
                 attribute = attribute->Next()) {
                if (AttributeMatches(step.test, step.name, attribute)) {
                    // The item keeps the owning element in node, so ".." from an attribute returns
                    // that element and StringOf reads the attribute's value.
                    candidates->push_back(Item{node, attribute});
                }
            }
        }
        break;
    case Axis::Self:
        // Self applies no node test and keeps an attribute item as it is.
        candidates->push_back(from);
        break;
    case Axis::Parent:
        // The parent of an attribute is its element; the topmost node has no parent and yields
        // nothing.
        if (from.attribute) {
            candidates->push_back(Item{node, nullptr});
        } else if (node->Parent()) {
            candidates->push_back(Item{node->Parent(), nullptr});
        }
        break;
    }
}

bool PathEvaluator::Passes(const Predicate& predicate, const Item& item, size_t position,
                           size_t size) {
    // anyOf holds "or" groups of "and" terms. The first group whose terms all hold passes, and a
    // group stops at its first failing term.
    for (const std::vector<Term>& allOf : predicate.anyOf) {
        bool holds = true;
        for (const Term& term : allOf) {
            if (!Holds(term, predicate.byPosition, item, position, size)) {
                holds = false;
                break;
            }
        }
        if (holds) {
            return true;
        }
    }
    return false;
}

bool PathEvaluator::Holds(const Term& term, bool byPosition, const Item& item, size_t position,
                          size_t size) {
    if (term.compares) {
        // size is passed on so that last() inside a comparison means the candidate count, as in
        // "[@n=last()]".
        return Compare(Evaluate(term.left, item, size), Evaluate(term.right, item, size),
                       term.equal);
    }
    const Operand& operand = term.left;
    switch (operand.kind) {
    case Operand::Kind::Path:
        // A path term tests existence from the candidate, so "[@id]" holds whenever the attribute
        // exists, even with an empty value.
        return !Select(*operand.path, item).empty();
    case Operand::Kind::Text:
        // A text on its own holds when it is non-empty, so a placeholder bound to "" fails.
        return !operand.text.empty();
    case Operand::Kind::Number:
        // In a positional predicate "[2]" means position 2. Elsewhere, as in "[2 and @x]", a
        // number holds when it is non-zero and not NaN.
        return byPosition ? operand.number == static_cast<double>(position)
                          : (operand.number != 0 && !std::isnan(operand.number));
    case Operand::Kind::Last:
        // Positionally, last() keeps the final candidate; otherwise it holds whenever there are
        // candidates.
        return byPosition ? position == size : size != 0;
    }
    return false;
}

PathEvaluator::Compared PathEvaluator::Evaluate(const Operand& operand, const Item& item,
                                                size_t size) {
    Compared value;
    switch (operand.kind) {
    case Operand::Kind::Path:
        value.kind = Compared::Kind::Set;
        // Every selected node's string value is collected; an empty selection gives an empty set
        // that no comparison matches.
        for (const Item& selected : Select(*operand.path, item)) {
            value.texts.push_back(StringOf(selected));
        }
        break;
    case Operand::Kind::Text:
        value.kind = Compared::Kind::Text;
        value.texts.push_back(operand.text);
        break;
    case Operand::Kind::Number:
        value.kind = Compared::Kind::Number;
        value.number = operand.number;
        break;
    case Operand::Kind::Last:
        value.kind = Compared::Kind::Number;
        value.number = static_cast<double>(size);
        break;
    }
    return value;
}

bool PathEvaluator::Compare(const Compared& left, const Compared& right, bool equal) {
    using Kind = Compared::Kind;
    // A node set compares true when any of its members does; numbers win over texts.
    if (left.kind == Kind::Number || right.kind == Kind::Number) {
        // With a number on either side the other side is converted: a text, or each set member,
        // goes through NumberOf. So "[@n=3]" holds for n="3.0" or " 3 ", and "[@n!=3]" holds for
        // n="x", since NaN equals nothing.
        const Compared& other = left.kind == Kind::Number ? right : left;
        const double number = left.kind == Kind::Number ? left.number : right.number;
        if (other.kind == Kind::Number) {
            return (other.number == number) == equal;
        }
        for (const std::string& text : other.texts) {
            if ((NumberOf(text) == number) == equal) {
                return true;
            }
        }
        return false;
    }
    // Otherwise strings are compared pairwise and any pair decides. With an empty set on either
    // side, both = and != are false.
    for (const std::string& a : left.texts) {
        for (const std::string& b : right.texts) {
            if ((a == b) == equal) {
                return true;
            }
        }
    }
    return false;
}

void PathEvaluator::SortInDocumentOrder(std::vector<Item>* items) {
    // The preorder index covers every node under root_, XPath node or not, and is built once per
    // evaluator.
    if (order_.empty()) {
        size_t index = 0;
        for (const TiXmlNode* n = root_; n; n = NextInSubtree(n, root_)) {
            order_[n] = index++;
        }
    }
    auto key = [this](const Item& item) {
        // Attributes rank from 1 in their element's list order and the element itself ranks 0, so
        // an element sorts before its attributes and they keep their order.
        size_t attributeRank = 0;
        if (item.attribute) {
            const TiXmlElement* element = item.node->ToElement();
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
                ++attributeRank;
                if (a == item.attribute) {
                    break;
                }
            }
        }
        return std::make_pair(order_[item.node], attributeRank);
    };
    std::vector<std::pair<std::pair<size_t, size_t>, Item>> keyed;
    keyed.reserve(items->size());
    for (const Item& item : *items) {
        keyed.emplace_back(key(item), item);
    }
    // Equal keys mean the same item, so after the stable sort the loop keeps only the first of
    // each run.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    items->clear();
    for (size_t i = 0; i < keyed.size(); ++i) {
        if (i == 0 || keyed[i].first != keyed[i - 1].first) {
            items->push_back(keyed[i].second);
        }
    }
}

}  // namespace detail
}  // namespace xpath
