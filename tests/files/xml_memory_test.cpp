// The one reader when memory runs out mid-read, as it does in a 32-bit process once the densest
// documents within the byte bound have spent its address space. This program replaces the
// allocation functions, so that a test can make every allocation past a count fail.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <windows.h>

#include <cstdlib>
#include <new>
#include <string>

#include "files/file_load.h"
#include "files/xml_read.h"
#include "testsupport/ScratchFolder.h"

namespace {

// Allocations left before each one fails; -1: none fails.
long g_allocationsLeft = -1;

void* Allocate(size_t size) {
    if (g_allocationsLeft == 0) throw std::bad_alloc();
    if (g_allocationsLeft > 0) --g_allocationsLeft;
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

namespace {

// Runs what with allocations failing after the first allowed ones.
template <typename What>
auto WithAllocations(long allowed, What what) -> decltype(what()) {
    g_allocationsLeft = allowed;
    struct Restore {
        ~Restore() { g_allocationsLeft = -1; }
    } restore;
    return what();
}

std::string FileList(int entries) {
    std::string text = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"1.2.3\">\r\n";
    for (int at = 0; at < entries; ++at) {
        text += "<file name=\"f" + std::to_string(at) + ".dll\" path=\"bin/\" checksum=\"0000ABCD\" size=\"100\" "
                "servername=\"f" + std::to_string(at) + ".dll\" serverpath=\"x/\" compressed=\"0\"/>\r\n";
    }
    return text + "</files>\r\n";
}

// Counts of allowed allocations from none up past what the read needs, growing by half each step.
template <typename Try>
void ForEveryShortage(Try attempt) {
    bool loaded = false;
    for (long allowed = 0; !loaded; allowed += allowed / 2 + 1) {
        ASSERT_LT(allowed, 100000000L) << "never loaded";
        loaded = attempt(allowed);
    }
}

TEST(XmlMemoryTest, AFileThatCannotBeHeldIsLeftAloneAsUnread) {
    testsupport::ScratchFolder folder;
    const std::string path = folder.WriteFile("update.xml", FileList(500));
    int refused = 0;
    ForEveryShortage([&](long allowed) {
        TiXmlDocument document;
        unsigned long error = 0;
        const files::FileLoad outcome =
            WithAllocations(allowed, [&] { return files::LoadXmlDocument(document, path.c_str(), &error); });
        if (outcome == files::FileLoad::Loaded) {
            EXPECT_EQ(500, [&] {
                int count = 0;
                for (const TiXmlElement* file = document.RootElement()->FirstChildElement("file"); file;
                     file = file->NextSiblingElement("file"))
                    ++count;
                return count;
            }()) << allowed;
            return true;
        }
        ++refused;
        // Nothing is known of its content: never Damaged, which would have it set aside and replaced.
        EXPECT_EQ(files::FileLoad::Unopened, outcome) << allowed;
        EXPECT_EQ(static_cast<unsigned long>(ERROR_NOT_ENOUGH_MEMORY), error) << allowed;
        EXPECT_EQ(nullptr, document.FirstChild()) << allowed;
        EXPECT_EQ(TiXmlBase::TIXML_ERROR_OPENING_FILE, document.ErrorId()) << allowed;
        return false;
    });
    EXPECT_GT(refused, 10);
}

TEST(XmlMemoryTest, ATextThatCannotBeHeldLeavesAnEmptyDocument) {
    const std::string text = FileList(500);
    int refused = 0;
    ForEveryShortage([&](long allowed) {
        TiXmlDocument document;
        const bool parsed = WithAllocations(allowed, [&] { return files::ParseXml(document, text.c_str()); });
        if (parsed) return true;
        ++refused;
        EXPECT_EQ(nullptr, document.FirstChild()) << allowed;
        EXPECT_EQ(TiXmlBase::TIXML_ERROR, document.ErrorId()) << allowed;
        return false;
    });
    EXPECT_GT(refused, 10);
}

}  // namespace
