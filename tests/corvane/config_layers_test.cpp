// Three layers of one file: reads fall through user, system and built-in; writes land in the user
// layer only, with the ancestors and the key the lookups need to find them again.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "ConfigBase.h"
#include "FakeResources.h"
#include "corvane_fixture.h"

namespace corvanetest {
namespace {

using testsupport::ScratchFolder;

// The resource id under which Open sets or removes the fake built-in text.
const UINT kBuiltinId = 3901;

// Each non-empty text becomes that layer's document; an empty one means the layer has no file or
// built-in text.
struct Layers {
    std::string builtin;  // "" for none
    std::string system;
    std::string user;
};

class ConfigLayersTest : public ::testing::Test {
protected:
    // A fresh configuration over config\Layer.xml (and its derived config\LayerUser.xml).
    std::unique_ptr<CConfigBase> Open(const Layers& layers) {
        // Both files are deleted first so a case does not inherit files left by the previous one.
        // The user path passed to Load is empty, so the layer derives LayerUser.xml itself.
        const std::string folder = scratch.MakeFolder("config");
        DeleteFileA((folder + "Layer.xml").c_str());
        DeleteFileA((folder + "LayerUser.xml").c_str());
        if (!layers.system.empty()) scratch.WriteFile("config\\Layer.xml", Xml(layers.system));
        if (!layers.user.empty()) scratch.WriteFile("config\\LayerUser.xml", Xml(layers.user));
        if (layers.builtin.empty())
            RemoveBuiltinXml(kBuiltinId);
        else
            SetBuiltinXml(kBuiltinId, Xml(layers.builtin));
        std::unique_ptr<CConfigBase> config(new CConfigBase);
        config->Load(kBuiltinId, (folder + "Layer.xml").c_str(), "");
        return config;
    }

    ScratchFolder scratch;
};

// Each case reads x with default 5. For example, in "user x equal to the default falls through"
// the user's 5 equals the default, so the system layer's 7 is returned. In "user element without x
// reads 0" the user element exists without x and yields 0 rather than falling through to 7.
TEST_F(ConfigLayersTest, ReadsTakeTheFirstLayerWhoseValueDiffersFromTheDefault) {
    struct Case {
        const char* what;
        Layers layers;
        int layer;
        int expected;
    } const cases[] = {
        {"no layer has the element", {"<root/>", "<root/>", "<root/>"}, CFG_LAYER_ALL, 5},
        {"user element without x reads 0", {"", "<root><E x=\"7\"/></root>", "<root><E/></root>"}, CFG_LAYER_ALL, 0},
        {"user x equal to the default falls through",
         {"", "<root><E x=\"7\"/></root>", "<root><E x=\"5\"/></root>"}, CFG_LAYER_ALL, 7},
        {"user x wins", {"<root><E x=\"3\"/></root>", "<root><E x=\"7\"/></root>", "<root><E x=\"9\"/></root>"},
         CFG_LAYER_ALL, 9},
        {"built-in when the files lack it", {"<root><E x=\"3\"/></root>", "<root/>", ""}, CFG_LAYER_ALL, 3},
        {"system layer alone", {"<root><E x=\"3\"/></root>", "<root><E x=\"7\"/></root>", "<root><E x=\"9\"/></root>"},
         CFG_LAYER_SYSTEM, 7},
        {"user layer alone keeps the default", {"", "<root><E x=\"7\"/></root>", "<root><E x=\"5\"/></root>"},
         CFG_LAYER_USER, 5},
        {"built-in layer alone", {"<root><E x=\"3\"/></root>", "<root><E x=\"7\"/></root>", ""}, CFG_LAYER_BUILTIN, 3},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CConfigBase> config = Open(c.layers);
        EXPECT_EQ(config->GetInt("//E", "x", 5, "", "", c.layer), c.expected) << c.what;
    }
}

TEST_F(ConfigLayersTest, EmptyUserTextFallsThroughToTheSystemLayer) {
    // With default "" the user's empty text equals the default and falls through to "sys". With
    // default "sys" the same empty text differs and is returned.
    std::unique_ptr<CConfigBase> config = Open({"", "<root><E s=\"sys\"/></root>", "<root><E s=\"\"/></root>"});
    EXPECT_EQ(std::string(config->GetString("//E", "s", "", "", "", CFG_LAYER_ALL)), "sys");
    EXPECT_EQ(std::string(config->GetString("//E", "s", "sys", "", "", CFG_LAYER_ALL)), "")
        << "the user's empty text differs from that default";
}

// A single-layer selector searches only that layer, while CFG_LAYER_ALL also finds what sits in
// the system layer.
TEST_F(ConfigLayersTest, FindNodeLooksOnlyAtTheLayersTheSelectorAllows) {
    std::unique_ptr<CConfigBase> config =
        Open({"<root><InBuiltin/></root>", "<root><InSystem/></root>", "<root><InUser/></root>"});
    struct Case {
        const char* path;
        int layer;
        bool found;
    } const cases[] = {
        {"//InSystem", CFG_LAYER_USER, false},   {"//InSystem", CFG_LAYER_SYSTEM, true},
        {"//InSystem", CFG_LAYER_ALL, true},     {"//InSystem", CFG_LAYER_BUILTIN, false},
        {"//InBuiltin", CFG_LAYER_BUILTIN, true}, {"//InBuiltin", CFG_LAYER_SYSTEM, false},
        {"//InUser", CFG_LAYER_USER, true},      {"//InUser", CFG_LAYER_BUILTIN, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(config->FindNode(c.path, c.layer) != nullptr, c.found) << c.path << " layer " << c.layer;
}

TEST_F(ConfigLayersTest, AWriteCopiesTheElementAndItsAncestorsIntoTheUserLayer) {
    std::unique_ptr<CConfigBase> config =
        Open({"<root><Group><Sub><Deep x=\"11\" other=\"o\"/></Sub></Group></root>", "", ""});
    // The write copies Deep together with its ancestors Group and Sub into the user layer, taking
    // only the written attribute and not other="o". The built-in layer still reads 11.
    ASSERT_TRUE(config->SetInt("//Group/Sub/Deep", "x", 12, "", ""));
    EXPECT_TRUE(config->userDoc.modified);
    EXPECT_EQ(Outline(config->userDoc.RootElement()), "Group(Sub(Deep[x=12]))");
    EXPECT_EQ(config->GetInt("//Group/Sub/Deep", "x", 0, "", "", CFG_LAYER_ALL), 12);
    EXPECT_EQ(config->GetInt("//Group/Sub/Deep", "x", 0, "", "", CFG_LAYER_BUILTIN), 11);
}

TEST_F(ConfigLayersTest, ASecondWriteJoinsTheGroupAlreadyInTheUserLayer) {
    std::unique_ptr<CConfigBase> config = Open(
        {"", "<root><ClassicalColor><Group><ID7 ColorValue=\"RGB(0,0,0)\"/><ID8 ColorValue=\"RGB(0,0,0)\"/></Group>"
             "</ClassicalColor></root>",
         ""});
    // The second write finds the ClassicalColor/Group chain already copied by the first, so ID8
    // joins it as a sibling instead of starting a second chain.
    ASSERT_TRUE(config->SetString("//ClassicalColor/Group/ID7", "ColorValue", "RGB(1,2,3)", "", ""));
    ASSERT_TRUE(config->SetString("//ClassicalColor/Group/ID8", "ColorValue", "RGB(4,5,6)", "", ""));
    EXPECT_EQ(Outline(config->userDoc.RootElement()),
              "ClassicalColor(Group(ID7[ColorValue=RGB(1,2,3)] ID8[ColorValue=RGB(4,5,6)]))");
}

TEST_F(ConfigLayersTest, KeyedWritesReadBackEachUnderItsOwnKey) {
    const Layers layers = {"", "<root><List><Item id=\"1\" v=\"a\"/><Item id=\"2\" v=\"b\"/><Item id=\"3\" v=\"c\"/>"
                               "</List></root>",
                           ""};
    std::unique_ptr<CConfigBase> config = Open(layers);
    // Each key gets its own user element, created on its first write and carrying the key
    // attribute. Later writes to the same key add to that element, as id 1 gains r after v.
    ASSERT_TRUE(config->SetString("//List/Item", "v", "B", "id", "2"));
    ASSERT_TRUE(config->SetString("//List/Item", "v", "A", "id", "1"));
    ASSERT_TRUE(config->SetInt("//List/Item", "n", 5, "id", "3"));
    ASSERT_TRUE(config->SetDouble("//List/Item", "r", 2.5, "id", "1"));
    EXPECT_EQ(Outline(config->userDoc.RootElement()), "List(Item[id=2,v=B] Item[id=1,v=A,r=2.5] Item[id=3,n=5])");

    auto expectValues = [](CConfigBase& c, const char* when) {
        EXPECT_EQ(std::string(c.GetString("//List/Item", "v", "", "id", "1", CFG_LAYER_ALL)), "A") << when;
        EXPECT_EQ(std::string(c.GetString("//List/Item", "v", "", "id", "2", CFG_LAYER_ALL)), "B") << when;
        EXPECT_EQ(std::string(c.GetString("//List/Item", "v", "", "id", "3", CFG_LAYER_ALL)), "c") << when;
        EXPECT_EQ(c.GetInt("//List/Item", "n", 0, "id", "3", CFG_LAYER_ALL), 5) << when;
        EXPECT_DOUBLE_EQ(c.GetDouble("//List/Item", "r", 0.0, "id", "1", CFG_LAYER_ALL), 2.5) << when;
    };
    expectValues(*config, "before saving");
    ASSERT_TRUE(config->Save(""));

    CConfigBase reread;
    // Built-in id 0 and the same system path, so the values must now come from the saved
    // LayerUser.xml.
    reread.Load(0, (scratch.Path() + "config\\Layer.xml").c_str(), "");
    expectValues(reread, "read from the saved user file");
}

TEST_F(ConfigLayersTest, AKeyThatNoLayerHoldsWritesNothing) {
    std::unique_ptr<CConfigBase> config =
        Open({"", "<root><List><Item id=\"1\" v=\"a\"/><Item id=\"2\" v=\"b\"/></List></root>", ""});
    // None of these keys is the id of any element, even those holding quotes or path syntax. The
    // write returns FALSE and the read returns its default "none".
    for (const char* key : {"2\"] | //Item[@id=\"1", "1' or '1'='1", "9"}) {
        EXPECT_FALSE(config->SetString("//List/Item", "v", "changed", "id", key)) << key;
        EXPECT_EQ(std::string(config->GetString("//List/Item", "v", "none", "id", key, CFG_LAYER_ALL)), "none") << key;
    }
    // A key attribute name containing a quote is refused as well, and after all the refusals the
    // user layer is still empty and unmodified.
    EXPECT_FALSE(config->SetString("//List/Item", "v", "changed", "id\"] | //Item[@id", "1"));
    EXPECT_FALSE(config->userDoc.modified);
    EXPECT_EQ(Outline(config->userDoc.RootElement()), "");
}

TEST_F(ConfigLayersTest, DeleteNodeRemovesOnlyUserElements) {
    std::unique_ptr<CConfigBase> config =
        Open({"", "<root><List><Item id=\"1\" v=\"a\"/><Item id=\"2\" v=\"b\"/></List></root>", ""});
    // The element exists only in the system layer, so there is nothing to delete.
    EXPECT_FALSE(config->DeleteNode("//List/Item", "id", "2"));
    EXPECT_FALSE(config->userDoc.modified);
    ASSERT_TRUE(config->SetString("//List/Item", "v", "B", "id", "2"));
    ASSERT_TRUE(config->SetCurrentNode("//List/Item", "id", "2", CFG_LAYER_USER));
    // Once a write has copied id 2 into the user layer, deleting removes that copy. The user
    // current node, set inside it, falls back to the user root, and reads of id 2 return to the
    // system's b.
    EXPECT_TRUE(config->DeleteNode("//List/Item", "id", "2"));
    EXPECT_EQ(config->GetCurrentNode(CFG_LAYER_USER), config->userDoc.RootElement())
        << "a current node inside the removed part is dropped";
    EXPECT_EQ(std::string(config->GetString("//List/Item", "v", "", "id", "2", CFG_LAYER_ALL)), "b");
    EXPECT_NE(config->FindNode("//List/Item", "id", CString("1"), CFG_LAYER_SYSTEM), nullptr);
}

TEST_F(ConfigLayersTest, AddNodeHandsOutOneUserElementPerKey) {
    std::unique_ptr<CConfigBase> config = Open({"", "<root><List><Item id=\"1\"/></List></root>", ""});
    // A second AddNode with the same key returns the element made by the first, so the user layer
    // holds one Item with id 9.
    TiXmlElement* added = config->AddNode("//List/Item", "id", "9");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(config->AddNode("//List/Item", "id", "9"), added);
    EXPECT_EQ(Outline(config->userDoc.RootElement()), "List(Item[id=9])");
    // A key name with a quote, a path no layer has, and an empty path all yield nullptr.
    EXPECT_EQ(config->AddNode("//List/Item", "id\"x", "1"), nullptr);
    EXPECT_EQ(config->AddNode("//Missing", "id", "1"), nullptr);
    EXPECT_EQ(config->AddNode("", "id", "1"), nullptr);
}

TEST_F(ConfigLayersTest, NodeWritesChangeUserElementsAndMarkTheLayer) {
    std::unique_ptr<CConfigBase> config = Open({"", "", "<root><E x=\"1\"/></root>"});
    TiXmlNode* node = config->FindNode("//E", CFG_LAYER_USER);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(config->userDoc.modified);
    // Writing through a node marks the user layer modified.
    EXPECT_TRUE(config->SetInt(node, "x", 2));
    EXPECT_TRUE(config->userDoc.modified);
    EXPECT_EQ(config->GetInt("//E", "x", 0, "", "", CFG_LAYER_USER), 2);
    // A null node or an empty attribute name is refused, and SetText refuses an element, which is
    // not a text node.
    EXPECT_FALSE(config->SetInt(nullptr, "x", 2));
    EXPECT_FALSE(config->SetInt(node, "", 2));
    EXPECT_FALSE(config->SetText(node, "an element is no text node"));
}

TEST_F(ConfigLayersTest, CurrentNodesBelongToTheirOwnLayer) {
    std::unique_ptr<CConfigBase> config = Open({"", "<root><OnlySystem/></root>", ""});
    // CFG_LAYER_ALL finds the element in the system layer, but the current node it sets belongs to
    // the user layer, which lacks it, so the call fails.
    EXPECT_FALSE(config->SetCurrentNode("//OnlySystem", "", "", CFG_LAYER_ALL)) << "found below, refused by the user layer";
    ASSERT_TRUE(config->SetCurrentNode("//OnlySystem", "", "", CFG_LAYER_SYSTEM));
    EXPECT_EQ(config->GetCurrentNode(CFG_LAYER_SYSTEM), config->FindNode("//OnlySystem", CFG_LAYER_SYSTEM));
}

TEST_F(ConfigLayersTest, TheBuiltinDocumentComesFromTheResourceModule) {
    std::unique_ptr<CConfigBase> config = Open({"<root><E s=\"built-in\"/></root>", "", ""});
    EXPECT_TRUE(config->builtinDoc.loaded);
    EXPECT_EQ(std::string(config->GetString("//E", "s", "", "", "", CFG_LAYER_ALL)), "built-in");
    // The built-in text is given back to the fake module once read, leaving no buffer outstanding.
    EXPECT_EQ(OutstandingBuiltinBuffers(), 0) << "every buffer goes back to the module that made it";

    // Unclosed built-in text does not parse. The load still counts as loaded, but the built-in
    // layer is empty, so //E is found nowhere and the buffer is still given back.
    SetBuiltinXml(kBuiltinId, "<root><E s=\"unclosed\"></root>");
    CConfigBase broken;
    broken.Load(kBuiltinId, "", "");
    EXPECT_TRUE(broken.IsLoaded());
    EXPECT_FALSE(broken.builtinDoc.loaded);
    EXPECT_EQ(broken.FindNode("//E", CFG_LAYER_ALL), nullptr);
    EXPECT_EQ(OutstandingBuiltinBuffers(), 0);
}

}  // namespace
}  // namespace corvanetest
