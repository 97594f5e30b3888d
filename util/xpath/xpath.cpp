// The public queries: compile the expression, walk it from the context, take what was asked for.
#include "xpath/XPath.h"

#include <cmath>
#include <limits>

#include <tinyxml.h>

#include "node_text.h"
#include "path_evaluator.h"
#include "path_parser.h"

namespace xpath {

namespace {

using detail::Item;

// Every selected node and attribute in document order; empty on any failure, never throws.
std::vector<Item> SelectAll(const TiXmlNode* context, const std::string& expression,
                            const Values& values) {
    // A null context selects nothing rather than reaching the parser or evaluator.
    if (!context) {
        return std::vector<Item>();
    }
    try {
        detail::Path path;
        if (!detail::ParseExpression(expression, values, &path)) {
            return std::vector<Item>();
        }
        // The context starts as an item with a node and no attribute, so the path is walked from
        // that node itself.
        detail::PathEvaluator evaluator(Item{context, nullptr});
        return evaluator.Select(path);
    } catch (...) {
        return std::vector<Item>();
    }
}

// The cast is only applied to nodes that came out of a selection begun from the caller's context.
TiXmlNode* Writable(const TiXmlNode* node) {
    // The caller's tree is not const; the queries only take const nodes so any node can start one.
    return const_cast<TiXmlNode*>(node);
}

}  // namespace

TiXmlNode* FirstNode(const TiXmlNode* context, const std::string& expression,
                     const Values& values) {
    const std::vector<Item> items = SelectAll(context, expression, values);
    // Only the first selected item counts: if it is an attribute the result is null, even when a
    // later item is a node.
    if (items.empty() || items.front().attribute) {
        return nullptr;
    }
    return Writable(items.front().node);
}

TiXmlElement* FirstElement(const TiXmlNode* context, const std::string& expression,
                           const Values& values) {
    // Unlike FirstNode, this skips attributes and non-element nodes and returns the first element
    // found, or null if none.
    for (const Item& item : SelectAll(context, expression, values)) {
        if (!item.attribute && item.node->ToElement()) {
            return Writable(item.node)->ToElement();
        }
    }
    return nullptr;
}

std::vector<TiXmlElement*> Elements(const TiXmlNode* context, const std::string& expression,
                                    const Values& values) {
    std::vector<TiXmlElement*> elements;
    try {
        for (const Item& item : SelectAll(context, expression, values)) {
            if (!item.attribute && item.node->ToElement()) {
                elements.push_back(Writable(item.node)->ToElement());
            }
        }
    } catch (...) {
        // A failure partway through discards what was collected, so the caller gets either every
        // element or none.
        elements.clear();
    }
    return elements;
}

bool StringValue(const TiXmlNode* context, const std::string& expression, std::string* out,
                 const Values& values) {
    try {
        std::vector<Item> items = SelectAll(context, expression, values);
        // An empty selection is reported as false with an empty output, so a null out pointer can
        // be used to test only whether anything matched.
        if (items.empty()) {
            if (out) {
                out->clear();
            }
            return false;
        }
        // Only the first item's string is taken; later items are ignored.
        if (out) {
            *out = detail::StringOf(items.front());
        }
        return true;
    } catch (...) {
        if (out) {
            out->clear();
        }
        return false;
    }
}

bool NumberValue(const TiXmlNode* context, const std::string& expression, double* out,
                 const Values& values) {
    // Zeroing first means every false return leaves the output at 0.
    if (out) {
        *out = 0;
    }
    std::string text;
    if (!StringValue(context, expression, &text, values)) {
        return false;
    }
    const double number = detail::NumberOf(text);
    // Text that gives NaN is treated as a failed query, not as a number.
    if (std::isnan(number)) {
        return false;
    }
    if (out) {
        *out = number;
    }
    return true;
}

bool IntegerValue(const TiXmlNode* context, const std::string& expression, int* out,
                  const Values& values) {
    if (out) {
        *out = 0;
    }
    double number = 0;
    if (!NumberValue(context, expression, &number, values)) {
        return false;
    }
    // Truncation goes toward zero, so 3.9 gives 3 and -3.9 gives -3; a value such as 3e10 is
    // outside int and makes the call return false.
    const double whole = std::trunc(number);
    if (!(whole >= static_cast<double>(std::numeric_limits<int>::min()) &&
          whole <= static_cast<double>(std::numeric_limits<int>::max()))) {
        return false;
    }
    if (out) {
        *out = static_cast<int>(whole);
    }
    return true;
}

bool IsName(const std::string& text) {
    // The name length must cover the whole text, so a name followed by anything else is rejected.
    return !text.empty() && detail::NameLength(text.data(), text.data() + text.size()) == text.size();
}

std::string KeyStep(const std::string& attributeName) {
    if (!IsName(attributeName)) {
        return std::string();
    }
    // For "id" this builds "[@id=$1]", so the compared value is referenced as $1 rather than
    // written into the expression text.
    return "[@" + attributeName + "=$1]";
}

}  // namespace xpath
