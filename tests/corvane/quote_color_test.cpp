// The colour table: each slot reads its own colour id, answers its default when no layer has it,
// the user file over the system file, and the two writable colours go into the user file only.
#include <gtest/gtest.h>

#include <cstring>

#include "FakeResources.h"
#include "LingvarIds.h"
#include "corvane/IQvColor.h"
#include "corvane_fixture.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

// Ties a getter to the colour id it must read and the value it must answer when no layer holds
// that id, so one loop over the table checks both the default and the id wiring.
struct ColorSlot {
    COLORREF (IQvColor::*getter)();
    int id;
    COLORREF fallback;
};

// Rows are not in id order (16 and 17 come before 14 and 15, 418 before 417), but each row is
// checked on its own. A new getter needs one row here, and both table-driven tests then cover it.
const ColorSlot kSlots[] = {
    {&IQvColor::GetColor3, 3, RGB(0, 0, 0)},           {&IQvColor::GetColor4, 4, RGB(68, 226, 220)},
    {&IQvColor::GetColor5, 5, RGB(249, 219, 9)},       {&IQvColor::GetColor6, 6, RGB(41, 222, 214)},
    {&IQvColor::GetUpColor, 7, 0x220DE5},              {&IQvColor::GetDownColor, 8, 0x23DC4D},
    {&IQvColor::GetFlatColor, 9, 0xB2B2B2},            {&IQvColor::GetColor11, 11, RGB(239, 213, 27)},
    {&IQvColor::GetColor12, 12, RGB(239, 213, 27)},    {&IQvColor::GetColor13, 13, RGB(239, 213, 27)},
    {&IQvColor::GetColor16, 16, RGB(188, 188, 188)},   {&IQvColor::GetColor17, 17, RGB(188, 188, 188)},
    {&IQvColor::GetColor14, 14, RGB(68, 226, 220)},    {&IQvColor::GetColor15, 15, RGB(68, 226, 220)},
    {&IQvColor::GetColor1003, 1003, RGB(239, 213, 27)}, {&IQvColor::GetColor1009, 1009, RGB(0, 0, 0)},
    {&IQvColor::GetColor1010, 1010, RGB(85, 85, 85)},  {&IQvColor::GetTipTitleBkColor, 415, RGB(50, 51, 58)},
    {&IQvColor::GetTipTextColor, 416, RGB(255, 255, 255)}, {&IQvColor::GetColor418, 418, RGB(98, 98, 98)},
    {&IQvColor::GetTipBkColor, 417, RGB(255, 255, 255)}, {&IQvColor::GetColor36, 36, RGB(55, 50, 45)},
    {&IQvColor::GetColor37, 37, RGB(100, 90, 80)},     {&IQvColor::GetColor38, 38, RGB(30, 30, 50)},
    {&IQvColor::GetColor20, 20, RGB(255, 255, 18)},    {&IQvColor::GetColor19, 19, RGB(0, 0, 128)},
    {&IQvColor::GetColor21, 21, RGB(0, 0, 81)},        {&IQvColor::GetColor30, 30, RGB(28, 28, 28)},
    {&IQvColor::GetColor27, 27, RGB(178, 178, 178)},   {&IQvColor::GetColor35, 35, RGB(0, 0, 0)},
    {&IQvColor::GetColor26, 26, RGB(200, 80, 200)},    {&IQvColor::GetColor28, 28, RGB(0, 0, 0)},
    {&IQvColor::GetColor29, 29, RGB(80, 200, 200)},    {&IQvColor::GetColor39, 39, RGB(28, 28, 28)},
    {&IQvColor::GetColor604, 604, RGB(249, 219, 9)},   {&IQvColor::GetColor603, 603, RGB(68, 226, 220)},
    {&IQvColor::GetColor606, 606, RGB(178, 178, 178)}, {&IQvColor::GetColor605, 605, RGB(178, 178, 178)},
    {&IQvColor::GetColor608, 608, RGB(155, 0, 0)},     {&IQvColor::GetColor607, 607, RGB(155, 0, 0)},
    {&IQvColor::GetColor613, 613, RGB(192, 192, 192)}, {&IQvColor::GetColor614, 614, RGB(48, 48, 48)},
    {&IQvColor::GetColor615, 615, RGB(0, 0, 0)},       {&IQvColor::GetColor616, 616, RGB(0, 0, 0)},
    {&IQvColor::GetColor617, 617, RGB(0, 0, 0)},       {&IQvColor::GetColor803, 803, RGB(0, 0, 0)},
    {&IQvColor::GetColor804, 804, RGB(248, 218, 96)},  {&IQvColor::GetColor1011, 1011, RGB(0, 0, 0)},
    {&IQvColor::GetColor1012, 1012, RGB(0, 0, 0)},     {&IQvColor::GetColor1013, 1013, RGB(48, 48, 48)},
    {&IQvColor::GetColor1014, 1014, RGB(192, 192, 192)}, {&IQvColor::GetColor1015, 1015, RGB(192, 0, 0)},
    {&IQvColor::GetColor1016, 1016, RGB(54, 55, 55)},  {&IQvColor::GetColor1017, 1017, RGB(30, 36, 37)},
};

// A colour no default has: red and green carry the id.
COLORREF MarkOf(int id) { return RGB(id & 0xFF, (id >> 8) & 0xFF, 7); }

// Writes the colour back out as decimal components. For example, id 7 with RGB(1, 2, 3) gives <ID7
// name="c7" PenStyle="PS_SOLID" PenWidth="1" ColorValue="RGB(1, 2, 3)"/>. The 160-byte buffer
// holds any id and component used here; snprintf cuts anything longer.
std::string ColorElement(int id, COLORREF color) {
    char text[160];
    snprintf(text, sizeof text, "<ID%d name=\"c%d\" PenStyle=\"PS_SOLID\" PenWidth=\"1\" ColorValue=\"RGB(%d, %d, %d)\"/>",
             id, id, GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

// Wraps the elements in the ClassicalColor/Group path that the colour lookup searches, the same
// path the cache test removes with "//Group/ID7".
std::string ColorFile(const std::string& elements) {
    return "<root><ClassicalColor><Group name=\"g\">" + elements + "</Group></ClassicalColor></root>";
}

class QuoteColorTest : public QuoteConfigTest {
protected:
    // This runs after the base constructor has already built the manager. The built-in counts only
    // because the documents are read at the first request, as with files written in test bodies.
    QuoteColorTest() {
        // The shipped built-in document's own layout, which the colour lookup never matches.
        SetBuiltinXml(IDR_XML_COLOR, Xml("<root><ColorScheme name=\"s\"><ID7 name=\"up\" PenStyle=\"-1\" PenWidth=\"1\" "
                                         "ColorValue=\"RGB(1,2,3)\"/></ColorScheme></root>"));
    }
    // Removing the built-in keeps it from reaching tests of other fixtures that share the fake
    // resources.
    ~QuoteColorTest() override { RemoveBuiltinXml(IDR_XML_COLOR); }

    // Goes through the live manager, so it must not be called between Unload() and Reload().
    IQvColor& Colors() { return *Manager().GetColorCfg(); }
};

TEST_F(QuoteColorTest, EverySlotAnswersItsDefaultWhenNoFileHoldsItsId) {
    IQvColor& colors = Colors();
    for (const ColorSlot& slot : kSlots) EXPECT_EQ((colors.*slot.getter)(), slot.fallback) << "id " << slot.id;
    // The generic lookup answers white for id 7, not the up-colour slot's own default. Only the
    // slot getters carry per-id defaults.
    EXPECT_EQ(colors.GetColor(7), RGB(255, 255, 255));
    EXPECT_EQ(colors.GetIndicatorLineColor(1), RGB(255, 255, 255));
    // With no element for ids 31 and 34, the record getters give null rather than a default
    // record.
    EXPECT_EQ(colors.GetColorRecord31(), nullptr);
    EXPECT_EQ(colors.GetColorRecord34(), nullptr);
}

// Each id carries its own mark, so a getter wired to the wrong id returns another slot's mark and
// fails. For example, MarkOf(1003) is RGB(235, 3, 7), because 1003 & 0xFF is 235 and 1003 >> 8 is
// 3.
TEST_F(QuoteColorTest, EverySlotReadsItsOwnColourId) {
    std::string elements;
    for (const ColorSlot& slot : kSlots) elements += ColorElement(slot.id, MarkOf(slot.id));
    elements += ColorElement(1203, MarkOf(1203)) + ColorElement(31, MarkOf(31));
    WriteXml("config\\ColorFont\\QvColor.xml", ColorFile(elements));
    IQvColor& colors = Colors();
    for (const ColorSlot& slot : kSlots) EXPECT_EQ((colors.*slot.getter)(), MarkOf(slot.id)) << "id " << slot.id;
    EXPECT_EQ(colors.GetIndicatorLineColor(1), MarkOf(1203));
    ASSERT_NE(colors.GetColorRecord31(), nullptr);
    EXPECT_EQ(colors.GetColorRecord31()->color, MarkOf(31));
    // PS_SOLID is read as the Windows pen style value 0.
    EXPECT_EQ(colors.GetColorRecord31()->penStyle, 0);
    EXPECT_EQ(colors.GetColorRecord31()->penWidth, 1);
}

// Overriding works element by element: the user file holds only ID8, so ID7 still comes from the
// system file.
TEST_F(QuoteColorTest, TheUserFileOverridesTheSystemFileIdById) {
    WriteXml("config\\ColorFont\\QvColor.xml",
             ColorFile(ColorElement(7, RGB(1, 1, 1)) + ColorElement(8, RGB(2, 2, 2))));
    WriteXml("config\\ColorFont\\QvColorUser.xml", ColorFile(ColorElement(8, RGB(3, 3, 3))));
    EXPECT_EQ(Colors().GetUpColor(), RGB(1, 1, 1));
    EXPECT_EQ(Colors().GetDownColor(), RGB(3, 3, 3));
}

TEST_F(QuoteColorTest, ColourTextsPenStylesAndNamesAreReadAsTheFilesWriteThem) {
    WriteXml("config\\ColorFont\\QvColor.xml",
             ColorFile("<ID7 ColorValue=\"RGB(215, 10, 30)\"/>"
                       "<ID8 ColorValue=\"RGB(300,0,0)\" PenStyle=\"ps_dash\"/>"
                       "<ID31 name=\"一二三四五六七八九十壹贰\" PenStyle=\"PS_DOT\" PenWidth=\"3\" ColorValue=\"RGB(1,2,3)\"/>"
                       "<ID34 PenStyle=\"-1\" ColorValue=\"RGB(4,5,6)\"/>"
                       "<ID35 PenStyle=\"PS_WIDE\" ColorValue=\"RGB(7,8,9)\"/>"));
    IQvColor& colors = Colors();
    EXPECT_EQ(colors.GetUpColor(), RGB(215, 10, 30));
    // 300 does not fit a byte and is taken modulo 256: 300 - 256 = 44.
    EXPECT_EQ(colors.GetDownColor(), RGB(44, 0, 0)) << "components modulo 256";
    QvColorRecord* record = colors.GetColorRecord31();
    ASSERT_NE(record, nullptr);
    // The name buffer has no terminator, so exactly 20 bytes are read, which is ten two-byte
    // characters. The last two characters are dropped.
    EXPECT_EQ(std::string(record->name, 20), "一二三四五六七八九十") << "cut to 20 bytes, no terminator";
    // PS_DOT reads as 2, the Windows value.
    EXPECT_EQ(record->penStyle, 2);
    EXPECT_EQ(record->penWidth, 3);
    ASSERT_NE(colors.GetColorRecord34(), nullptr);
    // A numeric pen style is taken as written, including -1.
    EXPECT_EQ(colors.GetColorRecord34()->penStyle, -1);
    // An unknown pen style name does not stop the colour from being read.
    EXPECT_EQ(colors.GetColor(35), RGB(7, 8, 9));
}

TEST_F(QuoteColorTest, AWritableColourNowhereInTheLayersWritesNothing) {
    // The setter answers false when no layer holds the id, and then nothing is marked for saving.
    EXPECT_FALSE(Colors().SetColor1009(RGB(9, 9, 9)));
    EXPECT_TRUE(Colors().Save());
    // Unload writes only modified user files, so a missing file proves the failed set left nothing
    // modified.
    Unload();
    EXPECT_FALSE(Exists("config\\ColorFont\\QvColorUser.xml"));
}

// A set copies the whole system element into the user file. The name is cut to ten characters,
// PS_DASH is written back as 1, and only the colour changes.
TEST_F(QuoteColorTest, AWritableColourIsCopiedIntoTheUserFileWithItsRecord) {
    WriteXml("config\\ColorFont\\QvColor.xml",
             ColorFile("<ID1010 name=\"一二三四五六七八九十壹贰叁\" PenStyle=\"PS_DASH\" PenWidth=\"2\" "
                       "ColorValue=\"RGB(85,85,85)\"/>"));
    const std::string before = ReadFile("config\\ColorFont\\QvColor.xml");
    EXPECT_TRUE(Colors().SetColor1010(RGB(10, 20, 30)));
    EXPECT_EQ(Colors().GetColor1010(), RGB(10, 20, 30));
    Unload();
    CConfigBase saved;
    // Reading the written file as the user layer of a fresh document checks it the way the next
    // run would load it.
    saved.Load(0, "", (scratch.Path() + "config\\ColorFont\\QvColorUser.xml").c_str());
    EXPECT_EQ(Outline(saved.userDoc.RootElement()),
              "ClassicalColor(Group(ID1010[name=一二三四五六七八九十,PenStyle=1,PenWidth=2,ColorValue=RGB(10,20,30)]))");
    // The system file stays byte for byte as written, because every change goes to the user file.
    EXPECT_EQ(ReadFile("config\\ColorFont\\QvColor.xml"), before);
}

// Once read, a colour no longer depends on the document. A node removed directly from the document
// is not seen until a Reload builds new objects.
TEST_F(QuoteColorTest, AColourIsLookedUpOnceAndThenServedFromTheCache) {
    WriteXml("config\\ColorFont\\QvColor.xml", ColorFile(ColorElement(7, RGB(1, 2, 3))));
    EXPECT_EQ(Colors().GetUpColor(), RGB(1, 2, 3));
    CConfigBase* document = Documents().Get(CFG_DOC_COLOR);
    document->RemoveNode(document->FindNode("//Group/ID7", CFG_LAYER_SYSTEM));
    EXPECT_EQ(Colors().GetUpColor(), RGB(1, 2, 3));
}

}  // namespace
}  // namespace corvanetest
