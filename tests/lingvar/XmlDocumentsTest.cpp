// The built-in XML documents: each id hands out the document's bytes with a terminating zero, and
// each document holds the layout and values that the configuration objects read from it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "LingvarFixture.h"
#include "LingvarIds.h"
#include "TestResources.h"

namespace {

using lingvartest::Lingvar;

// Pairs a resource id with the file of the same bytes that the build copies into the "xml" folder
// beside the test host.
struct DocumentFile {
    UINT id;
    const char* file;
};

// The twelve built-in documents that the byte and parsing tests go through.
const DocumentFile kDocuments[] = {
    {IDR_XML_COLOR, "QvColor.xml"},         {IDR_XML_FONT, "QvFont.xml"},
    {IDR_XML_SYSTEM, "QvSystem.xml"},       {IDR_XML_REPORTCOLUMN, "ReportColumn.xml"},
    {IDR_XML_DISPCOLUMN, "DispColumn.xml"}, {IDR_XML_REPORTTAB, "ReportTab.xml"},
    {IDR_XML_SERVER, "Server.xml"},         {IDR_XML_KEYBOARD, "Keyboard.xml"},
    {IDR_XML_DOCK, "DockManager.xml"},      {IDR_XML_TECHKLINE, "TechKLine.xml"},
    {IDR_XML_MENUBAR, "MenuBar.xml"},       {IDR_XML_INFOSERVICE, "InfoService.xml"},
};

TEST(XmlDocumentsTest, EveryDocumentComesBackAsItsBytesAndOneZero) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    HMODULE module = lingvartest::LingvarModule();
    for (const DocumentFile& document : kDocuments) {
        std::string expected = lingvartest::BuiltFile(std::string("xml\\") + document.file);
        ASSERT_FALSE(expected.empty()) << document.file;
        // GetXml's buffer ends in one zero byte, so one is added to the expected text, and TakeXml
        // is given the length without it.
        expected.push_back('\0');
        char* own = lingvar->GetXml(document.id);
        ASSERT_NE(own, nullptr) << document.id;
        EXPECT_EQ(lingvartest::TakeXml(lingvar, own, expected.size() - 1), expected) << document.id;
        // Naming the resource module explicitly must hand out the same bytes.
        char* byModule = lingvar->GetXml(module, document.id);
        ASSERT_NE(byModule, nullptr) << document.id;
        EXPECT_EQ(lingvartest::TakeXml(lingvar, byModule, expected.size() - 1), expected) << document.id;
    }
}

TEST(XmlDocumentsTest, OnlyXmlResourcesAreDocuments) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    // A string, a PNG, a bitmap, a cursor, a menu, a dialog, the other module's document, zero and
    // the largest 16-bit id: none of them is an XML resource of this module.
    const UINT notDocuments[] = {IDS_SELFBLOCK, 3069, 3032, 106, IDR_MENU_CHART_PERIOD, IDD_FILTER_CONDITION, 4009, 0, 65535};
    for (UINT id : notDocuments) EXPECT_EQ(lingvar->GetXml(id), nullptr) << id;
    // FreeBuffer must accept a null buffer with either flag.
    lingvar->FreeBuffer(nullptr, true);
    lingvar->FreeBuffer(nullptr, false);
}

TEST(XmlDocumentsTest, ReadsTheDocumentsOfAnotherModule) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    std::string expected = lingvartest::BuiltFile("xml\\TestDocument.xml");
    char* buffer = lingvar->GetXml(GetModuleHandleA(nullptr), IDR_TEST_XML);
    ASSERT_NE(buffer, nullptr);
    // The test program's own XML resource is read through its module handle. The resource module's
    // document id gives nothing in that module.
    EXPECT_EQ(lingvartest::TakeXml(lingvar, buffer, expected.size()), expected + std::string(1, '\0'));
    EXPECT_EQ(lingvar->GetXml(GetModuleHandleA(nullptr), IDR_XML_COLOR), nullptr);
}

// ---- layouts and values

// The document as the configuration core parses it (zero-terminated text, default encoding).
class BuiltInDocument {
public:
    // Reads, parses and frees in that order. A missing document returns early with m_parsed still
    // false and an empty document, so Root() is null.
    explicit BuiltInDocument(UINT id) {
        char* text = Lingvar()->GetXml(id);
        if (!text) return;
        // Parse gets the zero-terminated text with no encoding argument, so TinyXML uses its
        // default.
        m_document.Parse(text);
        Lingvar()->FreeBuffer(text, true);
        // The document counts as parsed only when TinyXML reported no error.
        m_parsed = !m_document.Error();
    }
    bool Parsed() const { return m_parsed; }
    TiXmlElement* Root() { return m_document.RootElement(); }
    TiXmlDocument& Document() { return m_document; }

    // The first element down the chain of tags from the root element ("a/b/c").
    TiXmlElement* At(const std::string& path) {
        // Each step takes the first child element with that tag, and the loop stops as soon as a
        // step finds nothing, so a missing step anywhere gives nullptr.
        // "ClassicalFont/Group/ID2018" goes down three levels below the root.
        TiXmlElement* element = Root();
        std::stringstream steps(path);
        std::string step;
        while (element && std::getline(steps, step, '/')) element = element->FirstChildElement(step.c_str());
        return element;
    }

private:
    TiXmlDocument m_document;
    bool m_parsed = false;
};

// Returns the direct child elements, only those with the given tag when one is passed. Text and
// comment nodes are skipped, and a null parent gives an empty list.
std::vector<TiXmlElement*> Children(TiXmlElement* parent, const char* tag = nullptr) {
    std::vector<TiXmlElement*> children;
    if (!parent) return children;
    for (TiXmlElement* child = tag ? parent->FirstChildElement(tag) : parent->FirstChildElement(); child;
         child = tag ? child->NextSiblingElement(tag) : child->NextSiblingElement())
        children.push_back(child);
    return children;
}

std::string Attr(TiXmlElement* element, const char* name) {
    const char* value = element ? element->Attribute(name) : nullptr;
    // "(none)" marks a missing element or attribute, so comparisons need no null checks and an
    // empty value stays different from an absent one.
    return value ? value : "(none)";
}

std::vector<std::string> Attrs(const std::vector<TiXmlElement*>& elements, const char* name) {
    std::vector<std::string> values;
    // Returns one value per element, in the same order.
    for (TiXmlElement* element : elements) values.push_back(Attr(element, name));
    return values;
}

// Every element of the subtree (the element itself included).
void Walk(TiXmlElement* element, std::vector<TiXmlElement*>* out) {
    // Pre-order: the element first, then the subtree of each child in turn.
    if (!element) return;
    out->push_back(element);
    for (TiXmlElement* child : Children(element)) Walk(child, out);
}

TEST(XmlDocumentsTest, AllDocumentsButTheInformationServiceAreGb2312RootDocuments) {
    for (const DocumentFile& file : kDocuments) {
        if (file.id == IDR_XML_INFOSERVICE) continue;  // not well-formed, see below
        BuiltInDocument document(file.id);
        ASSERT_TRUE(document.Parsed()) << file.file << ": " << document.Document().ErrorDesc();
        ASSERT_NE(document.Root(), nullptr);
        EXPECT_STREQ(document.Root()->Value(), "root") << file.file;
        // The first node must be the XML declaration, which carries the encoding.
        TiXmlDeclaration* declaration = document.Document().FirstChild()->ToDeclaration();
        ASSERT_NE(declaration, nullptr) << file.file;
        EXPECT_STREQ(declaration->Encoding(), "GB2312") << file.file;
    }
}

// Shipped as it always was, with an unquoted attribute value; no module reads it.
TEST(XmlDocumentsTest, InformationServiceKeepsItsUnquotedValue) {
    char* text = Lingvar()->GetXml(IDR_XML_INFOSERVICE);
    ASSERT_NE(text, nullptr);
    std::string document = text;
    Lingvar()->FreeBuffer(text, true);
    // This document is checked as text, without parsing.
    EXPECT_NE(document.find("<SearchZXInfo"), std::string::npos);
    EXPECT_NE(document.find("<CommonService"), std::string::npos);
    EXPECT_NE(document.find("<RequestIndexNum value=30"), std::string::npos);
}

TEST(XmlDocumentsTest, ColourDocumentUsesTheSchemeLayout) {
    BuiltInDocument document(IDR_XML_COLOR);
    ASSERT_TRUE(document.Parsed());
    // ColorTemplet and ColorScheme are the first such children of the root. Only the scheme's
    // children are checked in detail.
    EXPECT_NE(document.At("ColorTemplet"), nullptr);
    EXPECT_NE(Attr(document.At("ColorTemplet"), "name"), "(none)");
    TiXmlElement* scheme = document.At("ColorScheme");
    ASSERT_NE(scheme, nullptr);
    EXPECT_NE(Attr(scheme, "name"), "(none)");

    std::vector<std::string> expected;
    // The expected tags in order are ID3 to ID38, ID103 to ID163, ID1003 to ID1005 and ID1203 to
    // ID1225, that is 36 + 61 + 3 + 23 = 123 colours.
    for (int id = 3; id <= 38; ++id) expected.push_back("ID" + std::to_string(id));
    for (int id = 103; id <= 163; ++id) expected.push_back("ID" + std::to_string(id));
    for (int id = 1003; id <= 1005; ++id) expected.push_back("ID" + std::to_string(id));
    for (int id = 1203; id <= 1225; ++id) expected.push_back("ID" + std::to_string(id));
    std::vector<std::string> tags;
    const std::set<std::string> styles = {"-1", "PS_SOLID", "PS_DASH", "PS_DOT"};
    for (TiXmlElement* colour : Children(scheme)) {
        tags.push_back(colour->Value());
        EXPECT_NE(Attr(colour, "name"), "(none)") << colour->Value();
        // PenStyle must be exactly one of four values, -1 among them.
        EXPECT_EQ(styles.count(Attr(colour, "PenStyle")), 1u) << colour->Value();
        EXPECT_NE(Attr(colour, "PenWidth"), "(none)") << colour->Value();
        int r = -1, g = -1, b = -1;
        // ColorValue is written as "RGB(r, g, b)", and sscanf must fill all three numbers.
        EXPECT_EQ(sscanf(Attr(colour, "ColorValue").c_str(), "RGB(%d, %d, %d)", &r, &g, &b), 3) << colour->Value();
    }
    EXPECT_EQ(tags, expected);
    // The colour table looks for Group elements; this layout has none.
    std::vector<TiXmlElement*> all;
    // Walks the whole tree, not just the scheme.
    Walk(document.Root(), &all);
    for (TiXmlElement* element : all) EXPECT_STRNE(element->Value(), "Group");
}

TEST(XmlDocumentsTest, FontDocumentHoldsFonts2002To2037) {
    BuiltInDocument document(IDR_XML_FONT);
    ASSERT_TRUE(document.Parsed());
    // The template's name attribute names the element under which the font group sits.
    EXPECT_EQ(Attr(document.At("FontTemplet"), "name"), "ClassicalFont");
    std::vector<TiXmlElement*> fonts = Children(document.At("ClassicalFont/Group"));
    std::vector<std::string> tags;
    for (TiXmlElement* font : fonts) {
        tags.push_back(font->Value());
        std::string face = Attr(font, "FontName");
        // Each font must use one of three face names and a positive height, and be bold or normal.
        EXPECT_TRUE(face == "宋体" || face == "system" || face == "Arial") << font->Value();
        EXPECT_GT(atoi(Attr(font, "FontHeight").c_str()), 0) << font->Value();
        std::string weight = Attr(font, "FontWeight");
        EXPECT_TRUE(weight == "FONT_BOLD" || weight == "FONT_NORMAL") << font->Value();
    }
    std::vector<std::string> expected;
    // Exactly 36 font elements, ID2002 to ID2037 in order.
    for (int id = 2002; id <= 2037; ++id) expected.push_back("ID" + std::to_string(id));
    EXPECT_EQ(tags, expected);

    TiXmlElement* tipTitle = document.At("ClassicalFont/Group/ID2018");
    EXPECT_EQ(Attr(tipTitle, "name"), "TIP提示标题");
    EXPECT_EQ(Attr(tipTitle, "FontName"), "Arial");
    EXPECT_EQ(Attr(tipTitle, "FontHeight"), "12");
    EXPECT_EQ(Attr(tipTitle, "FontWeight"), "FONT_BOLD");
    TiXmlElement* tipText = document.At("ClassicalFont/Group/ID2019");
    EXPECT_EQ(Attr(tipText, "name"), "TIP提示文本");
    EXPECT_EQ(Attr(tipText, "FontName"), "Arial");
    EXPECT_EQ(Attr(tipText, "FontHeight"), "12");
    EXPECT_EQ(Attr(tipText, "FontWeight"), "FONT_NORMAL");
    TiXmlElement* custom = document.At("ClassicalFont/Group/ID2024");
    EXPECT_EQ(Attr(custom, "OutPre"), "1");
    EXPECT_EQ(Attr(custom, "Pitch"), "0");
    EXPECT_EQ(Attr(custom, "ChartSet"), "134");
}

TEST(XmlDocumentsTest, SystemDocumentHoldsTheSwitchesAndLists) {
    BuiltInDocument document(IDR_XML_SYSTEM);
    ASSERT_TRUE(document.Parsed());
    struct Value {
        const char* path;
        const char* attribute;
        const char* value;
    };
    // Each entry is a path from the root, an attribute and its exact text. An empty expected value
    // means the attribute is present and empty, which "(none)" would not match.
    const Value values[] = {
        {"QvSystem/SupportLevel2", "value", "1"}, {"QvSystem/SupportFutures", "value", "1"},
        {"QvSystem/SupportHK", "value", "0"}, {"QvSystem/SupportWP", "value", "0"},
        {"QvSystem/SupportInfo", "value", "1"}, {"QvGraph/QuoteReport/Highlight", "times", "5"},
        {"QvGraph/QuoteReport/Highlight", "span", "300"}, {"Infomation/InfoProvider", "value", "资讯路径-特色资讯"},
        {"ScrollNews/Status/ShowIndex", "value", "1"}, {"ScrollNews/Status/StatusName", "value", ""},
        {"ScrollNews/Status/RedGreen", "value", "1"}, {"ScrollNews/Status/ShortWizard", "value", "0"},
        {"ScrollNews/Status/ShowThirdIndex", "value", "1"}, {"ScrollNews/Status/ShowFourthIndex", "value", "1"},
        {"ScrollNews/Status/scrollSpeed", "value", "2"}, {"ScrollNews/Status/UpDownRate", "value", "1"},
        {"ScrollNews/Status/Total", "value", "1"}, {"ScrollNews/Status/ShowNewPirce", "value", "1"},
        {"ScrollNews/Status/UpDown", "value", "1"},
        {"ScrollNews/Status/stockUserInfo/FirstList/stock", "code", "1A0001"},
        {"ScrollNews/Status/stockUserInfo/FirstList/stock", "codeType", "4352"},
        {"ScrollNews/Status/stockUserInfo/SecondList/stock", "code", "2A01"},
        {"ScrollNews/Status/stockUserInfo/ThirdList/stock", "code", "399005"},
        {"ScrollNews/Status/stockUserInfo/FourthList/stock", "code", "399006"},
        {"ScrollNews/Status/stockUserInfo/FourthList/stock", "codeType", "4608"},
        {"ScrollNews/ScrollNewsBar/ShowScrollAlone", "value", "2"},
        {"ScrollNews/ScrollNewsBar/ScrollFixed", "value", "1"},
        {"ScrollNews/ScrollNewsBar/ScrollMultiLine", "value", "0"},
        {"ScrollNews/ScrollNewsBar/ScrollSpeed", "value", "50"},
        {"ScrollNews/ScrollNewsBar/HorizonScrollWay", "value", "3"},
        {"ScrollNews/ScrollNewsBar/VerticalScrollWay", "value", "2"},
        {"ScrollNews/ScrollNewsBar/clickWay", "value", "0"}, {"Block/SelfStockMaxCount", "value", "500"},
    };
    for (const Value& value : values)
        EXPECT_EQ(Attr(document.At(value.path), value.attribute), value.value) << value.path << " " << value.attribute;

    // The lead stocks in document order, with their code types in the same positions.
    std::vector<TiXmlElement*> lead = Children(document.At("Miscellany/Lead"), "stock");
    EXPECT_EQ(Attrs(lead, "code"), (std::vector<std::string>{"1A0001", "2A01"}));
    EXPECT_EQ(Attrs(lead, "codeType"), (std::vector<std::string>{"4352", "4608"}));
    ASSERT_NE(document.At("Miscellany/ServerUpdateDate"), nullptr);
    // The element must be there but have no child elements.
    EXPECT_TRUE(Children(document.At("Miscellany/ServerUpdateDate")).empty());
    std::vector<TiXmlElement*> names = Children(document.At("ScrollNews/Status/StockName"), "stock");
    EXPECT_EQ(Attrs(names, "newName"), (std::vector<std::string>{"沪指", "深指"}));

    // Three K-line periods; each attribute is compared as a column across all three.
    std::vector<TiXmlElement*> periods = Children(document.At("Download/KLine"), "period");
    EXPECT_EQ(Attrs(periods, "type"), (std::vector<std::string>{"day", "min1", "min5"}));
    EXPECT_EQ(Attrs(periods, "indexcount"), (std::vector<std::string>{"3000", "3000", "3000"}));
    EXPECT_EQ(Attrs(periods, "indexcapability"), (std::vector<std::string>{"20", "10", "10"}));
    EXPECT_EQ(Attrs(periods, "PageCapability"), (std::vector<std::string>{"500", "1000", "1000"}));

    // The count element is absent while the name element is present.
    EXPECT_EQ(document.At("Block/SelfBlockCount"), nullptr);  // no own-selection blocks by default
    EXPECT_NE(document.At("Block/SelfBlockName"), nullptr);
}

TEST(XmlDocumentsTest, ReportColumnsAndDisplayGroupsAgree) {
    BuiltInDocument columns(IDR_XML_REPORTCOLUMN);
    ASSERT_TRUE(columns.Parsed());
    TiXmlElement* property = columns.At("ColumnProperty");
    ASSERT_NE(property, nullptr);
    std::vector<TiXmlElement*> groups = Children(property);
    std::vector<std::string> tags;
    for (TiXmlElement* group : groups) tags.push_back(group->Value());
    EXPECT_EQ(tags, (std::vector<std::string>{"StockQuote", "StockQuoteEx", "Index", "Bond", "Futures", "Fund",
                                              "EquityData", "FinancialData"}));
    std::vector<std::string> groupNames = Attrs(groups, "name");
    // DefaultGroup must match the name of exactly one group.
    EXPECT_EQ(std::count(groupNames.begin(), groupNames.end(), Attr(property, "DefaultGroup")), 1);

    std::set<std::string> ids;
    int items = 0;
    for (TiXmlElement* group : groups) {
        EXPECT_NE(Attr(group, "name"), "(none)");
        for (TiXmlElement* item : Children(group, "Item")) {
            ++items;
            ids.insert(Attr(item, "id"));
            EXPECT_NE(Attr(item, "name"), "(none)");
            // CellMask is read as hexadecimal, so "38" is 0x38 = 56, and it must not be zero.
            EXPECT_NE(strtol(Attr(item, "CellMask").c_str(), nullptr, 16), 0) << Attr(item, "id");
            EXPECT_GT(atoi(Attr(item, "width").c_str()), 0) << Attr(item, "id");
            if (Attr(item, "id") == "5") {
                EXPECT_EQ(Attr(item, "CellMask"), "38");
            }
            if (Attr(item, "id") == "4") {
                EXPECT_EQ(Attr(item, "width"), "135");
            }
        }
    }
    // 116 Item elements over all groups. The ids go into a set, so duplicates collapse.
    EXPECT_EQ(items, 116);
    // Each of the six ids must be present, which makes the sum of the counts 6.
    EXPECT_EQ(ids.count("4") + ids.count("5") + ids.count("10001") + ids.count("20000") + ids.count("40001") +
                  ids.count("50002"),
              6u);

    BuiltInDocument display(IDR_XML_DISPCOLUMN);
    ASSERT_TRUE(display.Parsed());
    std::vector<TiXmlElement*> sets = Children(display.At("DispColumn"), "ColumnGroup");
    EXPECT_EQ(Attrs(sets, "name"), (std::vector<std::string>{"行情", "扩展", "财务"}));
    EXPECT_EQ(Attr(display.At("DefaultDispColGroup"), "name"), "行情");
    for (TiXmlElement* set : sets) {
        EXPECT_FALSE(Children(set, "Item").empty());
        // Every display item must name a column id defined in the report column document.
        for (TiXmlElement* item : Children(set, "Item"))
            EXPECT_EQ(ids.count(Attr(item, "ColumnID")), 1u) << Attr(item, "ColumnID");
    }
}

TEST(XmlDocumentsTest, ReportTabsHaveSixMarketNodesThenFuturesAndBlockNodes) {
    BuiltInDocument document(IDR_XML_REPORTTAB);
    ASSERT_TRUE(document.Parsed());
    std::vector<TiXmlElement*> nodes = Children(document.Root(), "Node");
    // Nine nodes: six with empty names, then three named ones.
    EXPECT_EQ(Attrs(nodes, "name"),
              (std::vector<std::string>{"", "", "", "", "", "", "期货", "系统板块", "自选板块"}));
    for (size_t n = 0; n < nodes.size(); ++n) {
        std::vector<TiXmlElement*> items = Children(nodes[n], "Item");
        // Nodes 7 and 8 must have no Item children, and nodes 0 to 6 must have at least one.
        bool filledFromBlocks = n >= 7;
        EXPECT_EQ(items.empty(), filledFromBlocks) << n;
        // The attribute name is matched as the document spells it.
        EXPECT_NE(Attr(nodes[n], "defualtItem"), "(none)") << n;
        for (TiXmlElement* item : items) {
            for (const char* name : {"id", "name", "BlockName", "PageType", "PageTagType", "MarketType", "ColGroup"})
                EXPECT_NE(Attr(item, name), "(none)") << name;
            std::stringstream codes(Attr(item, "MarketType"));
            std::string code;
            while (std::getline(codes, code, ',')) {
                char* end = nullptr;
                // Each comma-separated code must be hexadecimal all the way: strtol has to consume
                // every character, and an empty piece fails. "1100" passes, while "11G0" leaves
                // end on 'G'.
                strtol(code.c_str(), &end, 16);
                EXPECT_TRUE(!code.empty() && *end == '\0') << code;
            }
        }
    }
}

TEST(XmlDocumentsTest, ServerDocumentHoldsTheBuiltInSites) {
    BuiltInDocument document(IDR_XML_SERVER);
    ASSERT_TRUE(document.Parsed());
    struct Kind {
        const char* name;
        size_t sites;
    };
    // Each kind element with the exact number of site children it must have.
    const Kind kinds[] = {{"Quote", 1}, {"Level2", 3}, {"Center", 1}, {"Futures", 1}, {"Info", 1}, {"Trade", 1}};
    for (const Kind& kind : kinds) {
        TiXmlElement* element = document.At(kind.name);
        ASSERT_NE(element, nullptr) << kind.name;
        std::vector<TiXmlElement*> sites = Children(element, "site");
        EXPECT_EQ(sites.size(), kind.sites) << kind.name;
        for (TiXmlElement* site : sites) {
            EXPECT_NE(Attr(site, "name"), "(none)");
            EXPECT_NE(Attr(site, "IP"), "(none)");
            EXPECT_GT(atoi(Attr(site, "port").c_str()), 0);
        }
    }
    // Every kind element but Trade names one of its own sites as the default, and so does each cell.
    for (TiXmlElement* element : Children(document.Root())) {
        std::string tag = element->Value();
        // These elements hold no sites and no default, so they are skipped.
        if (tag == "Switch" || tag == "AutoChooseBest" || tag == "Account") continue;
        std::vector<TiXmlElement*> cells = Children(element, "Cell");
        if (tag == "Trade") {
            EXPECT_EQ(Attr(element, "default"), "(none)");
            EXPECT_EQ(Attrs(cells, "id"), (std::vector<std::string>{"1", "2"}));
        } else {
            // For every other kind, the element itself holds the sites and the default.
            cells = {element};
        }
        for (TiXmlElement* holder : cells) {
            std::vector<std::string> names = Attrs(Children(holder, "site"), "name");
            // The default attribute must equal the name of exactly one of its sites.
            EXPECT_EQ(std::count(names.begin(), names.end(), Attr(holder, "default")), 1) << tag;
            if (holder != element) {
                // Each Trade cell must hold exactly one site.
                EXPECT_EQ(names.size(), 1u);
            }
        }
    }
    EXPECT_EQ(Attr(document.At("Quote/HeartBeat"), "value"), "30000");
    EXPECT_EQ(Attr(document.At("Quote/ConnectTimeOut"), "value"), "5000");
    EXPECT_EQ(Attr(document.At("Trade/HeartBeat"), "value"), "60000");
    const std::pair<const char*, const char*> switches[] = {{"Quote", "1"}, {"Trade", "1"}, {"Level2", "1"},
                                                            {"Center", "1"}, {"Info", "1"}, {"Futures", "1"},
                                                            {"HK", "0"}, {"WP", "0"}, {"Commodities", "0"}};
    // Each switch element is under Switch, and its value must be the expected "1" or "0".
    for (const auto& entry : switches)
        EXPECT_EQ(Attr(document.At(std::string("Switch/") + entry.first), "value"), entry.second) << entry.first;
    EXPECT_EQ(Attr(document.At("AutoChooseBest"), "auto"), "0");
    EXPECT_EQ(Attr(document.At("Account/SaveAccount"), "value"), "0");
    EXPECT_EQ(Attr(document.At("Account/HideAccount"), "value"), "0");
}

// "a=b" pairs, where "a1-a2=b1-b2" stands for the keys a1..a2 with the commands b1..b2.
std::vector<std::pair<std::string, std::string>> ExpandShortcuts(const std::string& list) {
    // Splits the list at commas, drops leading spaces and splits each entry at the first '='.
    // "8101-8105=170-174" becomes (8101,170) through (8105,174); only the first command number is
    // read. Keys without '-' keep their text as written, so "00" and "01" keep their leading
    // zeros.
    std::vector<std::pair<std::string, std::string>> pairs;
    std::stringstream entries(list);
    std::string entry;
    while (std::getline(entries, entry, ',')) {
        entry.erase(0, entry.find_first_not_of(' '));
        std::string key = entry.substr(0, entry.find('='));
        std::string command = entry.substr(entry.find('=') + 1);
        if (key.find('-') == std::string::npos) {
            pairs.emplace_back(key, command);
            continue;
        }
        // atoi stops at the '-', so "8101-8105" gives 8101 here, and the text after the '-' gives
        // 8105.
        int firstKey = atoi(key.c_str()), lastKey = atoi(key.substr(key.find('-') + 1).c_str());
        int firstCommand = atoi(command.c_str());
        // Expanded keys are rebuilt with to_string, so a range key written with leading zeros
        // would lose them.
        for (int k = firstKey; k <= lastKey; ++k)
            pairs.emplace_back(std::to_string(k), std::to_string(firstCommand + k - firstKey));
    }
    return pairs;
}

TEST(XmlDocumentsTest, KeyboardDocumentHoldsTheShortcutsInOrder) {
    BuiltInDocument document(IDR_XML_KEYBOARD);
    ASSERT_TRUE(document.Parsed());
    std::vector<TiXmlElement*> types = Children(document.At("KeyboardOrderType"), "OrderType");
    // Five order types: the first four by name and empty, the fifth holding the market list.
    ASSERT_EQ(types.size(), 5u);
    std::vector<std::string> names = Attrs(types, "id");
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"股票风格", "期货风格", "港股风格", "外汇风格"}));
    for (int n = 0; n < 4; ++n) EXPECT_TRUE(Children(types[n]).empty()) << n;
    std::vector<std::string> markets = Attrs(Children(types[4], "Item"), "MarketType");
    // 90 market codes, all distinct and each four characters long.
    EXPECT_EQ(markets.size(), 90u);
    EXPECT_EQ(std::set<std::string>(markets.begin(), markets.end()).size(), 90u);
    for (const std::string& market : markets) EXPECT_EQ(market.size(), 4u) << market;

    // Keys 1 to 9 appear twice with different commands, so the list keeps duplicates and order,
    // and the vector comparison checks both.
    std::vector<std::pair<std::string, std::string>> expected = ExpandShortcuts(
        "1=200, 2=201, 3=202, 4=203, 5=204, 6=205, 7=206, 8=207, 9=208, 21=101, 23=102, 00=103, 666=111, "
        "999=112, 1=113, 2=114, 3=115, 4=116, 5=117, 6=118, 7=119, 8=120, 9=121, 30=131, 31=132, 60=133, "
        "61=135, 62=136, 63=137, 64=138, 65=139, 66=140, 67=141, 68=142, 69=143, 80=271, 81=144, 82=145, "
        "83=146, 84=147, 85=148, 86=149, 87=272, 88=273, 89=150, 8001=151, 8002=152, 8003=153, 8004=154, "
        "8005=155, 8010=156, 8015=157, 8101-8105=170-174, 8110=175, 8115=176, 8201-8205=177-181, 8210=182, "
        "8215=183, 8301-8305=184-188, 8310=189, 8315=190, 8401-8405=191-195, 8410=196, 8415=197, "
        "8501-8505=250-254, 8510=255, 8515=256, 8601-8605=257-261, 8610=262, 8615=263, 8901-8905=264-268, "
        "8910=269, 8915=270, 01=160, 02=161, 03=162, 04=163, 05=164, 06=165, 07=166, 08=167, 10=169");
    // The expanded list must have 110 pairs, the same count the document must hold.
    ASSERT_EQ(expected.size(), 110u);
    std::vector<TiXmlElement*> shortcuts = Children(document.At("KeyboardCutShort"), "Item");
    std::vector<std::pair<std::string, std::string>> actual;
    for (TiXmlElement* shortcut : shortcuts) {
        // Reads the key and command of each Item in document order.
        actual.emplace_back(Attr(shortcut, "Key"), Attr(shortcut, "CmdID"));
        EXPECT_NE(Attr(shortcut, "KeyName"), "(none)");
    }
    EXPECT_EQ(actual, expected);
    // Asserted again after the comparison, so that shortcuts[0] below is there even when the
    // comparison failed.
    ASSERT_EQ(shortcuts.size(), 110u);
    EXPECT_EQ(Attr(shortcuts[0], "KeyName"), "1分钟线");
    for (TiXmlElement* shortcut : shortcuts) {
        if (Attr(shortcut, "Key") == "61") {
            EXPECT_EQ(Attr(shortcut, "KeyName"), "上Ａ涨幅");
        }
        if (Attr(shortcut, "Key") == "01") {
            EXPECT_EQ(Attr(shortcut, "KeyName"), "热键F1 成交明细");
        }
    }
}

TEST(XmlDocumentsTest, DockDocumentListsTheCatalogueOnly) {
    BuiltInDocument document(IDR_XML_DOCK);
    ASSERT_TRUE(document.Parsed());
    // The document holds only the catalogue of dockable windows, with no group layout elements.
    std::vector<TiXmlElement*> quote = Children(document.At("AllDock/Quote"), "DockWnd");
    EXPECT_EQ(Attrs(quote, "name"), (std::vector<std::string>{"行情报价", "K线分析", "分时分析"}));
    EXPECT_EQ(Attrs(quote, "panelName"),
              (std::vector<std::string>{"dock_quote_report", "dock_quote_tech_analysis", "dock_quote_fenshi"}));
    std::vector<TiXmlElement*> trade = Children(document.At("AllDock/Trade"), "DockWnd");
    EXPECT_EQ(Attrs(trade, "name"), (std::vector<std::string>{"持仓"}));
    EXPECT_EQ(Attrs(trade, "panelName"), (std::vector<std::string>{"dock_trade_query_stock_hold"}));
    EXPECT_EQ(document.At("DockGroup"), nullptr);
    EXPECT_EQ(document.At("DefaultGroup"), nullptr);
}

TEST(XmlDocumentsTest, TechKLineDocumentHoldsIndicatorsTemplatesAndCostData) {
    BuiltInDocument document(IDR_XML_TECHKLINE);
    ASSERT_TRUE(document.Parsed());
    EXPECT_EQ(Attr(document.At("TechKLineTabSet"), "DefaultGroup"), "指标");
    EXPECT_EQ(Attr(document.At("Index"), "count"), "2");
    // All child elements of Index whatever their tag, which must agree with its count attribute.
    std::vector<TiXmlElement*> indexGroups = Children(document.At("Index"));
    ASSERT_EQ(indexGroups.size(), 2u);
    EXPECT_STREQ(indexGroups[0]->Value(), "Tech_Index");
    EXPECT_EQ(Attr(indexGroups[0], "name"), "指标");
    EXPECT_EQ(Attr(indexGroups[0], "value"), "0");
    std::vector<TiXmlElement*> indicators = Children(indexGroups[0], "Item");
    ASSERT_EQ(indicators.size(), 22u);
    for (size_t n = 0; n < indicators.size(); ++n) {
        // Indicator ids run on from 20001 to 20022.
        EXPECT_EQ(Attr(indicators[n], "id"), std::to_string(20001 + n));
        for (const char* name : {"name", "index_name", "index_type", "line_type"})
            EXPECT_NE(Attr(indicators[n], name), "(none)") << name;
    }
    EXPECT_EQ(Attr(indicators[0], "index_name"), "MACD");
    EXPECT_STREQ(indexGroups[1]->Value(), "More_Tech");
    EXPECT_EQ(Attr(indexGroups[1], "name"), "更多指标");
    EXPECT_EQ(Attr(indexGroups[1], "value"), "1");
    EXPECT_EQ(Children(indexGroups[1], "Item").size(), 2u);

    EXPECT_EQ(Attr(document.At("Templete"), "count"), "1");
    TiXmlElement* templates = document.At("Templete/Tech_Templete");
    EXPECT_EQ(Attr(templates, "name"), "模板");
    EXPECT_EQ(Attr(templates, "value"), "0");
    std::vector<TiXmlElement*> items = Children(templates, "Item");
    ASSERT_EQ(items.size(), 6u);
    // Template item ids run from 20011 to 20016.
    for (size_t n = 0; n < items.size(); ++n) EXPECT_EQ(Attr(items[n], "id"), std::to_string(20011 + n));
    EXPECT_EQ(Attr(items[0], "name"), "缺省");
    EXPECT_EQ(Attr(items[0], "Default_Index"), "VOL,1:MACD,1");
    EXPECT_EQ(Attr(items[0], "raito"), "0.6");

    std::vector<std::string> days = {"10", "20", "30", "40", "50", "60", "70", "80", "90"};
    // Both cost data lists hold the days 10 to 90 in steps of 10.
    EXPECT_EQ(Attrs(Children(document.At("CostData/HuoYanShanData"), "Day"), "value"), days);
    EXPECT_EQ(Attrs(Children(document.At("CostData/HuoYueDuData"), "Day"), "value"), days);
    EXPECT_EQ(Attrs(Children(document.At("CostData/SetData"), "Param"), "value"),
              (std::vector<std::string>{"1", "1.0", "10.0"}));
    EXPECT_EQ(Attr(document.At("MultiDayLine"), "type"), "1");
    std::vector<TiXmlElement*> params = Children(document.At("MultiDayLine"), "Param");
    EXPECT_EQ(Attrs(params, "type"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Attrs(params, "value"), (std::vector<std::string>{"10", "2"}));
    EXPECT_EQ(Attrs(params, "max_value"), (std::vector<std::string>{"1000", "0"}));
    ASSERT_NE(document.At("GraphData"), nullptr);
    // GraphData must be there but empty.
    EXPECT_TRUE(Children(document.At("GraphData")).empty());

    EXPECT_EQ(Attrs(Children(document.At("MemoData/CommentList"), "Comment"), "name"),
              (std::vector<std::string>{"机构买入", "机构卖出", "券商推荐", "严重关注", "值得关注"}));
    // There are no memo items by default.
    EXPECT_TRUE(Children(document.At("MemoData/Memo"), "MemoItem").empty());
}

// Menu items in the order the menu bar numbers them: an item before its own children.
void CollectItems(TiXmlElement* parent, std::vector<TiXmlElement*>* out) {
    // Pushes each item before going into it, which gives pre-order: the item, its whole subtree,
    // then its next sibling.
    for (TiXmlElement* item : Children(parent, "Item")) {
        out->push_back(item);
        CollectItems(item, out);
    }
}

TEST(XmlDocumentsTest, MenuBarDocumentHoldsSevenMenusAndFourButtons) {
    BuiltInDocument document(IDR_XML_MENUBAR);
    ASSERT_TRUE(document.Parsed());
    std::vector<TiXmlElement*> menus = Children(document.At("MainMenu"), "Menu");
    EXPECT_EQ(Attrs(menus, "caption"), (std::vector<std::string>{"系统(&F)", "公式(&C)", "技术(&T)", "资讯(&I)",
                                                                   "工具(&S)", "窗口(&W)", "帮助(&H)"}));
    std::vector<TiXmlElement*> items;
    for (TiXmlElement* menu : menus) CollectItems(menu, &items);
    // At least six items are needed before the first six captions in pre-order are read.
    ASSERT_GE(items.size(), 6u);
    std::vector<std::string> firstSix = Attrs(std::vector<TiXmlElement*>(items.begin(), items.begin() + 6), "caption");
    EXPECT_EQ(firstSix, (std::vector<std::string>{"打印", "打印设置", "打印预览", "打印当前", "退出系统", "公式管理"}));
    bool printPreview = false, formulaManager = false;
    for (TiXmlElement* item : items) {
        // An item that opens a submenu has element children only (the menu counts child nodes).
        for (TiXmlNode* child = item->FirstChild(); child; child = child->NextSibling())
            EXPECT_NE(child->ToElement(), nullptr) << Attr(item, "caption");
        EXPECT_NE(Attr(item, "action"), "(none)");
        // Every item needs an action, and the two named actions must each appear somewhere in the
        // menus.
        printPreview |= Attr(item, "action") == "DiagramHolder.PrintPreview";
        formulaManager |= Attr(item, "action") == "FormulaMan.FormulaManager";
    }
    EXPECT_TRUE(printPreview);
    EXPECT_TRUE(formulaManager);

    std::vector<TiXmlElement*> buttons = Children(document.At("MenuButtons"), "Item");
    // Four buttons with ids 5 to 8 in order.
    EXPECT_EQ(Attrs(buttons, "id"), (std::vector<std::string>{"5", "6", "7", "8"}));
    EXPECT_EQ(Attrs(buttons, "caption"), (std::vector<std::string>{"行情", "交易", "资讯", "智能交易"}));
    EXPECT_EQ(Attr(buttons[0], "img"), "top_btn_red_normal.png");
    // Each button names images for its normal, hover and pressed states.
    for (TiXmlElement* button : buttons)
        for (const char* name : {"img", "imgOver", "imgDown"}) EXPECT_NE(Attr(button, name), "(none)");
    EXPECT_NE(document.At("ToolBar"), nullptr);
    EXPECT_NE(document.At("Logo"), nullptr);
}

}  // namespace
