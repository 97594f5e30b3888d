// Configuration documents deeper or wider than any real one, in the plain file and in its ".data"
// companion: the secured reader takes them as documents that do not parse, and the global
// configuration does not load from them, on the window thread and on any other.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config_test_support.h"
#include "shell/MIVConfigObjects.h"
#include "shell/SecrityConfigReader.h"
#include "testsupport/OutsizedXml.h"
#include "testsupport/Files.h"

namespace configtest {
namespace {

const char kGlobalConfig[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<config><application title=\"量子财富\" />{deep}</config>\n";

struct DeepReader {
    const char* what;
    BOOL secured;   // the ".data" companion; else the plain file
    std::string (*read)(const std::string& path);
    const char* loaded;
    const char* refused;
};

std::string ReaderTitle(const std::string& path) {
    TSecrityConfigReader reader;
    if (!reader.LoadConfigFile(path.c_str())) return reader.RootElement() ? "not read, nodes left" : "not read";
    const TiXmlElement* application = reader.RootElement() ? reader.RootElement()->FirstChildElement("application") : nullptr;
    const char* title = application ? application->Attribute("title") : nullptr;
    return title ? title : "no title";
}

std::string GlobalTitle(const std::string&) {
    std::unique_ptr<IMIVGlobalConfigObject> config(CreateMIVGlobalConfig());
    if (!config->Load()) return "not loaded";
    return config->GetTitle().GetString();
}

const DeepReader kReaders[] = {
    {"reader, plain", FALSE, &ReaderTitle, "量子财富", "not read"},
    {"reader, secured", TRUE, &ReaderTitle, "量子财富", "not read"},
    {"global configuration, plain", FALSE, &GlobalTitle, "量子财富", "not loaded"},
    {"global configuration, secured", TRUE, &GlobalTitle, "量子财富", "not loaded"},
};

TEST(DeepConfig, DocumentsDeeperOrWiderThanAnyRealOneDoNotLoad) {
    ProgramConfigFiles files;
    for (const testsupport::Outsized& c : testsupport::OutsizedCases()) {
        const std::string text = testsupport::OutsizedXml(kGlobalConfig, 1, c);
        const std::string path = files.Write("global_config.xml", text);
        ASSERT_FALSE(testsupport::ReadWholeFile(files.WritePacked("global_config.xml", text)).empty());
        for (const DeepReader& reader : kReaders) {
            RegisteredDebugConfig debug(reader.secured);
            testsupport::OnWorkerThenHere([&] {
                SCOPED_TRACE(std::string(reader.what) + ", " + c.What());
                EXPECT_EQ(c.loads ? reader.loaded : reader.refused, reader.read(path));
            });
        }
    }
}

}  // namespace
}  // namespace configtest
