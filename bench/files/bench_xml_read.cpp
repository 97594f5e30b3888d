// A large file list (20,000 entries, GBK names, comments and entities), read through the reader
// that refuses deep nesting and wide elements against the parser's own load of the same file:
// both times, best of seven rounds, and the ratio. Goal: within 1.5x, so that the walk ahead of the parser never
// shows in a check for updates or a start-up.
#include <algorithm>
#include <cstdio>
#include <string>

#include <tinyxml.h>

#include "bench_support.h"
#include "files/xml_read.h"
#include "testsupport/ScratchFolder.h"
#include "xml_extent.h"

namespace {

const int kRounds = 7;

std::string FileList(int entries) {
    std::string text = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<update sysversion=\"3.2.1\">\r\n";
    for (int at = 0; at < entries; ++at) {
        char line[256];
        snprintf(line, sizeof line,
                 "  <!-- 第%d项 -->\r\n  <file name=\"行情模块%d.dll\" path=\"quote/&lt;%d&gt;/\" checksum=\"%08X\" "
                 "size=\"%d\" compressed=\"1\" />\r\n",
                 at, at, at % 97, static_cast<unsigned>(at) * 2654435761u, at * 37);
        text += line;
    }
    return text + "</update>\r\n";
}

template <typename Load>
double BestRound(const std::string& path, Load load) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        TiXmlDocument document;
        const LARGE_INTEGER start = benchsupport::Now();
        if (!load(document, path)) return -1;
        best = std::min(best, benchsupport::Seconds(start, benchsupport::Now()));
    }
    return best;
}

}  // namespace

int main() {
    testsupport::ScratchFolder folder("列表读取");
    const std::string text = FileList(20000);
    const std::string path = folder.WriteFile("update.xml", text);
    const double ours = BestRound(path, [](TiXmlDocument& document, const std::string& file) {
        return files::LoadXmlFile(document, file.c_str());
    });
    const double parser = BestRound(path, [](TiXmlDocument& document, const std::string& file) {
        return document.LoadFile(file.c_str());
    });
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
    printf("  reader with the walk ahead %8.1f ms\n", ours * 1000);
    printf("  parser's own load          %8.1f ms\n", parser * 1000);
    printf("  (of the reader's time, the walk alone %.1f ms)\n", walk * 1000);
    printf("  ratio %.2f; goal: within 1.5x (%s)\n", ours / parser, ours <= parser * 1.5 ? "met" : "missed");
    return 0;
}
