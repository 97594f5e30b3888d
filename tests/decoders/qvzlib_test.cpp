// qvzlib.dll as the file transfer library binds it: by full path, qv_uncompress and qv_free.
#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <string>

#include "qvzlib.h"
#include <testsupport/Files.h>

namespace {

// Loads the library fresh for each test and looks up its three exports by name; FreeLibrary in
// TearDown releases it again.
class QvzlibTest : public ::testing::Test {
protected:
    void SetUp() override {
        // LOAD_WITH_ALTERED_SEARCH_PATH resolves the library's own dependencies from the folder
        // named in the full path instead of the test program's folder.
        m_library = LoadLibraryExA((testsupport::ProgramFolder() + "qvzlib.dll").c_str(), nullptr,
                                   LOAD_WITH_ALTERED_SEARCH_PATH);
        // An ASSERT failure in SetUp ends only SetUp, so TearDown checks m_library before freeing
        // it.
        ASSERT_NE(nullptr, m_library);
        m_uncompress = reinterpret_cast<QvUncompressFunc>(GetProcAddress(m_library, "qv_uncompress"));
        m_free = reinterpret_cast<QvFreeFunc>(GetProcAddress(m_library, "qv_free"));
        m_compress = reinterpret_cast<QvCompressFunc>(GetProcAddress(m_library, "qv_compress"));
        ASSERT_TRUE(m_uncompress && m_free && m_compress);
    }
    void TearDown() override {
        if (m_library) FreeLibrary(m_library);
    }

    std::string Compress(const std::string& text) {
        unsigned char* out = nullptr;
        unsigned int length = 0;
        EXPECT_EQ(0, m_compress(reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<unsigned int>(text.size()), &out, &length));
        // The bytes are copied out first because the buffer came from the library and goes back
        // through its own qv_free.
        std::string packed(reinterpret_cast<char*>(out), length);
        m_free(out);
        return packed;
    }

    // The result code; the bytes in *text on success.
    int Uncompress(const std::string& packed, std::string* text) {
        // Non-null pointer 1 and length 7 are sentinels: on a failing result the else branch
        // requires the library to have reset both to nullptr and 0.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        unsigned int length = 7;
        int result = m_uncompress(reinterpret_cast<const unsigned char*>(packed.data()),
                                  static_cast<unsigned int>(packed.size()), &out, &length);
        if (result == 0) {
            text->assign(reinterpret_cast<char*>(out), length);
            m_free(out);
        } else {
            EXPECT_EQ(nullptr, out);
            EXPECT_EQ(0u, length);
        }
        return result;
    }

    HMODULE m_library = nullptr;
    QvUncompressFunc m_uncompress = nullptr;
    QvFreeFunc m_free = nullptr;
    QvCompressFunc m_compress = nullptr;
};

TEST_F(QvzlibTest, RoundTripsTextsOfEverySize) {
    std::mt19937 random(7);
    // Sizes run from empty input up to 2^21 = 2097152 bytes, so both the zero case and a
    // multi-megabyte stream are decoded.
    for (size_t size : {size_t(0), size_t(1), size_t(1000), size_t(307200), size_t(1) << 21}) {
        std::string text(size, '\0');
        for (char& c : text) c = static_cast<char>(random() % 16);  // compressible, every byte value kind
        std::string back;
        ASSERT_EQ(0, Uncompress(Compress(text), &back)) << size;
        EXPECT_EQ(text, back) << size;
    }
    std::string gbk = "行情文件 中文";
    std::string back;
    ASSERT_EQ(0, Uncompress(Compress(gbk), &back));
    EXPECT_EQ(gbk, back);
}

TEST_F(QvzlibTest, RefusesMalformedInputWithoutOutput) {
    // 5000 'x' plus "end" packs to a short stream; every prefix taken below, including the empty
    // one at cut 0, must be refused.
    std::string packed = Compress(std::string(5000, 'x') + "end");
    std::string back;
    for (size_t cut = 0; cut < packed.size(); cut += 3)
        EXPECT_NE(0, Uncompress(packed.substr(0, cut), &back)) << "cut at " << cut;

    std::string wrongMagic = packed;
    wrongMagic[0] = 'X';
    EXPECT_NE(0, Uncompress(wrongMagic, &back));

    std::string hugeLength = packed;
    // Byte 7 is changed while the header is otherwise left intact.
    hugeLength[7] = '\x7f';  // claims about two gigabytes
    EXPECT_NE(0, Uncompress(hugeLength, &back));

    std::string wrongLength = packed;
    wrongLength[4] = static_cast<char>(wrongLength[4] + 1);
    EXPECT_NE(0, Uncompress(wrongLength, &back));

    std::mt19937 random(11);
    for (int i = 0; i < 2000; ++i) {
        std::string flipped = packed;
        // Offsets start at 8 so the header stays whole; the XOR value is 1..255 and never 0, so
        // each pass changes exactly one byte.
        flipped[8 + random() % (flipped.size() - 8)] ^= static_cast<char>(1 + random() % 255);
        if (Uncompress(flipped, &back) == 0) {
            // A flip that still decodes must at least give back 5000 + 3 = 5003 bytes.
            EXPECT_EQ(5003u, back.size());
        }
    }
    // A null input with a non-zero length and null output pointers has to be refused rather than
    // read.
    EXPECT_NE(0, m_uncompress(nullptr, 10, nullptr, nullptr));
}

}  // namespace
