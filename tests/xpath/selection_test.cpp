// Which elements and nodes location paths select, from the document and from inner contexts.
#include <gtest/gtest.h>

#include <xpath/XPath.h>

#include "sample_document.h"

namespace {

using xpathtest::IdsOf;
using xpathtest::LoadSampleDocument;
using xpathtest::NodeWithId;

struct SelectionCase {
    const char* context;  // id of the context element, "" for the document
    const char* expression;
    xpath::Values values;
    const char* selected;  // ids of the selected elements in document order
};

const SelectionCase kSelections[] = {
    // Absolute paths, from the document and from an inner element alike.
    {"", "/root/alarm/voice/Item", {}, "1|2"},
    {"v", "/root", {}, "root"},
    {"v", "/root/Params/Item", {}, "p1|p2"},
    {"", "/ root / alarm / voice", {}, "v"},
    {"", "/Item", {}, ""},
    // "//" anywhere in the document, also when the context is deep inside it.
    {"", "//Item", {}, "1|2|b1|p1|p2"},
    {"v", "//basisalarm", {}, "ba"},
    {"b1", "//voice/Item", {}, "1|2"},
    {"", "//voice//Item", {}, "1|2"},
    {"root", "alarm//Item", {}, "1|2|b1"},
    {"", "//nothing", {}, ""},
    // Relative paths and the abbreviated steps.
    {"v", "Item", {}, "1|2"},
    {"v", ".", {}, "v"},
    {"v", "..", {}, "alarm"},
    {"v", "../basisalarm", {}, "ba"},
    {"v", "../..", {}, "root"},
    {"v", "./Item/.", {}, "1|2"},
    {"root", "voice", {}, ""},
    {"root", "alarm/*", {}, "v|ba"},
    {"root", "*/Item", {}, "p1|p2"},
    {"v", "*", {}, "1|2"},
    {"v", "node()", {}, "1|2"},
    // Positions count per parent; "//x[n]" is the n-th x of each parent, as XPath has it.
    {"v", "Item[1]", {}, "1"},
    {"v", "Item[2]", {}, "2"},
    {"v", "Item[3]", {}, ""},
    {"v", "Item[0]", {}, ""},
    {"v", "Item[1.5]", {}, ""},
    {"v", "Item[last()]", {}, "2"},
    {"root", "*[2]", {}, "accs"},
    {"", "//Item[1]", {}, "1|b1|p1"},
    {"", "//Item[2]", {}, "2|p2"},
    {"root", "Accounts/Account[2][1]", {}, "it's"},
    // Attribute predicates with either quote, numbers and existence.
    {"v", "Item[@id='2']", {}, "2"},
    {"v", "Item[@id=\"2\"]", {}, "2"},
    {"v", "Item[@id=2]", {}, "2"},
    {"v", "Item[ @id = '2' ]", {}, "2"},
    {"v", "Item['2'=@id]", {}, "2"},
    {"cells", "Cell[@id=7]", {}, "7|07"},
    {"cells", "Cell[@id='7']", {}, "7"},
    {"cells", "Cell[@count=3]", {}, "7"},
    {"", "//Item[@openbasis=-2.5]", {}, "b1"},
    {"", "//Item[@path]", {}, "1|2"},
    {"", "//Item[@id!='1']", {}, "2|b1|p1|p2"},
    {"", "//*[@isopen='1']", {}, "alarm"},
    {"", "//*[@isopen]", {}, "alarm|ba"},
    {"", "//Item[@id='1' or @id='b1']", {}, "1|b1"},
    {"", "//Item[@id='1' and @path='a.wav']", {}, "1"},
    {"", "//Item[@id='1' and @path='b.wav']", {}, ""},
    {"", "//Item[@id='x' or @id='2' and @path='b.wav']", {}, "2"},
    {"", "//Item[@id='1'][@path='b.wav']", {}, ""},
    {"", "//Item[@path][2]", {}, "2"},
    // Child element text in predicates.
    {"root", "Params/Item[Name='Beta']", {}, "p2"},
    {"root", "Params/Item[Name=\"Gamma\"]", {}, ""},
    {"root", "Params/Item[Value=10]", {}, "p1"},
    {"root", "Params/Item[Name]", {}, "p1|p2"},
    {"", "//*[.='big']", {}, "bold"},
    // Sets gathered from several contexts come out once each, in document order.
    {"", "//Item/..", {}, "v|ba|params"},
    {"", "//Item/../../*", {}, "alarm|v|ba|accs|params|note|cells|gbk"},
    {"", "//@id/..", {},
     "root|alarm|v|1|2|ba|b1|accs|A01|it's|say \"hi\"|a]b[c|A02|params|p1|p2|note|bold|cells|7|07|"
     "gbk"},
    // Placeholders: the value is only ever a text, whatever it holds.
    {"accs", "Account[@id=$1]", {"it's"}, "it's"},
    {"accs", "Account[@id=$1]", {"say \"hi\""}, "say \"hi\""},
    {"accs", "Account[@id=$1]", {"a]b[c"}, "a]b[c"},
    {"accs", "Account[@id=$1]", {"x' or '1'='1"}, ""},
    {"accs", "Account[@id=$1]", {"A01\"] | //Account[@id=\""}, ""},
    {"accs", "Account[@id=$1]", {"A0"}, ""},
    {"accs", "Account[@id=$1 or @id=$2]", {"A02", "A01"}, "A01|A02"},
    {"", "//Item[@id=$2]", {"1", "b1"}, "b1"},
    {"accs", "Account[@id=$1]", {""}, ""},
    // GBK text in values, literals and element text.
    {"root", "GBK[@name=$1]", {"中文"}, "gbk"},
    {"root", "GBK[@name='中文']", {}, "gbk"},
    {"", "//GBK[.=$1]", {"行情"}, "gbk"},
    {"root", "GBK[@name=$1]", {"中"}, ""},
};

TEST(XPathSelection, SelectsElementsInDocumentOrder) {
    auto document = LoadSampleDocument();
    ASSERT_NE(document->RootElement(), nullptr) << document->ErrorDesc();
    for (const SelectionCase& c : kSelections) {
        const TiXmlNode* context = NodeWithId(*document, c.context);
        ASSERT_NE(context, nullptr) << c.context;
        const std::vector<TiXmlElement*> elements = xpath::Elements(context, c.expression, c.values);
        EXPECT_EQ(IdsOf(elements), c.selected) << c.context << " : " << c.expression;
        TiXmlElement* first = xpath::FirstElement(context, c.expression, c.values);
        EXPECT_EQ(first, elements.empty() ? nullptr : elements.front())
            << c.context << " : " << c.expression;
    }
}

TEST(XPathSelection, FirstNodeTakesTextCommentsAndTheDocument) {
    auto document = LoadSampleDocument();
    const TiXmlNode* note = NodeWithId(*document, "note");
    const TiXmlNode* voice = NodeWithId(*document, "v");

    TiXmlNode* text = xpath::FirstNode(note, "text()");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->ToText(), nullptr);
    EXPECT_EQ(text, note->FirstChild());
    EXPECT_EQ(xpath::FirstNode(note, "text()[2]"), note->LastChild());
    EXPECT_EQ(xpath::FirstNode(note, "b/text()"), note->FirstChild()->NextSibling()->FirstChild());
    // text() is not an element, so FirstElement passes it by.
    EXPECT_EQ(xpath::FirstElement(note, "text()"), nullptr);
    EXPECT_EQ(xpath::FirstElement(note, "node()"), note->FirstChildElement());

    TiXmlNode* comment = xpath::FirstNode(voice, "node()");
    ASSERT_NE(comment, nullptr);
    EXPECT_NE(comment->ToComment(), nullptr);

    EXPECT_EQ(xpath::FirstNode(voice, "/"), document.get());
    EXPECT_EQ(xpath::FirstElement(voice, "/"), nullptr);
    EXPECT_EQ(xpath::FirstNode(document.get(), ".."), nullptr);
    // An attribute is read with StringValue, never handed out as a node.
    EXPECT_EQ(xpath::FirstNode(voice, "@id"), nullptr);
    EXPECT_EQ(xpath::FirstNode(voice, "@id/.."), voice);
    EXPECT_TRUE(xpath::Elements(voice, "@id").empty());
}

TEST(XPathSelection, FirstNodeFromATextContextWalksUp) {
    auto document = LoadSampleDocument();
    const TiXmlNode* note = NodeWithId(*document, "note");
    EXPECT_EQ(xpath::FirstNode(note->FirstChild(), ".."), note);
    EXPECT_EQ(xpath::FirstNode(note->FirstChild(), "*"), nullptr);
    EXPECT_EQ(xpath::FirstNode(note->FirstChild(), "//b"), NodeWithId(*document, "bold"));
}

TEST(XPathSelection, RootOfADetachedTreeIsItsTopElement) {
    TiXmlElement top("top");
    TiXmlElement* inner = top.InsertEndChild(TiXmlElement("inner"))->ToElement();
    TiXmlNode* leaf = inner->InsertEndChild(TiXmlElement("leaf"));
    EXPECT_EQ(xpath::FirstNode(leaf, "/"), &top);
    EXPECT_EQ(xpath::FirstNode(leaf, "//inner"), inner);
    EXPECT_EQ(xpath::FirstNode(leaf, "/inner"), inner);
    EXPECT_EQ(xpath::FirstNode(leaf, "/top"), nullptr);
}

TEST(XPathSelection, GbkNamesKeepTrailBytesThatLookLikeSyntax) {
    // Lead byte 0x81 with trail bytes ']' and '@': one name, not a predicate's end or an attribute.
    const std::string name = "\x81\x5D\x81\x40";
    TiXmlElement top("top");
    TiXmlNode* odd = top.InsertEndChild(TiXmlElement(name.c_str()));
    EXPECT_EQ(xpath::FirstNode(&top, name), odd);
    EXPECT_EQ(xpath::FirstNode(&top, "//" + name), odd);
    EXPECT_TRUE(xpath::IsName(name));
}

TEST(XPathSelection, NullContextSelectsNothing) {
    EXPECT_EQ(xpath::FirstNode(nullptr, "/"), nullptr);
    EXPECT_EQ(xpath::FirstElement(nullptr, "//Item"), nullptr);
    EXPECT_TRUE(xpath::Elements(nullptr, "//Item").empty());
    std::string text = "stale";
    EXPECT_FALSE(xpath::StringValue(nullptr, "@id", &text));
    EXPECT_EQ(text, "");
}

}  // namespace
