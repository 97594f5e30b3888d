#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/xml_read.h"
#include "testsupport/DeepXml.h"
#include "testsupport/ScratchFolder.h"
#include "xml_depth.h"

using testsupport::ScratchFolder;

namespace {

const TiXmlEncoding kEncodings[] = {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_LEGACY, TIXML_ENCODING_UTF8};

std::string Nested(int levels, const std::string& open = "<a>", const std::string& close = "</a>") {
    std::string text;
    for (int level = 0; level < levels; ++level) text += open;
    for (int level = 0; level < levels; ++level) text += close;
    return text;
}

// The text as the walk and the parser are handed it.
std::string Padded(std::string text) {
    text.append(files::kXmlTextPadding, '\0');
    return text;
}

int WalkDepth(const std::string& text, TiXmlEncoding encoding, int limit = 100000) {
    return files::XmlNestingDepth(Padded(text).c_str(), encoding, limit);
}

// How deeply the elements the parser built nest (those it entered before an error included: the
// parser links every node it entered).
int TreeDepth(const TiXmlNode& top) {
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&top, 0}};
    while (!pending.empty()) {
        const std::pair<const TiXmlNode*, int> at = pending.back();
        pending.pop_back();
        for (const TiXmlNode* child = at.first->FirstChild(); child; child = child->NextSibling()) {
            if (!child->ToElement()) continue;
            deepest = std::max(deepest, at.second + 1);
            pending.push_back({child, at.second + 1});
        }
    }
    return deepest;
}

struct ParsedDepth {
    int depth;
    bool error;
};

ParsedDepth ParserDepth(const std::string& text, TiXmlEncoding encoding) {
    TiXmlDocument document;
    const std::string padded = Padded(text);
    document.Parse(padded.c_str(), nullptr, encoding);
    return {TreeDepth(document), document.Error()};
}

// Where a counter of '<' and '>' goes wrong, the walk follows the parser.
TEST(XmlNestingTest, CountsWhatTheParserNestsWhateverHidesATag) {
    struct Case {
        const char* name;
        std::string text;
        int depth;
    };
    const Case cases[] = {
        {"plain", "<a><b><c/></b><b/></a>", 3},
        {"declaration and comments", "<?xml version=\"1.0\" encoding=\"GB2312\"?><!-- <a><a> --><a><!--<b>--></a>", 1},
        {"quoted values", "<a x=\"<b><b>\" y='/>'><b z=\"</b>\"/></a>", 2},
        {"cdata", "<a><![CDATA[<b><b></a>]]><b/></a>", 2},
        {"unknown and doctype", "<!DOCTYPE a><a><!b <c>><d/></a>", 2},
        // A document type with an inner subset ends at its first '>': the text after it ends the document.
        {"inner subset", "<!DOCTYPE a [<!ENTITY e 'x'>]><a><b/></a>", 0},
        // A processing instruction ends at its first '>' for the parser: what follows is content.
        {"instruction ends at its first '>'", "<a><?pi x > <b><b/></b></a>", 3},
        {"instruction text", "<a><?pi <b> ?></a>", 1},
        // The parser takes "&#x" up to the next ';' as one character: tags inside it are not tags,
        // closing ones included.
        {"entity hides a closing tag", "<a>&#x</a>x1;<a>&#x</a>x1;<a>&#x</a>x1;</a></a></a>", 3},
        {"entity hides a closing quote", "<a x=\"&#x\"x1;\"><b/></a>", 2},
        // A UTF-8 lead byte takes the bytes after it along, '<' and quotes too.
        {"utf-8 lead byte hides a closing tag", "<?xml version=\"1.0\"?><a>\xE4</a><a>\xE4</a><b/></a></a>", 3},
        {"gbk text after a legacy declaration",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?><a>\xE4</a><a><b/></a>", 2},
        {"unquoted value ends the tag", "<a x=1><b x=2/></a>", 2},
        {"text at the top ends the document", "<a/>text<b><b><b/></b></b>", 1},
        {"mismatched end stops the parser", "<a><b></a><c><c><c/></c></c>", 2},
        {"cut short", "<a><b><c", 3},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.depth, WalkDepth(c.text, TIXML_ENCODING_UNKNOWN));
        EXPECT_EQ(c.depth, ParserDepth(c.text, TIXML_ENCODING_UNKNOWN).depth);
    }
}

// Pieces that change how the parser reads what follows them, put together at random.
std::string RandomText(std::mt19937& random) {
    static const char* const pieces[] = {
        "<a>", "</a>", "<b x='1'>", "</b>", "<a/>", "<b />", "<_c>", "</_c>", "<a", "<b", ">", "/>", "</", "<",
        " ", "\n", "\r", "\t", "x", "=", "'", "\"", "&", "&#x", "&#", "x1;", "1;", ";", "&amp;", "&lt;", "\xE4",
        "\xC3", "\xF0", "\xEF\xBB\xBF", "\xEF", "\xBF", "\xD6\xD0", "<!--", "-->", "<![CDATA[", "]]>", "<?pi ",
        "?>", "<?xml version='1.0'?>", "<?xml version=\"1.0\" encoding=\"GB2312\"?>", "<?xml encoding='utf-8'?>",
        "<?XML encoding=&#85;TF-8 ?>", "<!DOCTYPE a [", "]>", "x=\"<a>\"", "y='</a>'", "z=v", "<1>", "< a>",
        "</a >", "</ab>", "a", "b", "<a><a><a>", "</a></a></a>",
    };
    std::string text;
    const int count = std::uniform_int_distribution<int>(1, 40)(random);
    for (int at = 0; at < count; ++at)
        text += pieces[std::uniform_int_distribution<size_t>(0, sizeof pieces / sizeof pieces[0] - 1)(random)];
    return text;
}

// Thousands of texts: the walk never counts less than the parser nests, and where the parser
// reads the text through, exactly as much.
TEST(XmlNestingTest, AgreesWithTheParserOnRandomTexts) {
    std::mt19937 random(20261216);
    for (const bool condensed : {true, false}) {
        TiXmlBase::SetCondenseWhiteSpace(condensed);
        for (int round = 0; round < 6000; ++round) {
            const std::string text = RandomText(random);
            for (const TiXmlEncoding encoding : kEncodings) {
                const ParsedDepth parsed = ParserDepth(text, encoding);
                const int walked = WalkDepth(text, encoding);
                ASSERT_GE(walked, parsed.depth) << "round " << round << " encoding " << encoding << ": " << text;
                if (!parsed.error) {
                    ASSERT_EQ(walked, parsed.depth) << "round " << round << " encoding " << encoding << ": " << text;
                }
            }
        }
    }
    TiXmlBase::SetCondenseWhiteSpace(true);
}

// A document of ours changed by one to four bytes: the reader neither faults nor reports a depth
// its bytes cannot hold, and agrees with the parser.
TEST(XmlNestingTest, ReadsThroughChangedCopiesOfARealDocument) {
    const std::string real =
        "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<update sysversion=\"3.2.1\" autorun=\"Tavlen.exe\">\n"
        "  <!-- 文件列表 -->\n  <file name=\"Tavlen.exe\" path=\"\" checksum=\"0A1B2C3D\" size=\"1024\" />\n"
        "  <file name=\"主站.xml\" path=\"config/\" checksum=\"force\"><note>&lt;新&gt;</note></file>\n"
        "  <text><![CDATA[<b>]]></text>\n</update>\n";
    std::mt19937 random(1216);
    const char replacements[] = {'<', '>', '/', '"', '\'', '&', '#', 'x', ';', '!', '-', '?', '\0', '\xE4', ' '};
    for (int round = 0; round < 5000; ++round) {
        std::string text = real;
        const int changes = std::uniform_int_distribution<int>(1, 4)(random);
        for (int change = 0; change < changes; ++change) {
            const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
            const int kind = std::uniform_int_distribution<int>(0, 2)(random);
            const char byte = kind == 0 ? replacements[random() % sizeof replacements] : static_cast<char>(random());
            if (kind == 2) text.insert(at, 1, byte);
            else text[at] = byte;
        }
        const std::string cString(text.c_str());
        const int walked = WalkDepth(cString, TIXML_ENCODING_UNKNOWN);
        ASSERT_LE(walked, static_cast<int>(std::count(cString.begin(), cString.end(), '<'))) << round;
        ASSERT_GE(walked, ParserDepth(cString, TIXML_ENCODING_UNKNOWN).depth) << round;
        TiXmlDocument document;
        files::ParseXml(document, text.c_str());
    }
}

TEST(XmlReadTest, RefusesTextsNestedPastTheLimitOnEveryThread) {
    for (const testsupport::Nesting& c : testsupport::NestingCases()) {
        SCOPED_TRACE(c.levels);
        const std::string text = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n" + Nested(c.levels);
        testsupport::OnWorkerThenHere([&] {
            TiXmlDocument document;
            EXPECT_EQ(c.loads, files::ParseXml(document, text.c_str()));
            EXPECT_EQ(c.loads, document.RootElement() != nullptr);
            if (!c.loads) {
                EXPECT_EQ(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, document.ErrorId());
            }
        });
    }
}

// Nesting hidden from a counter of tags is refused all the same.
TEST(XmlReadTest, RefusesNestingHiddenBehindEntitiesAndMultiByteCharacters) {
    const int past = files::kXmlDepthLimit + 1;
    const std::string behindEntities = Nested(past, "<a>&#x</a>x1;", "</a>");
    const std::string behindLeadBytes = "<?xml version=\"1.0\"?>" + Nested(past, "<a>\xE4</a>", "</a>");
    for (const std::string& text : {behindEntities, behindLeadBytes}) {
        TiXmlDocument document;
        EXPECT_FALSE(files::ParseXml(document, text.c_str()));
        EXPECT_EQ(nullptr, document.RootElement());
    }
    // Tags inside values, comments and sections do not count.
    std::string wide = "<a x=\"" + Nested(past) + "\"><!--" + Nested(past) + "--><![CDATA[" + Nested(past) + "]]></a>";
    TiXmlDocument document;
    EXPECT_TRUE(files::ParseXml(document, wide.c_str())) << document.ErrorDesc();
}

// The file reader hands the parser what TiXmlDocument::LoadFile would: line ends made '\n', the
// text cut at a 0 byte.
TEST(XmlReadTest, LoadsAFileAsTheParserWouldAndRefusesOneNestedTooDeeply) {
    ScratchFolder folder("深层");
    const std::string content = std::string("<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<a t=\"1\r\n2\r3\">中\r\n文<b/></a>\r\n") +
                                '\0' + "<c/>";
    const std::string path = folder.WriteFile("列表.xml", content);
    TiXmlDocument ours;
    ASSERT_TRUE(files::LoadXmlFile(ours, path.c_str())) << ours.ErrorDesc();
    TiXmlDocument theirs;
    ASSERT_TRUE(theirs.LoadFile(path.c_str()));
    TiXmlPrinter ourText, theirText;
    ours.Accept(&ourText);
    theirs.Accept(&theirText);
    EXPECT_EQ(theirText.Str(), ourText.Str());
    EXPECT_EQ(path, ours.Value());

    const std::string deep = folder.WriteFile("deep.xml", Nested(1000000));
    const std::string empty = folder.WriteFile("empty.xml", "");
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        {deep, TiXmlBase::TIXML_ERROR_PARSING_ELEMENT},
        {empty, TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY},
        {folder.Path() + "missing.xml", TiXmlBase::TIXML_ERROR_OPENING_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testsupport::OnWorkerThenHere([&] {
            TiXmlDocument document;
            document.Parse("<old/>");
            EXPECT_FALSE(files::LoadXmlFile(document, c.path.c_str()));
            EXPECT_EQ(c.error, document.ErrorId());
            EXPECT_EQ(nullptr, document.RootElement());
        });
    }
}

}  // namespace
