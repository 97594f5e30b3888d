/*
 * Builds each test's scratch program folder and the document table and manager over it. Reload
 * always unloads first. Unload releases the manager before the documents, so the user files are
 * written only after every configuration object built over them is gone.
 */
#include "quote_fixture.h"

#include <testsupport/Files.h>

#include "corvane_fixture.h"

namespace corvanetest {

// Every installation has its config folder.
QuoteConfigTest::QuoteConfigTest() {
    scratch.MakeFolder("config");
    Reload();
}

QuoteConfigTest::~QuoteConfigTest() { Unload(); }

std::string QuoteConfigTest::WriteXml(const std::string& relative, const std::string& body) {
    return scratch.WriteFile(relative, Xml(body));
}

std::string QuoteConfigTest::ReadFile(const std::string& relative) const {
    return testsupport::ReadWholeFile(scratch.Path() + relative);
}

bool QuoteConfigTest::Exists(const std::string& relative) const {
    return testsupport::FileExists(scratch.Path() + relative);
}

void QuoteConfigTest::Unload() {
    // The manager is built over a reference to the documents, so it must be destroyed first.
    m_manager.reset();
    m_documents.reset();
}

void QuoteConfigTest::Reload() {
    Unload();
    m_documents.reset(new CConfigDocuments(scratch.Path().c_str()));
    m_manager.reset(new CQVConfigMgr(*m_documents));
}

}  // namespace corvanetest
