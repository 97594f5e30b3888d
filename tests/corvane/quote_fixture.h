// A quote configuration manager over a scratch program folder, as the plug-in builds it: files
// are written into the folder before the first request, and Unload() destroys the objects and
// then the documents (writing the user files) as the module's unload does.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <testsupport/ScratchFolder.h>

#include "ConfigDocuments.h"
#include "QVConfigMgr.h"

namespace corvanetest {

class QuoteConfigTest : public ::testing::Test {
protected:
    QuoteConfigTest();
    ~QuoteConfigTest() override;

    // Writes a file of the program folder (relative name, XML bodies get the declaration).
    std::string WriteXml(const std::string& relative, const std::string& body);
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Destroys the manager and the documents, writing the modified user files.
    void Unload();
    // A fresh manager and table over the same folder (a later run of the program).
    void Reload();

    IQVInterfaceMng& Manager() { return *m_manager; }
    CConfigDocuments& Documents() { return *m_documents; }

    testsupport::ScratchFolder scratch;

private:
    std::unique_ptr<CConfigDocuments> m_documents;
    std::unique_ptr<CQVConfigMgr> m_manager;
};

// The slot of a virtual operation in its interface's table (this compiler's member pointers:
// the table offset plus one).
template <typename Method>
int SlotOf(Method method) {
    struct Raw {
        intptr_t pointer;
        intptr_t adjust;
    };
    static_assert(sizeof(Method) == sizeof(Raw), "two-word member pointers");
    Raw raw;
    memcpy(&raw, &method, sizeof raw);
    return static_cast<int>((raw.pointer - 1) / static_cast<intptr_t>(sizeof(void*)));
}

}  // namespace corvanetest
