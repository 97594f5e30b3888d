// PZEncrypt: result lengths and codes, round trips, the cipher against its published vectors and
// the key setting beside the library.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "encrypt_module.h"
#include <testsupport/ScratchFolder.h>
#include <testsupport/Files.h>

using imtest::EncryptModule;

namespace {

// A plain Base64 decoder of our own, so the known-answer checks do not rely on the library's.
std::vector<unsigned char> DecodeBase64(const std::string& text) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> bytes;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        size_t value = alphabet.find(c);
        if (value == std::string::npos) continue;  // line ends and padding
        // Each character adds six bits, and once eight or more are pending the top eight leave as
        // one byte. For "QQ": 16, then 16<<6|16 = 1040 with 12 bits, so 1040 >> 4 = 65 is pushed
        // and 4 bits remain. Bits shifted out of the unsigned value were already emitted, so they
        // do no harm.
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<unsigned char>(bits >> count));
        }
    }
    return bytes;
}

// A copy of the library in a folder of its own, with the key setting when one is given.
class LibraryCopy {
public:
    // The key file is written and the library copied before the library is loaded, since it reads
    // the setting only when it loads.
    explicit LibraryCopy(const char* keySetting = nullptr) {
        if (keySetting) {
            testsupport::WriteWholeFile(folder_.Path() + "PZEncrypt.ini",
                                   std::string("[Encrypt]\r\nKey=") + keySetting + "\r\n");
        }
        folder_.CopyFromBuild("PZEncrypt.dll", folder_.Path());
        module_.reset(new EncryptModule(folder_.Path()));
    }
    const EncryptModule& operator*() const { return *module_; }
    const EncryptModule* operator->() const { return module_.get(); }

private:
    testsupport::ScratchFolder folder_;
    std::unique_ptr<EncryptModule> module_;
};

// Each test gets its own copy of the library, with no key setting.
class EncryptTest : public ::testing::Test {
protected:
    LibraryCopy library_;
};

TEST_F(EncryptTest, LibraryExportsBothEntries) {
    ASSERT_TRUE(library_->Loaded());
}

TEST_F(EncryptTest, OutputLengthFollowsPaddedBlocksAndLineBreaks) {
    // Plain text is padded to whole 8-byte blocks, always adding at least one byte, then encoded
    // as Base64: 8 bytes become 16 and so 24 characters. From 56 on, the 64 bytes give 88
    // characters plus one line break, 90; 511 gives 512 bytes, 684 characters and eight breaks,
    // 700.
    struct Case {
        size_t plainLength;
        int expected;
    } cases[] = {{0, 12}, {1, 12}, {7, 12}, {8, 24}, {15, 24}, {16, 32},
                 {55, 76}, {56, 90}, {57, 90}, {100, 142}, {511, 700}};
    for (const Case& c : cases) {
        std::string plain(c.plainLength, 'a');
        char out[1024] = {};
        EXPECT_EQ(c.expected, library_->Encrypt(plain.c_str(), out, sizeof out)) << c.plainLength;
        // The returned count matches the zero-terminated text written to out.
        EXPECT_EQ(static_cast<size_t>(c.expected), std::strlen(out)) << c.plainLength;
    }
}

TEST_F(EncryptTest, LongOutputBreaksLinesAfterEvery76Characters) {
    std::string text = library_->Encrypt(std::string(56, 'x'));
    ASSERT_EQ(90u, text.size());
    EXPECT_EQ("\r\n", text.substr(76, 2));
    EXPECT_EQ(std::string::npos, text.find('\r', 78));

    std::string longest = library_->Encrypt(std::string(511, 'x'));
    ASSERT_EQ(700u, longest.size());
    // Each break follows 76 characters, so the breaks sit 78 apart: at 76, 154 and so on.
    for (size_t at = 76; at < longest.size(); at += 78) EXPECT_EQ("\r\n", longest.substr(at, 2));
    EXPECT_EQ("A=", longest.substr(698).replace(0, 1, "A"));  // 512 bytes end in two, one '='
    // Only the last character is padding.
    EXPECT_NE('=', longest[698]);
}

TEST_F(EncryptTest, EncryptRefusesBadArgumentsAndShortOutput) {
    char out[1024];
    std::string tooLong(512, 'a');
    // -1 marks a null pointer; -2 marks a plain text of 512 or more bytes or an output too small,
    // where 24 characters need 25 bytes with the zero.
    EXPECT_EQ(-1, library_->Encrypt(nullptr, out, sizeof out));
    EXPECT_EQ(-1, library_->Encrypt("abc", nullptr, sizeof out));
    EXPECT_EQ(-2, library_->Encrypt(tooLong.c_str(), out, sizeof out));
    EXPECT_EQ(-2, library_->Encrypt("12345678", out, 24));  // no room for the terminating zero
    EXPECT_EQ(24, library_->Encrypt("12345678", out, 25));
    EXPECT_EQ(-2, library_->Encrypt("", out, 0));
}

TEST_F(EncryptTest, DecryptRefusesBadInput) {
    char out[1024];
    // 16 characters decode to 12 bytes, which is not a whole number of 8-byte blocks and gives -3.
    std::string twelveBytes(16, 'A');
    std::string bytes520 = std::string(173 * 4, 'A') + "AA==";  // 519 bytes and one more
    // The 692 characters decode to 519 bytes, and "AA==" adds one more.
    ASSERT_EQ(520u, DecodeBase64(bytes520).size());

    EXPECT_EQ(-1, library_->Decrypt(nullptr, out, sizeof out));
    EXPECT_EQ(-1, library_->Decrypt("AAAA", nullptr, sizeof out));
    EXPECT_EQ(-3, library_->Decrypt(twelveBytes.c_str(), out, sizeof out));
    EXPECT_EQ(-3, library_->Decrypt("not a ciphertext", out, sizeof out));
    // The 520 decoded bytes give -2 even though out holds 1024 bytes.
    EXPECT_EQ(-2, library_->Decrypt(bytes520.c_str(), out, sizeof out));
}

TEST_F(EncryptTest, DecryptOfEmptyTextGivesEmptyOutput) {
    // The output starts non-empty, so the test can see the zero being written.
    char out[8] = {'x', 'x'};
    EXPECT_EQ(0, library_->Decrypt("", out, sizeof out));
    EXPECT_EQ('\0', out[0]);
}

TEST_F(EncryptTest, DecryptRefusesOutputWithoutRoomForTheZero) {
    std::string text = library_->Encrypt("12345678");
    char out[16];
    // The 8 characters need 9 bytes with the zero.
    EXPECT_EQ(-2, library_->Decrypt(text.c_str(), out, 8));
    EXPECT_EQ(8, library_->Decrypt(text.c_str(), out, 9));
    EXPECT_STREQ("12345678", out);
}

TEST_F(EncryptTest, RoundTripGivesBackRandomTexts) {
    // A fixed seed makes every run test the same texts.
    std::mt19937 random(20240611);
    // Bytes start at 1 because out is compared as a zero-terminated string, and lengths stop at
    // 511, the longest plain text accepted.
    std::uniform_int_distribution<int> length(0, 511), byte(1, 255);
    for (int i = 0; i < 200; ++i) {
        std::string plain(length(random), '\0');
        for (char& c : plain) c = static_cast<char>(byte(random));
        std::string text = library_->Encrypt(plain);
        ASSERT_FALSE(text.empty());
        char out[1024] = {};
        ASSERT_EQ(static_cast<int>(plain.size()), library_->Decrypt(text.c_str(), out, sizeof out));
        ASSERT_EQ(plain, out);

        // Line ends between groups do not disturb decoding.
        std::string oneLine;
        for (char c : text) if (c != '\r' && c != '\n') oneLine += c;
        // The string form of Decrypt checks the same text with its line breaks removed.
        ASSERT_EQ(plain, library_->Decrypt(oneLine));
    }
}

TEST_F(EncryptTest, GbkTextSurvivesTheRoundTrip) {
    // Multi-byte GBK text must come back byte for byte.
    std::string plain = "资金账号8800123456";
    EXPECT_EQ(plain, library_->Decrypt(library_->Encrypt(plain)));
}

// The published Blowfish vectors hold for halves read high byte first; the library reads them
// low byte first, so each half of plain and cipher text is given here with its bytes reversed.
TEST(EncryptCipherTest, MatchesPublishedBlowfishVectors) {
    struct Case {
        const char* key;
        unsigned char plain[8];
        unsigned char cipher[8];
    } cases[] = {
        // key "abcdefghijklmnopqrstuvwxyz", plain 424C4F57 46495348, cipher 324ED0FE F413A203
        {"abcdefghijklmnopqrstuvwxyz",
         {0x57, 0x4F, 0x4C, 0x42, 0x48, 0x53, 0x49, 0x46},
         {0xFE, 0xD0, 0x4E, 0x32, 0x03, 0xA2, 0x13, 0xF4}},
        // key "Who is John Galt?", plain FEDCBA98 76543210, cipher CC91732B 8022F684
        {"Who is John Galt?",
         {0x98, 0xBA, 0xDC, 0xFE, 0x10, 0x32, 0x54, 0x76},
         {0x2B, 0x73, 0x91, 0xCC, 0x84, 0xF6, 0x22, 0x80}},
    };
    for (const Case& c : cases) {
        // Each vector's key becomes the key setting of a fresh library copy.
        LibraryCopy library(c.key);
        ASSERT_TRUE(library->Loaded());
        std::string plain(reinterpret_cast<const char*>(c.plain), 8);
        std::vector<unsigned char> cipher = DecodeBase64(library->Encrypt(plain));
        // The 8 plain bytes are padded to 16, so the first 8 of the 16 decoded bytes are the block
        // compared.
        ASSERT_EQ(16u, cipher.size()) << c.key;
        EXPECT_EQ(0, std::memcmp(c.cipher, cipher.data(), 8)) << c.key;
    }
}

TEST(EncryptKeySettingTest, DefaultKeyGivesTheInstalledCiphertext) {
    LibraryCopy withoutSetting;
    LibraryCopy emptySetting("");
    LibraryCopy sameValue("pzloader_account_key");
    // An empty setting and this value both give the same text as no setting at all.
    for (const LibraryCopy* library : {&withoutSetting, &emptySetting, &sameValue}) {
        EXPECT_EQ("eMmFEbqkvkpoMzUSpYfpVA==", (*library)->Encrypt("12345678"));
    }
}

TEST(EncryptKeySettingTest, SettingReplacesTheKeyOnBothSides) {
    LibraryCopy defaultKey;
    LibraryCopy encryptingSide("another_account_key_");
    LibraryCopy decryptingSide("another_account_key_");
    std::string account = "880012345678";

    std::string text = encryptingSide->Encrypt(account);
    // Text made under the setting differs from the default key's text and does not decrypt back to
    // the account under the default key.
    EXPECT_NE(defaultKey->Encrypt(account), text);
    EXPECT_EQ(account, decryptingSide->Decrypt(text));
    EXPECT_NE(account, defaultKey->Decrypt(text));
}

}  // namespace
