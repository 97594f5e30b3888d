#include <gtest/gtest.h>
#include <tinyxml.h>
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/file_load.h"
#include "files/xml_read.h"
#include "testsupport/Files.h"
#include "testsupport/HeldFile.h"
#include "testsupport/OutsizedXml.h"
#include "testsupport/ScratchFolder.h"
#include "xml_extent.h"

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

files::XmlExtent Walk(const std::string& text, TiXmlEncoding encoding) {
    return files::MeasureXml(Padded(text).c_str(), encoding, {100000, 100000});
}

int Attributes(const TiXmlElement& element) {
    int count = 0;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) ++count;
    return count;
}

// How deeply the elements the parser built nest and how many attributes the widest has (those it
// entered before an error included: the parser links every node it entered, with the attributes
// it read).
files::XmlExtent TreeExtent(const TiXmlNode& top) {
    files::XmlExtent extent = {0, 0};
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&top, 0}};
    while (!pending.empty()) {
        const std::pair<const TiXmlNode*, int> at = pending.back();
        pending.pop_back();
        for (const TiXmlNode* child = at.first->FirstChild(); child; child = child->NextSibling()) {
            if (!child->ToElement()) continue;
            extent.depth = std::max(extent.depth, at.second + 1);
            extent.attributes = std::max(extent.attributes, Attributes(*child->ToElement()));
            pending.push_back({child, at.second + 1});
        }
    }
    return extent;
}

struct Parsed {
    files::XmlExtent extent;
    bool error;
};

Parsed Parse(const std::string& text, TiXmlEncoding encoding) {
    TiXmlDocument document;
    const std::string padded = Padded(text);
    document.Parse(padded.c_str(), nullptr, encoding);
    return {TreeExtent(document), document.Error()};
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
        EXPECT_EQ(c.depth, Walk(c.text, TIXML_ENCODING_UNKNOWN).depth);
        EXPECT_EQ(c.depth, Parse(c.text, TIXML_ENCODING_UNKNOWN).extent.depth);
    }
}

// Where a counter of names before '=' goes wrong, the walk counts the attributes the parser reads.
TEST(XmlExtentTest, CountsTheAttributesTheParserReadsWhateverHidesOne) {
    struct Case {
        const char* name;
        std::string text;
        int walked;
        int parsed;
    };
    const Case cases[] = {
        {"plain", "<a x=\"1\" y='2'><b z=\"3\"/></a>", 2, 2},
        {"widest of several elements", "<a x='1'><b x='1' y='2' z='3'/><c x='1' y='2'/></a>", 3, 3},
        {"unquoted values", "<a x=1 y=2 z=3/>", 3, 3},
        {"white space around '='", "<a x = '1'\n\ty\t=\t\"2\" />", 2, 2},
        {"names in values", "<a x=\"y='1' z='2'\" v='w=\"3\"'/>", 2, 2},
        {"names in comments, sections and text", "<a x='1'><!-- y='1' z='2' --><![CDATA[ y='1' ]]>y='1' z='2'</a>", 1,
         1},
        {"names in unknown tags and instructions", "<!DOCTYPE a x='1' y='2'><a><!x y='1' z='2'><?pi y='1' z='2'?></a>",
         0, 0},
        {"a declaration's attributes", "<?xml version='1.0' encoding='GB2312' standalone='yes'?><a x='1'/>", 1, 1},
        // The parser takes "&#x" up to the next ';' as one character, quotes and names included.
        {"entity hides names", "<a x=\"&#x\" y='1' z='2' x1;\"/>", 1, 1},
        // A UTF-8 lead byte takes the bytes after it along, a closing quote too.
        {"utf-8 lead byte hides a quote", "<?xml version=\"1.0\"?><a x=\"\xE4\" y=\" z='2'/>", 2, 2},
        {"cut short inside a value", "<a x='1' y='2", 1, 1},
        {"cut short after a value", "<a x='1' y='2'", 1, 1},
        {"attributes on an end tag", "<a x='1'></a y='2' z='3'>", 1, 1},
        // The parser stops at the second attribute of one name; the walk reads on, not knowing
        // names, and never counts less.
        {"a name twice", "<a x='1' y='2' x='3' z='4'/>", 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.walked, Walk(c.text, TIXML_ENCODING_UNKNOWN).attributes);
        EXPECT_EQ(c.parsed, Parse(c.text, TIXML_ENCODING_UNKNOWN).extent.attributes);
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
        "</a >", "</ab>", "a", "b", "<a><a><a>", "</a></a></a>", " c='2'", " d=\"3\"", " e=4", " x='1'",
        "<a x='1' y=\"2\" z=3>", "<b c=1 d='2'/>",
    };
    std::string text;
    const int count = std::uniform_int_distribution<int>(1, 40)(random);
    for (int at = 0; at < count; ++at)
        text += pieces[std::uniform_int_distribution<size_t>(0, sizeof pieces / sizeof pieces[0] - 1)(random)];
    return text;
}

// Thousands of texts: the walk never counts less than the parser nests or reads attributes on one
// element, and where the parser reads the text through, exactly as much.
TEST(XmlExtentTest, AgreesWithTheParserOnRandomTexts) {
    std::mt19937 random(20261216);
    for (const bool condensed : {true, false}) {
        TiXmlBase::SetCondenseWhiteSpace(condensed);
        for (int round = 0; round < 6000; ++round) {
            const std::string text = RandomText(random);
            for (const TiXmlEncoding encoding : kEncodings) {
                const Parsed parsed = Parse(text, encoding);
                const files::XmlExtent walked = Walk(text, encoding);
                SCOPED_TRACE("round " + std::to_string(round) + " encoding " + std::to_string(encoding) + ": " + text);
                ASSERT_GE(walked.depth, parsed.extent.depth);
                ASSERT_GE(walked.attributes, parsed.extent.attributes);
                if (!parsed.error) {
                    ASSERT_EQ(walked.depth, parsed.extent.depth);
                    ASSERT_EQ(walked.attributes, parsed.extent.attributes);
                }
            }
        }
    }
    TiXmlBase::SetCondenseWhiteSpace(true);
}

// A document of ours changed by one to four bytes: the reader neither faults nor reports a depth
// or a count of attributes its bytes cannot hold, and agrees with the parser.
TEST(XmlExtentTest, ReadsThroughChangedCopiesOfARealDocument) {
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
        const files::XmlExtent walked = Walk(cString, TIXML_ENCODING_UNKNOWN);
        const files::XmlExtent parsed = Parse(cString, TIXML_ENCODING_UNKNOWN).extent;
        ASSERT_LE(walked.depth, static_cast<int>(std::count(cString.begin(), cString.end(), '<'))) << round;
        ASSERT_LE(walked.attributes, static_cast<int>(std::count(cString.begin(), cString.end(), '='))) << round;
        ASSERT_GE(walked.depth, parsed.depth) << round;
        ASSERT_GE(walked.attributes, parsed.attributes) << round;
        TiXmlDocument document;
        files::ParseXml(document, text.c_str());
    }
}

TEST(XmlReadTest, RefusesTextsPastTheLimitsOnEveryThread) {
    for (const testsupport::Outsized& c : testsupport::OutsizedCases()) {
        SCOPED_TRACE(c.What());
        const std::string text =
            testsupport::OutsizedXml("<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<a x=\"1\">{deep}</a>", 1, c);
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

// Attributes that a counter of quoted values would miss count against the limit; names in values,
// comments, sections and unknown tags do not.
TEST(XmlReadTest, RefusesAttributesPastTheLimitAsTheParserReadsThem) {
    std::string unquoted = "<a", names;
    for (int at = 0; at <= files::kXmlAttributeLimit; ++at) {
        unquoted += " a" + std::to_string(at) + "=1";
        names += " a" + std::to_string(at) + "='1'";
    }
    unquoted += "/>";
    TiXmlDocument refused;
    EXPECT_FALSE(files::ParseXml(refused, unquoted.c_str()));
    EXPECT_EQ(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, refused.ErrorId());
    EXPECT_EQ(nullptr, refused.RootElement());
    const std::string hidden = "<a x=\"" + names + "\" y=\"&#x" + names + "\" x1;\"><!--<b" + names + "/>-->" +
                               "<![CDATA[<b" + names + "/>]]><!b" + names + "><?b" + names + "?></a>";
    TiXmlDocument loaded;
    EXPECT_TRUE(files::ParseXml(loaded, hidden.c_str())) << loaded.ErrorDesc();
}

// The file reader hands the parser what TiXmlDocument::LoadFile would: line ends made '\n', the
// text cut at a 0 byte.
TEST(XmlReadTest, LoadsAFileAsTheParserWouldAndRefusesOneTooDeepOrTooWide) {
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
    const std::string wide = folder.WriteFile("wide.xml", testsupport::WideElement(300000));
    const std::string empty = folder.WriteFile("empty.xml", "");
    struct Case {
        std::string path;
        int error;
        files::FileLoad outcome;
    };
    const Case cases[] = {
        {deep, TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, files::FileLoad::Damaged},
        {wide, TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, files::FileLoad::Damaged},
        {empty, TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, files::FileLoad::Damaged},
        {folder.Path() + "missing.xml", TiXmlBase::TIXML_ERROR_OPENING_FILE, files::FileLoad::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testsupport::OnWorkerThenHere([&] {
            TiXmlDocument document;
            document.Parse("<old/>");
            EXPECT_FALSE(files::LoadXmlFile(document, c.path.c_str()));
            EXPECT_EQ(c.error, document.ErrorId());
            EXPECT_EQ(nullptr, document.RootElement());
            document.Parse("<old/>");
            EXPECT_EQ(c.outcome, files::LoadXmlDocument(document, c.path.c_str()));
            EXPECT_EQ(c.error, document.ErrorId());
            EXPECT_EQ(nullptr, document.RootElement());
        });
    }
}

// A document that names one file, white space up to the length asked for.
const char kListDocument[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<update><file name=\"行情.dll\"/>{deep}</update>\r\n";

std::string ListOfLength(size_t length) {
    const testsupport::Outsized c = {testsupport::Outsized::Long, static_cast<int>(length), false};
    return testsupport::OutsizedXml(kListDocument, 1, c);
}

bool NamesTheFile(const TiXmlDocument& document) {
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* file = root ? root->FirstChildElement("file") : nullptr;
    return file && file->Attribute("name") && std::string(file->Attribute("name")) == "行情.dll";
}

// A document as long as the byte bound still loads, from a file as from a text; one byte more and
// it is refused like a document past the other limits.
TEST(XmlReadTest, ReadsDocumentsUpToTheByteBoundAndNoLonger) {
    ScratchFolder folder("长文档");
    for (const size_t length : {files::kXmlByteLimit, files::kXmlByteLimit + 1}) {
        const bool loads = length <= files::kXmlByteLimit;
        SCOPED_TRACE(std::to_string(length) + " bytes");
        const std::string text = ListOfLength(length);
        ASSERT_EQ(length, text.size());
        TiXmlDocument parsed;
        EXPECT_EQ(loads, files::ParseXml(parsed, text.c_str()));
        EXPECT_EQ(loads, NamesTheFile(parsed));
        const std::string path = folder.WriteFile("update.xml", text);
        TiXmlDocument loaded;
        EXPECT_EQ(loads ? files::FileLoad::Loaded : files::FileLoad::Damaged,
                  files::LoadXmlDocument(loaded, path.c_str()));
        EXPECT_EQ(loads, NamesTheFile(loaded));
        if (!loads) {
            EXPECT_EQ(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, parsed.ErrorId());
            EXPECT_EQ(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, loaded.ErrorId());
        }
    }
}

// The file a flooding transfer leaves: refused by the size of the open file, on every thread,
// without a byte of it read: the process never holds the gigabytes of the longest.
TEST(XmlReadTest, RefusesAFileLongerThanTheBoundBeforeReadingIt) {
    ScratchFolder folder("洪水");
    // A document, then nothing but 0 bytes: read, it would load (the parser is handed the text up
    // to the first 0). Past 4 GiB by less than the bound, so that the low half of its size alone
    // would pass for a short file.
    const std::string flooded = folder.WriteFile("flooded.xml", ListOfLength(200));
    {
        testsupport::HeldFile grown(flooded, FILE_SHARE_READ, GENERIC_WRITE);
        ASSERT_TRUE(grown.IsOpen());
        LARGE_INTEGER end;
        end.QuadPart = (1LL << 32) + 200;
        ASSERT_TRUE(SetFilePointerEx(grown.Handle(), end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(grown.Handle()));
    }
    const std::string paths[] = {folder.WriteFile("past.xml", ListOfLength(files::kXmlByteLimit + 1)), flooded};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const size_t peakBefore = testsupport::PeakMemory();
        testsupport::OnWorkerThenHere([&] {
            TiXmlDocument document;
            document.Parse("<old/>");
            EXPECT_EQ(files::FileLoad::Damaged, files::LoadXmlDocument(document, path.c_str()));
            EXPECT_EQ(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, document.ErrorId());
            EXPECT_EQ(nullptr, document.RootElement());
            EXPECT_EQ(path, document.Value());
            document.Parse("<old/>");
            EXPECT_FALSE(files::LoadXmlFile(document, path.c_str()));
            EXPECT_EQ(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, document.ErrorId());
            EXPECT_EQ(nullptr, document.RootElement());
        });
        EXPECT_LT(testsupport::PeakMemory(), peakBefore + files::kXmlByteLimit) << "the file was read";
    }
}

}  // namespace
