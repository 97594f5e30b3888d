// Location-path queries over TinyXML trees: first node, every element, string and number values.
// Outside text never goes into an expression: predicates name $1..$9 and the texts come in `values`.
#pragma once

#include <string>
#include <vector>

class TiXmlNode;
class TiXmlElement;

namespace xpath {

// Texts for the placeholders $1..$9 of an expression ($1 is values[0]); compared as strings.
using Values = std::vector<std::string>;

// What an expression may hold: location paths with "/", "//", ".", "..", "*", "@name", "@*",
// "text()", "node()" and predicates of positions ([2], [last()]), tests ([@id], [Name]) and
// comparisons with "=" or "!=" of paths, quoted texts, numbers and placeholders, joined by
// "and" / "or". A path starting with "/" or "//" starts from the root of the context's tree.
// None of these functions throws; a syntax error, an unknown placeholder or a null context
// selects nothing.

// First node the expression selects from context in document order (an element, a text node, or
// the document for "/"), or nullptr. An attribute is not a node here: read it with StringValue.
TiXmlNode* FirstNode(const TiXmlNode* context, const std::string& expression,
                     const Values& values = Values());

// First element the expression selects from context in document order, or nullptr.
TiXmlElement* FirstElement(const TiXmlNode* context, const std::string& expression,
                           const Values& values = Values());

// Every element selected, in document order.
std::vector<TiXmlElement*> Elements(const TiXmlNode* context, const std::string& expression,
                                    const Values& values = Values());

// String value of the first selected node or attribute (an element's is all its text);
// false, and "" in out, when nothing is selected or on a syntax error.
bool StringValue(const TiXmlNode* context, const std::string& expression, std::string* out,
                 const Values& values = Values());

// Number value of the first selected node or attribute, its string converted as XPath does
// (optional "-", digits with an optional ".", surrounding blanks); false, and 0 in out, when
// nothing is selected, the text is not such a number, or on a syntax error.
bool NumberValue(const TiXmlNode* context, const std::string& expression, double* out,
                 const Values& values = Values());

// NumberValue truncated toward zero; false, and 0 in out, also when it does not fit an int.
bool IntegerValue(const TiXmlNode* context, const std::string& expression, int* out,
                  const Values& values = Values());

// True when text is a name the expressions accept as an element or attribute name.
bool IsName(const std::string& text);

// The predicate "[@attributeName=$1]" for a key lookup; pass the key as Values{key}.
// Empty when attributeName is not a name, so nothing can be spliced into the expression.
std::string KeyStep(const std::string& attributeName);

}  // namespace xpath
