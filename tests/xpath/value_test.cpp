// String and number values of what an expression selects, and the key predicate helper.
#include <gtest/gtest.h>

#include <xpath/XPath.h>

#include "sample_document.h"

namespace {

using xpathtest::LoadSampleDocument;
using xpathtest::NodeWithId;

// One StringValue expectation: the context id (empty for the document), the expression and its
// placeholder values, whether something should be found, and the text the output must hold
// afterwards, which is empty when nothing is found.
struct StringCase {
    const char* context;
    const char* expression;
    xpath::Values values;
    bool found;
    const char* text;
};

// When several nodes match, the first in document order gives the value: Item/@path yields a.wav,
// and Item/@* yields the first attribute of the first Item. An element's value joins its text, so
// Params/Item[1] reads as Alpha followed by 10, giving "Alpha10".
const StringCase kStrings[] = {
    {"v", "@id", {}, true, "v"},
    {"v", "@missing", {}, false, ""},
    {"v", "Item[2]/@path", {}, true, "b.wav"},
    {"", "//Item[2]/@id", {}, true, "2"},
    {"v", "Item/@path", {}, true, "a.wav"},
    {"v", "Item/@*", {}, true, "1"},
    {"accs", "Account[@id=$1]/@id", {"a]b[c"}, true, "a]b[c"},
    {"root", "Params/Item[2]/Name", {}, true, "Beta"},
    {"root", "Params/Item[Name='Alpha']/Value", {}, true, "10"},
    {"root", "Params/Item[1]", {}, true, "Alpha10"},
    {"note", "b", {}, true, "big"},
    {"note", "b/text()", {}, true, "big"},
    {"root", "GBK/@name", {}, true, "中文"},
    {"root", "GBK", {}, true, "行情"},
    {"ba", "@isopen", {}, true, "0"},
    // An empty attribute is found and empty; a missing one is not found.
    {"root", "missing/@id", {}, false, ""},
    {"v", "Item[", {}, false, ""},
};

TEST(XPathValues, StringValueOfFirstSelection) {
    auto document = LoadSampleDocument();
    for (const StringCase& c : kStrings) {
        std::string text = "stale";
        const bool found = xpath::StringValue(NodeWithId(*document, c.context), c.expression, &text,
                                              c.values);
        EXPECT_EQ(found, c.found) << c.expression;
        EXPECT_EQ(text, c.text) << c.expression;
    }
}

TEST(XPathValues, StringValueOfAnEmptyAttributeIsFound) {
    TiXmlElement element("e");
    element.SetAttribute("empty", "");
    std::string text = "stale";
    EXPECT_TRUE(xpath::StringValue(&element, "@empty", &text));
    EXPECT_EQ(text, "");
}

TEST(XPathValues, StringOfAnElementJoinsAllItsText) {
    auto document = LoadSampleDocument();
    const TiXmlNode* note = NodeWithId(*document, "note");
    std::string text;
    ASSERT_TRUE(xpath::StringValue(note, ".", &text));
    // The expected value is built from the three text nodes in document order, with the inner b's
    // text between note's own two, so nested text is part of the result.
    std::string expected;
    for (const TiXmlNode* n : {note->FirstChild(), note->FirstChild()->NextSibling()->FirstChild(),
                               note->LastChild()}) {
        expected += n->Value();
    }
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find("big"), std::string::npos);
}

struct NumberCase {
    const char* context;
    const char* expression;
    bool found;
    double number;
};

// @openbasis holds -2.5 with spaces around it, so surrounding whitespace is accepted; 07 reads as
// 7, and 99999999999 is still exact in a double.
const NumberCase kNumbers[] = {
    {"7", "@count", true, 3},
    {"root", "Params/Item[1]/Value", true, 10},
    {"root", "Params/Item[2]/Value", true, 2.5},
    {"b1", "@openbasis", true, -2.5},
    {"7", "@id", true, 7},
    {"07", "@id", true, 7},
    {"7", "@big", true, 99999999999.0},
    // Not numbers as XPath reads them: letters, exponents, nothing selected, bad syntax.
    {"07", "@count", false, 0},
    {"7", "@size", false, 0},
    {"v", "@id", false, 0},
    {"7", "@missing", false, 0},
    {"7", "@count]", false, 0},
};

TEST(XPathValues, NumberValueConvertsAsXPathDoes) {
    auto document = LoadSampleDocument();
    for (const NumberCase& c : kNumbers) {
        // Starting at -1 makes every failing case prove that NumberValue writes 0.
        double number = -1;
        const bool found = xpath::NumberValue(NodeWithId(*document, c.context), c.expression, &number);
        EXPECT_EQ(found, c.found) << c.context << " : " << c.expression;
        EXPECT_EQ(number, c.number) << c.context << " : " << c.expression;
    }
}

TEST(XPathValues, IntegerValueTruncatesAndRejectsWhatDoesNotFit) {
    auto document = LoadSampleDocument();
    // The same value is reused across calls, so the failing call after the 3 is seen to reset it
    // to 0 rather than keep the earlier result.
    int value = -1;
    EXPECT_TRUE(xpath::IntegerValue(NodeWithId(*document, "b1"), "@openbasis", &value));
    // -2.5 truncates toward zero, to -2, not down to -3.
    EXPECT_EQ(value, -2);
    EXPECT_TRUE(xpath::IntegerValue(NodeWithId(*document, "7"), "@count", &value));
    EXPECT_EQ(value, 3);
    // 99999999999 does not fit in an int, so the conversion fails instead of wrapping.
    EXPECT_FALSE(xpath::IntegerValue(NodeWithId(*document, "7"), "@big", &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(xpath::IntegerValue(NodeWithId(*document, "v"), "@id", &value));
    EXPECT_EQ(value, 0);
}

TEST(XPathValues, KeyStepAcceptsOnlyNames) {
    // For a valid attribute name, KeyStep builds a predicate comparing that attribute with
    // placeholder $1, so the key value itself is always passed separately.
    EXPECT_EQ(xpath::KeyStep("id"), "[@id=$1]");
    EXPECT_EQ(xpath::KeyStep("Name"), "[@Name=$1]");
    EXPECT_EQ(xpath::KeyStep("ns:key-2.x"), "[@ns:key-2.x=$1]");
    EXPECT_EQ(xpath::KeyStep("名称"), "[@名称=$1]");
    // None of these is a name, so KeyStep returns an empty string and no key can add syntax to a
    // path.
    for (const char* bad : {"", "1id", "-id", "a b", "id]", "id=$1] | //*[@x", "@id", "id'", "$1"}) {
        EXPECT_EQ(xpath::KeyStep(bad), "") << bad;
        EXPECT_FALSE(xpath::IsName(bad)) << bad;
    }
}

TEST(XPathValues, KeyStepSelectsByTheGivenValueOnly) {
    auto document = LoadSampleDocument();
    const TiXmlNode* accounts = NodeWithId(*document, "accs");
    // Gives "Account[@id=$1]", as the cases above show.
    const std::string path = "Account" + xpath::KeyStep("id");
    EXPECT_EQ(xpath::FirstElement(accounts, path, {"say \"hi\""}),
              NodeWithId(*document, "say \"hi\""));
    // The value is compared only as text, so quotes in it select nothing instead of altering the
    // predicate.
    EXPECT_EQ(xpath::FirstElement(accounts, path, {"' or '1'='1"}), nullptr);
    // Without its value the placeholder selects nothing rather than everything.
    EXPECT_EQ(xpath::FirstElement(accounts, path), nullptr);
}

}  // namespace
