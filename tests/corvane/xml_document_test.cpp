// One layer on its own: keyed lookups, child counts, the current node, typed reads and saving.
#include <windows.h>

#include <gtest/gtest.h>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "MyXmlDocument.h"
#include "corvane_fixture.h"

namespace corvanetest {
namespace {

using testsupport::ReadWholeFile;
using testsupport::ScratchFolder;
using testsupport::WriteWholeFile;

// Names hold quotes, brackets and quote-and-or text. Item 3 uses a single-quoted attribute so its
// value can hold a double quote, and only item 1 has a rate.
const char kItems[] =
    "<root><List>"
    "<Item id=\"1\" name=\"a\" rate=\"1.500000\"/>"
    "<Item id=\"2\" name=\"b\"/>"
    "<Item id=\"3\" name='x\"y'/>"
    "<Item id=\"4\" name=\"[1]\"/>"
    "<Item id=\"5\" name=\"a' or '1'='1\"/>"
    "</List></root>";

class XmlDocumentTest : public ::testing::Test {
protected:
    // The body is wrapped by Xml() before it is written. A failed ASSERT here ends only this
    // helper, not the calling test.
    void Load(const std::string& body) {
        path = scratch.WriteFile("doc.xml", Xml(body));
        ASSERT_TRUE(doc.LoadFromFile(path.c_str()));
    }

    ScratchFolder scratch;
    std::string path;
    CMyXmlDocument doc;
};

TEST_F(XmlDocumentTest, KeyedLookupsMatchTheValueTextAndNothingElse) {
    Load(kItems);
    struct Case {
        const char* keyName;
        const char* keyValue;
        const char* expectedId;  // "(none)": nothing selected
    } const cases[] = {
        {"name", "b", "2"},
        {"name", "x\"y", "3"},
        {"name", "[1]", "4"},
        {"name", "a' or '1'='1", "5"},
        {"name", "a\"] | //Item[@name=\"b", "(none)"},
        {"name", "b' or '1'='1", "(none)"},
        {"name", "c\" or \"1\"=\"1", "(none)"},
        {"name", "*", "(none)"},
        {"name\"]|//*[@id", "b", "(none)"},
        {"name or 1=1", "b", "(none)"},
        {"", "ignored without a key name", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttributeOf(doc.FindNode("//List/Item", c.keyName, CString(c.keyValue)), "id"), c.expectedId)
            << c.keyName << " = " << c.keyValue;
}

TEST_F(XmlDocumentTest, NumberKeysCompareAsTheirPrintedText) {
    Load(kItems);
    // A number key matches the attribute by its printed text. 2 prints as "2", and 1.5 prints as
    // "1.500000", which equals item 1's rate. 9 matches nothing.
    EXPECT_EQ(AttributeOf(doc.FindNode("//List/Item", "id", 2), "name"), "b");
    EXPECT_EQ(AttributeOf(doc.FindNode("//List/Item", "rate", 1.5), "id"), "1");
    EXPECT_EQ(doc.FindNode("//List/Item", "id", 9), nullptr);
}

TEST_F(XmlDocumentTest, CountsDirectChildrenByName) {
    Load("<root><List><Item/><Item/><Other/></List><Empty/></root>");
    TiXmlNode* list = doc.FindNode("//List");
    ASSERT_NE(list, nullptr);
    // Only direct children with the given name are counted. An empty name counts all three
    // children, and an absent name counts 0.
    EXPECT_EQ(doc.GetChildCount(list, "Item"), 2);
    EXPECT_EQ(doc.GetChildCount(list, ""), 3);
    EXPECT_EQ(doc.GetChildCount(list, "None"), 0);
    // Through a node, an element without children gives -1, the same as a null node.
    EXPECT_EQ(doc.GetChildCount(doc.FindNode("//Empty"), ""), -1);
    EXPECT_EQ(doc.GetChildCount(nullptr, ""), -1);
    // Through a path, an element without children and a missing path both give 0, and only an
    // empty path gives -1.
    EXPECT_EQ(doc.GetChildCount("//List", "", "", "Item"), 2);
    EXPECT_EQ(doc.GetChildCount("//Empty", "", "", ""), 0);
    EXPECT_EQ(doc.GetChildCount("//Missing", "", "", ""), 0);
    EXPECT_EQ(doc.GetChildCount("", "", "", ""), -1);
}

TEST_F(XmlDocumentTest, LookupsStartAtTheCurrentNodeThenAtTheRoot) {
    Load("<root><A><X v=\"a\"/></A><B><X v=\"b\"/></B></root>");
    // After loading, the current node is the root element.
    EXPECT_EQ(doc.GetCurrentNode(), doc.RootElement());
    ASSERT_TRUE(doc.SetCurrentNode("//B", "", ""));
    // "X" is found below the current node B. "A/X" is not below B, so the lookup falls back to the
    // root.
    EXPECT_EQ(AttributeOf(doc.FindNode("X"), "v"), "b");
    EXPECT_EQ(AttributeOf(doc.FindNode("A/X"), "v"), "a") << "not below the current node: from the root";

    CMyXmlDocument other;
    ASSERT_TRUE(other.LoadFromFile(path.c_str()));
    // A node of another document is refused, as is null. The current node stays B.
    EXPECT_FALSE(doc.SetCurrentNode(other.FindNode("//A")));
    EXPECT_FALSE(doc.SetCurrentNode(nullptr));
    EXPECT_EQ(AttributeOf(doc.FindNode("X"), "v"), "b") << "a refused node leaves the current one";
}

TEST_F(XmlDocumentTest, ADocumentNotLoadedFindsNothing) {
    // After a failed load, lookups find nothing and GetInt gives its default. The path-based count
    // gives -1 here, where a loaded document gives 0 for a missing path.
    EXPECT_FALSE(doc.LoadFromFile((scratch.Path() + "missing.xml").c_str()));
    EXPECT_FALSE(doc.loaded);
    EXPECT_EQ(doc.GetCurrentNode(), nullptr);
    EXPECT_EQ(doc.FindNode("//root"), nullptr);
    EXPECT_EQ(doc.GetInt("//root", "x", 5, "", ""), 5);
    EXPECT_EQ(doc.GetChildCount("//root", "", "", ""), -1);
}

TEST_F(XmlDocumentTest, TypedReadsGiveTheDefaultOnlyWhenNothingIsFound) {
    Load("<root><E i=\"42\" d=\"2.25\" s=\"text\"/></root>");
    // The path-based reads use the default only when the element is missing. A found element
    // without the attribute gives 0, 0.0 or "".
    EXPECT_EQ(doc.GetInt("//E", "i", 7, "", ""), 42);
    EXPECT_EQ(doc.GetInt("//E", "missing", 7, "", ""), 0) << "found element without the attribute";
    EXPECT_EQ(doc.GetInt("//None", "i", 7, "", ""), 7);
    // Through a node, GetInt gives the default for a missing attribute, but GetString gives "".
    EXPECT_EQ(doc.GetInt(doc.FindNode("//E"), "missing", 7), 7);
    EXPECT_DOUBLE_EQ(doc.GetDouble("//E", "d", 1.0, "", ""), 2.25);
    EXPECT_DOUBLE_EQ(doc.GetDouble("//E", "missing", 1.0, "", ""), 0.0);
    EXPECT_EQ(std::string(doc.GetString("//E", "s", "def", "", "")), "text");
    EXPECT_EQ(std::string(doc.GetString("//E", "missing", "def", "", "")), "");
    EXPECT_EQ(std::string(doc.GetString("//None", "s", "def", "", "")), "def");
    EXPECT_EQ(std::string(doc.GetString(doc.FindNode("//E"), "missing", "def")), "");
}

TEST_F(XmlDocumentTest, SavesOncePerChange) {
    Load("<root><E i=\"1\"/></root>");
    // The file is overwritten behind the document. Save with no change writes nothing and still
    // returns true.
    ASSERT_TRUE(WriteWholeFile(path, "left alone"));
    EXPECT_TRUE(doc.Save(path.c_str())) << "nothing to write is no failure";
    EXPECT_EQ(ReadWholeFile(path), "left alone");

    // SetInt sets modified. A successful Save writes the file and clears it.
    ASSERT_TRUE(doc.SetInt("//E", "i", 2, "", ""));
    EXPECT_TRUE(doc.modified);
    ASSERT_TRUE(doc.Save(path.c_str()));
    EXPECT_FALSE(doc.modified);
    EXPECT_NE(ReadWholeFile(path).find("i=\"2\""), std::string::npos);

    // Once a save has cleared modified, the next Save writes nothing again.
    ASSERT_TRUE(WriteWholeFile(path, "left alone"));
    EXPECT_TRUE(doc.Save(path.c_str()));
    EXPECT_EQ(ReadWholeFile(path), "left alone");
}

TEST_F(XmlDocumentTest, AFailedSaveKeepsTheChangeForTheNextSave) {
    Load("<root><E i=\"1\"/></root>");
    ASSERT_TRUE(doc.SetInt("//E", "i", 3, "", ""));
    // The folder "later" does not exist yet, so the save fails and modified stays set. After the
    // folder is made, the same change is written.
    const std::string target = scratch.Path() + "later\\doc.xml";
    EXPECT_FALSE(doc.Save(target.c_str()));
    EXPECT_TRUE(doc.modified);
    scratch.MakeFolder("later");
    EXPECT_TRUE(doc.Save(target.c_str()));
    EXPECT_FALSE(doc.modified);
    EXPECT_NE(ReadWholeFile(target).find("i=\"3\""), std::string::npos);
}

}  // namespace
}  // namespace corvanetest
