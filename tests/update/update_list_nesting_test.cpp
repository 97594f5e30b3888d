// The two file lists of the update client deeper or wider than any real one: the list is not parsed
// and takes up nothing, on a worker as on the window thread, while one at the limits parses.
#include <gtest/gtest.h>

#include <string>

#include "UpdateList.h"
#include "testsupport/OutsizedXml.h"
#include "testsupport/ScratchFolder.h"

namespace {

TEST(UpdateListNesting, ListsPastTheLimitsAreNotParsed) {
    struct Reader {
        const char* what;
        int configuration;
        const char* loaded;   // what a parse takes up: result, entries, program to start
    };
    const Reader readers[] = {
        {"file list", 0, "parsed 1, 1 entries, autorun app.exe"},
        {"configuration list", 1, "parsed 1, 1 entries, autorun "},
    };
    const char kRefused[] = "parsed 0, 0 entries, autorun ";
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"5.1.10\" autorun=\"app.exe\">\r\n"
        "<file name=\"a.txt\" path=\"\" checksum=\"force\" size=\"5\" servername=\"a.txt\" serverpath=\"\"/>\r\n"
        "{deep}</files>\r\n";
    testsupport::ScratchFolder folder("升级列表");
    for (const testsupport::Outsized& c : testsupport::OutsizedCases()) {
        const std::string path = folder.WriteFile("update.xml", testsupport::OutsizedXml(document, 1, c));
        for (const Reader& reader : readers) {
            testsupport::OnWorkerThenHere([&] {
                CUpdateList list(reader.configuration);
                const int parsed = list.ParseList(path.c_str());
                const std::string seen = "parsed " + std::to_string(parsed) + ", " +
                                         std::to_string(list.Entries().size()) + " entries, autorun " +
                                         list.Autorun().GetString();
                EXPECT_EQ(seen, c.loads ? reader.loaded : kRefused) << reader.what << " " << c.What();
            });
        }
    }
}

}  // namespace
