// The patch installer's readers of staged lists deeper or wider than any real one: such a list
// names nothing, so nothing is installed and no follow-up program is named, on the installer's
// worker as on the window thread, while one at the limits still counts.
#include <gtest/gtest.h>

#include <string>

#include "MendrowOptions.h"
#include "PatchInstaller.h"
#include "testsupport/OutsizedXml.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace {

std::string WithoutSeparator(std::string folder) {
    folder.pop_back();
    return folder;
}

// Collects and installs what the staged lists name; whether it succeeded and what it installed.
std::string Install(CPatchInstaller& installer, const std::string& destination) {
    installer.Collect();
    installer.Install();
    return "succeeded " + std::to_string(installer.m_succeeded) + ", a.txt \"" +
           testsupport::ReadWholeFile(destination + "a.txt") + "\"";
}

std::string FollowUp(CPatchInstaller& installer, const std::string&) { return installer.ReadAutorun(); }

TEST(MendrowNesting, StagedListsPastTheLimitsNameNothing) {
    struct Reader {
        const char* what;
        const char* list;   // under the staging folder
        std::string (*run)(CPatchInstaller& installer, const std::string& destination);
        const char* loaded;
        const char* refused;
    };
    const Reader readers[] = {
        {"update client's list", "config\\update.xml", Install, "succeeded 1, a.txt \"new a\"",
         "succeeded 0, a.txt \"\""},
        {"software manager's list", "update.xml", Install, "succeeded 1, a.txt \"new a\"", "succeeded 0, a.txt \"\""},
        {"follow-up program", "update.xml", FollowUp, "bin\\follow.exe -x", ""},
    };
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"5.1.10\" autorun=\"bin\\follow.exe -x\">\r\n"
        "<file name=\"a.txt\" path=\"\" checksum=\"force\" size=\"5\" servername=\"a.txt\" serverpath=\"\"/>\r\n"
        "{deep}</files>\r\n";
    for (const testsupport::Outsized& c : testsupport::OutsizedCases()) {
        const std::string nested = testsupport::OutsizedXml(document, 1, c);
        for (const Reader& reader : readers) {
            testsupport::OnWorkerThenHere([&] {
                testsupport::ScratchFolder download("下载");
                testsupport::ScratchFolder install("目标");
                download.WriteFile("updatetemp\\a.txt", "new a");
                download.WriteFile(std::string("updatetemp\\") + reader.list, nested);
                // The software manager's form: its download folder vouches for the staging.
                CPatchInstaller installer(ParseMendrowArguments(
                    {"-source", WithoutSeparator(download.Path()), "-dest", WithoutSeparator(install.Path())},
                    WithoutSeparator(install.Path())));
                EXPECT_EQ(reader.run(installer, install.Path()), c.loads ? reader.loaded : reader.refused)
                    << reader.what << " " << c.What();
            });
        }
    }
}

}  // namespace
