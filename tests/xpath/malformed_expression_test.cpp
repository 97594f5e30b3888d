// Expressions outside the accepted forms select nothing, and no input crashes the evaluator.
#include <gtest/gtest.h>

#include <string>

#include <xpath/XPath.h>

#include "sample_document.h"

namespace {

using xpathtest::LoadSampleDocument;

// Checks that the evaluator rejects expressions outside its accepted forms and that no input,
// however odd, stops it. The table runs through FirstNode and StringValue against a freshly loaded
// sample document. Later tests cover an unbound placeholder, 100000 levels of nesting and five
// thousand pseudo-random strings. The random test ignores every result, so it only checks that
// each of the four entry points returns.
const char* const kMalformed[] = {
    "",
    "   ",
    "/root/",
    "root//",
    "//",
    "///root",
    "[1]",
    "root[",
    "root[1",
    "root[]",
    "root[1]]",
    "root[@id=]",
    "root[@id='root]",
    "root[@id=\"root']",
    "root[@id==root]",
    "root[@id='root' and]",
    "root[and @id='root']",
    "root[@id='root' nand @id='x']",
    "root[$0]",
    "root[@id=$1]",
    "root[@id=$2]",
    "root[@id=$10]",
    "root[@id=$a]",
    "root[-]",
    "root[-@id]",
    "root[foo()]",
    "root[last]]",
    "@",
    "root/@",
    "root/@[1]",
    "..[1]",
    ".[1]",
    "root | //Item",
    "(//Item)[1]",
    "count(//Item)",
    "child::root",
    "comment()",
    "text(",
    "/root/alarm extra",
    "1",
    "'root'",
    "$1",
    "-root",
    "root!",
    "\x81",
    "root\x01",
    "root[@id='root'",
};

TEST(XPathMalformed, SyntaxErrorsSelectNothing) {
    auto document = LoadSampleDocument();
    for (const char* expression : kMalformed) {
        EXPECT_EQ(xpath::FirstNode(document.get(), expression), nullptr) << expression;
        // Starting at "stale" lets the next check prove that a failed StringValue empties its
        // output rather than leaving it untouched.
        std::string text = "stale";
        EXPECT_FALSE(xpath::StringValue(document->RootElement(), expression, &text)) << expression;
        EXPECT_EQ(text, "") << expression;
    }
}

TEST(XPathMalformed, PlaceholderWithoutValueSelectsNothing) {
    auto document = LoadSampleDocument();
    EXPECT_NE(xpath::FirstNode(document.get(), "root[@id=$1]", {"root"}), nullptr);
    // Only one value is given, so $2 has nothing bound; the "or" case below shows this rejects the
    // whole expression instead of making one side false.
    EXPECT_EQ(xpath::FirstNode(document.get(), "root[@id=$2]", {"root"}), nullptr);
    EXPECT_EQ(xpath::FirstNode(document.get(), "root[@id=$1 or @id=$2]", {"root"}), nullptr);
}

TEST(XPathMalformed, DeepNestingSelectsNothingWithoutExhaustingTheStack) {
    auto document = LoadSampleDocument();
    std::string open;
    std::string close;
    for (int i = 0; i < 100000; ++i) {
        open += "a[";
        close += "]";
    }
    // The sample has no a element, so a correct evaluation selects nothing either way; what these
    // lines check is that parsing this depth returns at all.
    EXPECT_EQ(xpath::FirstNode(document.get(), open), nullptr);
    EXPECT_EQ(xpath::FirstNode(document.get(), open + "1" + close), nullptr);
    // Nesting a configuration path might use still works.
    EXPECT_NE(xpath::FirstNode(document.get(), "root[alarm[voice[Item[@id='2']]]]"), nullptr);
}

TEST(XPathMalformed, SurvivesArbitraryExpressions) {
    auto document = LoadSampleDocument();
    const std::string alphabet = "/.@*[]()='\"$1 2!-09andorlast()text()node()ItemCell\x81\x5D";
    unsigned state = 12345;
    for (int i = 0; i < 5000; ++i) {
        std::string expression;
        // The length comes from the state before this expression's characters advance it: the
        // first one is 1 + 12345 % 24 = 10.
        const int length = 1 + static_cast<int>(state % 24);
        for (int k = 0; k < length; ++k) {
            // A fixed linear congruential step, so the same 5000 expressions come up on every run
            // and any crash reproduces.
            state = state * 1103515245u + 12345u;
            expression += alphabet[(state >> 16) % alphabet.size()];
        }
        std::string text;
        double number = 0;
        xpath::FirstNode(document->RootElement(), expression, {"v", "x'y"});
        xpath::Elements(document.get(), expression, {"1"});
        xpath::StringValue(document->RootElement(), expression, &text);
        xpath::NumberValue(document->RootElement(), expression, &number);
    }
}

}  // namespace
