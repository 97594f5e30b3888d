// The one XML reader, two ways. First a large file list (20,000 entries, GBK names, comments and
// entities) read through it against the parser's own load of the same file: both times, best of
// seven rounds, and the ratio. Goal: within 1.5x, so that the walk ahead of the parser never
// shows in a check for updates or a start-up.
// Then 4 MB documents of every shape that could make the parser's work grow faster than their
// bytes, each read through the reader against a plain 4 MB file list read the same way, in turns,
// best of five rounds each. Goal: within 6x of the plain list for those it loads (a document of
// nothing but empty elements costs the parser 4x to 6x: a node of its own every four bytes, where
// the list has one every twenty), and those past its limits refused in less time than the plain
// list takes. Last, the parser's own time on one element of ever more attributes, which the
// reader's limit keeps from it.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "bench_support.h"
#include "files/xml_read.h"
#include "testsupport/OutsizedXml.h"
#include "testsupport/ScratchFolder.h"
#include "xml_extent.h"

namespace {

const int kRounds = 7;
const int kShapeRounds = 5;
const size_t kShapeBytes = 4 << 20;
const double kShapeGoal = 6.0;

// A file list of that many entries, or of as many as fill bytes where entries is 0; in GBK as our
// lists are written, or in UTF-8 with a declaration that says so.
std::string FileList(int entries, size_t bytes = 0, bool utf8 = false) {
    const char* const item[] = {utf8 ? u8"第" : "第", utf8 ? u8"项" : "项"};
    const char* const module = utf8 ? u8"行情模块" : "行情模块";
    std::string text = std::string("<?xml version=\"1.0\" encoding=\"") + (utf8 ? "UTF-8" : "GB2312") +
                       "\" ?>\r\n<update sysversion=\"3.2.1\">\r\n";
    for (int at = 0; entries ? at < entries : text.size() < bytes; ++at) {
        char line[256];
        snprintf(line, sizeof line,
                 "  <!-- %s%d%s -->\r\n  <file name=\"%s%d.dll\" path=\"quote/&lt;%d&gt;/\" checksum=\"%08X\" "
                 "size=\"%d\" compressed=\"1\" />\r\n",
                 item[0], at, item[1], module, at, at % 97, static_cast<unsigned>(at) * 2654435761u, at * 37);
        text += line;
    }
    return text + "</update>\r\n";
}

// piece again and again until it makes kShapeBytes.
std::string Repeated(const std::string& piece) {
    std::string text;
    text.reserve(kShapeBytes + piece.size());
    while (text.size() < kShapeBytes) text += piece;
    return text;
}

std::string Within(const std::string& content) {
    return "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<root>" + content + "</root>\n";
}

struct Shape {
    const char* what;
    std::string text;
    bool loads;
};

std::vector<Shape> Shapes() {
    const std::string text = "行情数据 0123456789 abcdefghij\n";
    const std::string entities = "&amp;&lt;&#x4E2D;&#20013;&nbsp;";
    // An element and its attributes with names of 4 KB, the attributes' names all of one length
    // and alike but for their last byte.
    const std::string longName(4096, 'n');
    std::string longNames = "<" + longName;
    for (const char last : {'0', '1', '2', '3'}) longNames += " " + std::string(4095, 'a') + last + "=\"1\"";
    longNames += "><" + longName + "/></" + longName + ">";
    // The widest element allowed, with names of 256 bytes alike but for their last ones: each of
    // the parser's comparisons reads two of them through.
    std::string wideLongNames = "<wide";
    for (int at = 0; at < files::kXmlAttributeLimit; ++at) {
        char number[16];
        snprintf(number, sizeof number, "%06d", at);
        wideLongNames += " " + std::string(250, 'a') + number + "=\"1\"";
    }
    wideLongNames += "/>";
    std::string whiteSpace;
    for (int at = 0; at < 8192; ++at) whiteSpace += at % 3 ? ' ' : (at % 2 ? '\t' : '\n');
    return {
        {"nesting at the limit", Within(Repeated(testsupport::NestedElements(files::kXmlDepthLimit - 1))), true},
        {"attributes at the limit", Within(Repeated(testsupport::WideElement(files::kXmlAttributeLimit))), true},
        {"attributes at the limit, long names", Within(Repeated(wideLongNames)), true},
        {"many siblings", Within(Repeated("<a/>")), true},
        {"long text", Within("<text>" + Repeated(text) + "</text>"), true},
        {"many entities", Within("<text>" + Repeated(entities) + "</text>"), true},
        {"entities in a value", Within("<a v=\"" + Repeated(entities) + "\"/>"), true},
        {"long names", Within(Repeated(longNames)), true},
        {"long attribute value", Within("<a v=\"" + Repeated(text) + "\"/>"), true},
        {"white space runs", Within(Repeated(whiteSpace + "<a x = '1' />" + whiteSpace + "t")), true},
        {"many comments", Within(Repeated("<!-- 注释 <a> &amp; -->")), true},
        {"one long comment", Within("<!--" + Repeated(text) + "-->"), true},
        {"many sections", Within(Repeated("<![CDATA[<a>数据]]>")), true},
        {"many declarations", Within(Repeated("<?xml version=\"1.0\" encoding=\"UTF-8\"?><?pi <a> ?>")), true},
        {"long unknown tag", "<!DOCTYPE root " + Repeated(text) + "><root/>", true},
        {"many unknown tags", Within(Repeated("<!x <a> ><_:-. />")), true},
        {"the plain list in UTF-8", FileList(0, kShapeBytes, true), true},
        {"300,000 attributes (refused)", Within(testsupport::WideElement(300000)), false},
        {"nested 300,000 deep (refused)", Within(testsupport::NestedElements(300000)), false},
    };
}

// The best of rounds loads of the file at path through load, in seconds; negative when a load
// did not end as expected.
double BestRound(int rounds, const std::string& path, bool loads,
                 const std::function<bool(TiXmlDocument&, const std::string&)>& load) {
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        TiXmlDocument document;
        const LARGE_INTEGER start = benchsupport::Now();
        if (load(document, path) != loads) return -1;
        best = std::min(best, benchsupport::Seconds(start, benchsupport::Now()));
    }
    return best;
}

bool OurLoad(TiXmlDocument& document, const std::string& path) { return files::LoadXmlFile(document, path.c_str()); }

bool ParserLoad(TiXmlDocument& document, const std::string& path) { return document.LoadFile(path.c_str()); }

int ListAgainstParser(const testsupport::ScratchFolder& folder) {
    const std::string text = FileList(20000);
    const std::string path = folder.WriteFile("update.xml", text);
    const double ours = BestRound(kRounds, path, true, OurLoad);
    const double parser = BestRound(kRounds, path, true, ParserLoad);
    // The walk alone over the text as the reader hands it on.
    const std::string padded = text + std::string(files::kXmlTextPadding, '\0');
    double walk = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const LARGE_INTEGER start = benchsupport::Now();
        const files::XmlExtent extent = files::MeasureXml(padded.c_str(), TIXML_DEFAULT_ENCODING,
                                                          {files::kXmlDepthLimit, files::kXmlAttributeLimit});
        if (extent.depth != 2 || extent.attributes != 5) return 1;
        walk = std::min(walk, benchsupport::Seconds(start, benchsupport::Now()));
    }
    if (ours < 0 || parser < 0) {
        printf("the list did not load\n");
        return 1;
    }
    printf("a file list of %.1f MB loaded, best of %d rounds:\n", text.size() / 1048576.0, kRounds);
    printf("  reader with the walk ahead  %8.1f ms\n", ours * 1000);
    printf("  parser's own load           %8.1f ms\n", parser * 1000);
    printf("  (of the reader's time, the walk alone %.1f ms)\n", walk * 1000);
    printf("  ratio %.2f; goal: within 1.5x (%s)\n", ours / parser, ours <= parser * 1.5 ? "met" : "missed");
    return 0;
}

int ShapesAgainstPlainList(const testsupport::ScratchFolder& folder) {
    const std::string plain = FileList(0, kShapeBytes);
    const std::string plainPath = folder.WriteFile("plain.xml", plain);
    printf("\n4 MB documents read through the reader against a plain file list of %.1f MB read the same way,\n"
           "in turns, best of %d rounds each:\n",
           plain.size() / 1048576.0, kShapeRounds);
    printf("  %-38s %6s %9s %9s %7s %13s\n", "shape", "MB", "ours ms", "plain ms", "ratio", "parser's own");
    bool met = true;
    for (const Shape& shape : Shapes()) {
        const std::string path = folder.WriteFile("shape.xml", shape.text);
        // In turns, so that a busy moment of the machine weighs on both alike.
        double ours = 1e9, reference = 1e9;
        for (int round = 0; round < kShapeRounds && ours >= 0 && reference >= 0; ++round) {
            ours = std::min(ours, BestRound(1, path, shape.loads, OurLoad));
            reference = std::min(reference, BestRound(1, plainPath, true, OurLoad));
        }
        if (ours < 0 || reference < 0) {
            printf("  %-38s %s\n", shape.what, reference < 0 ? "the plain list did not load"
                                             : shape.loads ? "did not load" : "was not refused");
            return 1;
        }
        // The parser alone on what the reader loads (those refused would stall or end it).
        char parser[32] = "";
        if (shape.loads)
            snprintf(parser, sizeof parser, "%10.1f ms", BestRound(kShapeRounds, path, true, ParserLoad) * 1000);
        const double ratio = ours / reference;
        const bool within = shape.loads ? ratio <= kShapeGoal : ratio <= 1.0;
        met = met && within;
        printf("  %-38s %6.1f %9.1f %9.1f %7.2f %13s%s\n", shape.what, shape.text.size() / 1048576.0, ours * 1000,
               reference * 1000, ratio, parser, within ? "" : "  (missed)");
    }
    printf("  goal: within %.0fx of the plain list, refusals faster than it (%s)\n", kShapeGoal,
           met ? "met" : "missed");
    return 0;
}

// What the attribute limit keeps from the parser: its own time on one element of n, 2n and 4n
// attributes grows with their square.
void ParserOnWideElements(const testsupport::ScratchFolder& folder) {
    printf("\nthe parser's own load of one element of many attributes (once each):\n");
    for (const int attributes : {5000, 10000, 20000}) {
        const std::string text = Within(testsupport::WideElement(attributes));
        const double parser = BestRound(1, folder.WriteFile("wide.xml", text), true, ParserLoad);
        printf("  %6d attributes, %4.2f MB %9.1f ms\n", attributes, text.size() / 1048576.0, parser * 1000);
    }
}

}  // namespace

int main() {
    testsupport::ScratchFolder folder("列表读取");
    const int listResult = ListAgainstParser(folder);
    if (listResult != 0) return listResult;
    const int shapesResult = ShapesAgainstPlainList(folder);
    if (shapesResult != 0) return shapesResult;
    ParserOnWideElements(folder);
    return 0;
}
