// The trade-side node wrappers: positions, counts, key lookups, the list loader and its files.
#include <gtest/gtest.h>

#include <testsupport/Files.h>

#include "NodeData.h"
#include "trade_fixture.h"

namespace tradetest {
namespace {

// The list's file path is fixed when it is constructed, and the loader reads that path when Load
// is called.
class FileList : public CNodeDataList {
public:
    explicit FileList(const CString& path) : m_path(path) {}
    CString GetFilePath() override { return m_path; }

private:
    CString m_path;
};

// Returns "(none)" for a null node. Otherwise it releases the node after reading its name, so
// callers must not use the node afterwards.
std::string NameOf(INodeData* node) {
    if (!node) return "(none)";
    CString name;
    node->GetName(name);
    node->Release();
    return name.GetString();
}

class NodeFrameworkTest : public ::testing::Test {
protected:
    // A list over config\List.xml holding body.
    FileList* Open(const std::string& body) {
        // Each call writes the body into config\List.xml of the test's own program folder and then
        // loads it. The caller releases the list.
        folder.Config("List.xml", body);
        FileList* list = new FileList(folder.ConfigPath("List.xml").c_str());
        EXPECT_TRUE(list->Load());
        return list;
    }
    ProgramFolder folder;
};

TEST_F(NodeFrameworkTest, ItemsCountFromTheFirstItemAndAreAddressedFromZero) {
    // Counting starts at the first Item and takes every later sibling: a, b, Note and c make 4.
    // Indexing counts only Item elements, so a, b and c sit at 0 to 2, index 3 finds nothing, and
    // -1 gives the first item.
    FileList* list = Open("<root><Other Name=\"o\"/><Item Name=\"a\"/><Item Name=\"b\"/><Note Name=\"n\"/>"
                          "<Item Name=\"c\"/></root>");
    EXPECT_EQ(list->GetCount(), 4) << "the Note after the first Item counts, the Other before it does not";
    EXPECT_EQ(NameOf(list->GetItem(0)), "a") << "index 0 is XPath position 1";
    EXPECT_EQ(NameOf(list->GetItem(2)), "c") << "positions count Item elements only";
    EXPECT_EQ(NameOf(list->GetItem(-1)), "a");
    EXPECT_EQ(NameOf(list->GetItem(3)), "(none)");
    EXPECT_EQ(NameOf(list->FindItem("b")), "b");
    EXPECT_EQ(NameOf(list->FindItem("z")), "(none)");
    list->Release();
}

TEST_F(NodeFrameworkTest, KeysAreComparedAsTextNeverEvaluated) {
    // Keys that would change an XPath expression if pasted into it find nothing. Names holding a
    // single or a double quote are matched exactly.
    FileList* list = Open("<root><Item Name=\"a\"/><Item Name=\"it's\" Value=\"q\"/><Item Name='say \"x\"'/></root>");
    EXPECT_EQ(NameOf(list->FindItem("x' or '1'='1")), "(none)");
    EXPECT_EQ(NameOf(list->FindItem("a'] | //Item[@Name='a")), "(none)");
    EXPECT_EQ(NameOf(list->FindItem("it's")), "it's");
    EXPECT_EQ(NameOf(list->FindItem("say \"x\"")), "say \"x\"");
    list->Release();
}

TEST_F(NodeFrameworkTest, TreesCountAndSelectTheirOwnChildren) {
    // Head comes before the group's first Item, so only Items 1 and 2 are counted. FindItem
    // searches only the group's own children, so "top" is not found.
    FileList* list = Open("<root><Group Name=\"g\"><Head/><Item Name=\"1\"/><Item Name=\"2\"/></Group>"
                          "<Item Name=\"top\"/></root>");
    INodeTreeData* group = list->GetNode("Group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetCount(), 2);
    EXPECT_EQ(NameOf(group->GetItem(1)), "2");
    EXPECT_EQ(NameOf(group->FindItem("top")), "(none)");
    group->Release();
    EXPECT_EQ(list->GetNode("Missing"), nullptr);
    list->Release();
}

TEST_F(NodeFrameworkTest, AWrapperWithoutElementReadsTheRootElement) {
    FileList* list = Open("<root Name=\"the root\" ver=\"3\"><Item Name=\"a\"/></root>");
    // With a null element the wrapper reads attributes of the document's root element, has no
    // items, and ignores writes.
    CNodeTreeData* bare = new CNodeTreeData(nullptr, list->Document());
    CString out;
    EXPECT_STREQ(bare->GetAttribute(out, "ver").GetString(), "3");
    EXPECT_STREQ(bare->GetName(out).GetString(), "the root");
    EXPECT_EQ(bare->GetCount(), 0);
    EXPECT_EQ(bare->GetItem(0), nullptr);
    bare->SetAttribute("ver", "4");  // nothing to write to
    EXPECT_STREQ(bare->GetAttribute(out, "ver").GetString(), "3");
    bare->Release();
    list->Release();
}

TEST_F(NodeFrameworkTest, SetAttributeChangesMemoryOnly) {
    FileList* list = Open("<root><Item Name=\"a\" Value=\"1\"/></root>");
    // The file is read before the change so that the test can show it is still byte for byte the
    // same after the list is released.
    const std::string before = folder.Read("List.xml");
    INodeData* item = list->GetItem(0);
    ASSERT_NE(item, nullptr);
    item->SetAttribute("Value", "2");
    item->Release();
    INodeData* again = list->FindItem("a");
    CString value;
    EXPECT_STREQ(again->GetValue(value).GetString(), "2");
    again->Release();
    list->Release();
    EXPECT_EQ(folder.Read("List.xml"), before);
}

TEST_F(NodeFrameworkTest, AMissingFileIsStartedAsAnEmptyRootAndWritten) {
    // The config folder is created after the list is constructed but before Load. Load then writes
    // a file holding an empty root.
    FileList* list = new FileList(folder.ConfigPath("New.xml").c_str());
    folder.scratch.MakeFolder("config");
    ASSERT_TRUE(list->Load());
    EXPECT_EQ(list->GetCount(), 0);
    const std::string written = folder.Read("New.xml");
    EXPECT_NE(written.find("<root />"), std::string::npos) << written;
    list->Release();
}

TEST_F(NodeFrameworkTest, AListWithoutFileOrResourceDoesNotLoad) {
    FileList* list = new FileList("");
    EXPECT_FALSE(list->Load());
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetItem(0), nullptr);
    list->Release();
}

// This list names a resource number instead of a file path.
class ResourceList : public CNodeDataList {
public:
    explicit ResourceList(UINT id) : m_id(id) {}
    UINT GetResourceId() override { return m_id; }

private:
    UINT m_id;
};

TEST_F(NodeFrameworkTest, AResourceListLoadsFromTheTradeSideTextModuleOnly) {
    // In resource 4009, the node DefaultConfig/MarketType holds four items.
    ResourceList* defaults = new ResourceList(4009);
    ASSERT_TRUE(defaults->Load());
    INodeTreeData* markets = defaults->GetNode("DefaultConfig/MarketType");
    ASSERT_NE(markets, nullptr);
    EXPECT_EQ(markets->GetCount(), 4);
    markets->Release();
    defaults->Release();
    ResourceList* missing = new ResourceList(4010);
    EXPECT_FALSE(missing->Load()) << "no such resource; no file is tried";
    missing->Release();
}

TEST_F(NodeFrameworkTest, AFileThatDoesNotParseIsKeptAndNeverOverwritten) {
    const std::string broken = "<root><Item Name=\"a\"></root";
    const std::string path = folder.scratch.WriteFile("config\\List.xml", broken);
    FileList* list = new FileList(path.c_str());
    // Load still succeeds on an unparsable file but leaves an empty document. That document's
    // SaveFile fails, so the broken text stays on disk.
    ASSERT_TRUE(list->Load()) << "the object works from an empty document";
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_FALSE(list->Document()->SaveFile(path.c_str()));
    list->Release();
    EXPECT_EQ(testsupport::ReadWholeFile(path), broken);
}

}  // namespace
}  // namespace tradetest
