// The built-in layer read from the real resource module: every document the configuration
// files name parses, and an id without an XML document leaves the layer empty.
#include <windows.h>

#include <gtest/gtest.h>

#include "ConfigBase.h"
#include "LingvarIds.h"
#include "MyXmlDocument.h"

namespace corvanetest {
namespace {

TEST(LingvarBuiltinTest, EveryBuiltinDocumentOfTheConfigurationFilesLoads) {
    const UINT ids[] = {IDR_XML_COLOR,     IDR_XML_FONT,   IDR_XML_SYSTEM,    IDR_XML_REPORTCOLUMN,
                        IDR_XML_DISPCOLUMN, IDR_XML_REPORTTAB, IDR_XML_SERVER, IDR_XML_KEYBOARD,
                        IDR_XML_DOCK,      IDR_XML_TECHKLINE, IDR_XML_MENUBAR};
    for (UINT id : ids) {
        CMyXmlDocument doc;
        EXPECT_TRUE(doc.LoadFromResource(id)) << id;
        EXPECT_NE(doc.FindNode("/*"), nullptr) << id;
    }
}

TEST(LingvarBuiltinTest, AnIdWithoutAnXmlDocumentLeavesTheLayerEmpty) {
    CConfigBase config;
    config.Load(IDS_SELFBLOCK, "", "");
    EXPECT_TRUE(config.IsLoaded());
    EXPECT_FALSE(config.builtinDoc.loaded);
    EXPECT_EQ(config.FindNode("/*", CFG_LAYER_BUILTIN), nullptr);
    EXPECT_FALSE(CMyXmlDocument().LoadFromResource(0));
}

}  // namespace
}  // namespace corvanetest
