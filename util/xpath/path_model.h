// A compiled expression: the location path the parser makes and the evaluator walks.
// Placeholders are already replaced by their texts, so evaluation needs nothing but the tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace xpath {
namespace detail {

struct Path;

// Descendant is "//" fused with the child step after it when that step's predicates do not
// depend on positions: the same nodes, already in document order.
enum class Axis { Child, Descendant, DescendantOrSelf, Attribute, Self, Parent };

enum class NodeTest { Named, AnyName, Text, AnyNode };

// One side of a comparison, or a whole term on its own.
struct Operand {
    enum class Kind { Path, Text, Number, Last };
    Kind kind = Kind::Text;
    std::string text;
    double number = 0;
    std::shared_ptr<const Path> path;
};

struct Term {
    Operand left;
    bool compares = false;
    bool equal = true;  // "=" when true, "!=" otherwise
    Operand right;
};

// Terms joined by "and" in groups joined by "or". A predicate that is one number (or last())
// selects by position.
struct Predicate {
    std::vector<std::vector<Term>> anyOf;
    bool byPosition = false;
    bool usesPosition = false;  // byPosition, or last() anywhere in it
};

struct Step {
    Axis axis = Axis::Child;
    NodeTest test = NodeTest::AnyNode;
    std::string name;
    std::vector<Predicate> predicates;
};

struct Path {
    bool absolute = false;
    std::vector<Step> steps;
};

}  // namespace detail
}  // namespace xpath
