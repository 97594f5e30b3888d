// The font table: fonts from the layers by fixed slot, the default font for an id no layer holds,
// and the ticker font replaced in place and written to the user file.
#include <gtest/gtest.h>

#include "FakeResources.h"
#include "LingvarIds.h"
#include "corvane/IQvFont.h"
#include "corvane_fixture.h"
#include "fw/Gdi.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

// A null font gives an all-zero LOGFONT, so a missing font fails the comparisons and does not
// crash.
LOGFONTA LogFontOf(CFont* font) {
    LOGFONTA logFont = {};
    if (font) font->GetLogFont(&logFont);
    return logFont;
}

class QuoteFontTest : public QuoteConfigTest {
protected:
    QuoteFontTest() {
        // The built-in holds only ids 2018, 2019 and 2034. 2019's weight is written in lower case.
        SetBuiltinXml(IDR_XML_FONT,
                      Xml("<root><FontTemplet name=\"ClassicalFont\"/><ClassicalFont><Group name=\"g\">"
                          "<ID2018 name=\"TIP提示标题\" FontName=\"Arial\" FontHeight=\"12\" FontWeight=\"FONT_BOLD\"/>"
                          "<ID2019 name=\"TIP提示文本\" FontName=\"Arial\" FontHeight=\"12\" FontWeight=\"font_normal\"/>"
                          "<ID2034 name=\"滚动%d信息\" FontName=\"宋体\" FontHeight=\"12\" FontWeight=\"FONT_NORMAL\"/>"
                          "</Group></ClassicalFont></root>"));
    }
    ~QuoteFontTest() override { RemoveBuiltinXml(IDR_XML_FONT); }

    IQvFont& Fonts() { return *Manager().GetFontCfg(); }
};

TEST_F(QuoteFontTest, AnIdNoLayerHoldsGetsTheTenPointDefaultFont) {
    // Ids that no layer holds share one default font object, so 2002 and 2037 give the same
    // pointer.
    CFont* fallback = Fonts().GetFont2002();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(Fonts().GetFont2037(), fallback);
    EXPECT_STREQ(LogFontOf(fallback).lfFaceName, "宋体");
    EXPECT_NE(Fonts().GetTipTitleFont(), fallback);
    EXPECT_EQ(LogFontOf(Fonts().GetTipTitleFont()).lfWeight, FW_BOLD);
    // The lower-case font_normal still reads as FW_NORMAL.
    EXPECT_EQ(LogFontOf(Fonts().GetTipTextFont()).lfWeight, FW_NORMAL);
}

TEST_F(QuoteFontTest, AUserElementOverridesOnlyItsOwnFont) {
    // The user file overrides only ID2018. ID2019 keeps the built-in Arial.
    WriteXml("config\\ColorFont\\QvFontUser.xml",
             "<root><ClassicalFont><Group><ID2018 FontName=\"Courier New\" FontHeight=\"20\" FontWeight=\"FONT_NORMAL\"/>"
             "</Group></ClassicalFont></root>");
    EXPECT_STREQ(LogFontOf(Fonts().GetTipTitleFont()).lfFaceName, "Courier New");
    EXPECT_STREQ(LogFontOf(Fonts().GetTipTextFont()).lfFaceName, "Arial");
}

TEST_F(QuoteFontTest, TheTickerFontIsReplacedInPlaceAndWrittenToTheUserFile) {
    // The user font file is written into this folder at unload, and no test step creates it.
    scratch.MakeFolder("config\\ColorFont");
    CFont* ticker = Fonts().GetFont2034();
    HGDIOBJ before = ticker->GetSafeHandle();
    CFont chosen;
    LOGFONTA wanted = {};
    wanted.lfHeight = -20;
    wanted.lfWeight = FW_BOLD;
    wanted.lfCharSet = 134;
    strcpy(wanted.lfFaceName, "Arial");
    ASSERT_TRUE(chosen.CreateFontIndirect(&wanted));

    // A null font is refused.
    EXPECT_FALSE(Fonts().SetFont2034(nullptr));
    EXPECT_TRUE(Fonts().SetFont2034(&chosen));
    // The same CFont object holds a new handle, so callers holding the pointer see the new font.
    EXPECT_EQ(Fonts().GetFont2034(), ticker) << "pointers handed out earlier stay valid";
    EXPECT_NE(ticker->GetSafeHandle(), before);
    EXPECT_EQ(LogFontOf(ticker).lfHeight, -20);
    Unload();

    CConfigBase saved;
    saved.Load(0, "", (scratch.Path() + "config\\ColorFont\\QvFontUser.xml").c_str());
    TiXmlNode* element = saved.FindNode("//ClassicalFont/Group/ID2034", CFG_LAYER_USER);
    // The name is copied from the built-in element, and FontHeight is written as the positive 20
    // from the lfHeight of -20.
    EXPECT_EQ(AttributeOf(element, "name"), "滚动%d信息");
    EXPECT_EQ(AttributeOf(element, "FontName"), "Arial");
    EXPECT_EQ(AttributeOf(element, "FontHeight"), "20");
    EXPECT_EQ(AttributeOf(element, "FontWeight"), "FONT_BOLD");
    // The character set is stored under the attribute name ChartSet, as the file spells it.
    EXPECT_EQ(AttributeOf(element, "ChartSet"), "134");
}

}  // namespace
}  // namespace corvanetest
