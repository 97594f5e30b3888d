// PZLoader as the shell starts it: from a program folder of its own with PZEncrypt.dll and the
// stand-in PZ.dll beside it, whose call log shows what the loader asked of the library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "encrypt_module.h"
#include <testsupport/ChildProcess.h>
#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

using testsupport::ChildProcess;
using testsupport::RawCommandLine;
using testsupport::WaitUntil;

namespace {

// Builds a program folder under a scratch root holding PZLoader.exe, PZEncrypt.dll, PZ.dll and an
// optional key file. Its methods start the loader there and read PZStandIn.log, the call log that
// PZ.dll writes beside itself, filtered by process.
class LoaderFolder {
public:
    explicit LoaderFolder(const char* keySetting = nullptr, const char* imFolder = "SoftwareCenter\\im") {
        im_ = root_.MakeFolder(imFolder);
        for (const char* name : {"PZLoader.exe", "PZEncrypt.dll", "PZ.dll"}) {
            root_.CopyFromBuild(name, im_);
        }
        // Written after the copy but before any loader starts, since the library reads it when it
        // loads.
        if (keySetting) {
            testsupport::WriteWholeFile(im_ + "PZEncrypt.ini",
                                   std::string("[Encrypt]\r\nKey=") + keySetting + "\r\n");
        }
    }

    const std::string& Im() const { return im_; }

    std::string EncryptAccount(const std::string& account) const {
        // A fresh load of the folder's own library, so the folder's key setting applies.
        return imtest::EncryptModule(im_).Encrypt(account);
    }

    std::unique_ptr<ChildProcess> Start(const std::string& commandLine) const {
        // The command line is passed on as given, and the loader runs in its own folder.
        return std::make_unique<ChildProcess>(im_ + "PZLoader.exe", RawCommandLine{commandLine}, im_);
    }

    // The shell's form: a blank where the program name would be, then the ciphertext.
    std::unique_ptr<ChildProcess> StartFor(const std::string& account) const {
        return Start(" " + EncryptAccount(account));
    }

    // Writes the Init and Login results into PZStandIn.ini beside the library; a test calls this
    // before starting the loader.
    void SetResults(int init, int login) const {
        std::ostringstream ini;
        ini << "[Results]\r\nInit=" << init << "\r\nLogin=" << login << "\r\n";
        testsupport::WriteWholeFile(im_ + "PZStandIn.ini", ini.str());
    }

    // The stand-in's log lines of one process, without the process id.
    std::vector<std::string> Calls(DWORD process) const {
        std::vector<std::string> lines;
        std::istringstream log(testsupport::ReadWholeFile(im_ + "PZStandIn.log"));
        // Every process started in the folder writes to the same log, so only lines that begin
        // with this id and a blank are kept; the '\r' left by CRLF line ends is dropped.
        std::string prefix = std::to_string(process) + " ";
        for (std::string line; std::getline(log, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.compare(0, prefix.size(), prefix) == 0) {
                lines.push_back(line.substr(prefix.size()));
            }
        }
        return lines;
    }

    // Returns an empty string when no such call was logged, which WaitForCall polls on.
    std::string CallStartingWith(DWORD process, const std::string& start) const {
        for (const std::string& line : Calls(process)) {
            if (line.compare(0, start.size(), start) == 0) return line;
        }
        return std::string();
    }

    bool WaitForCall(DWORD process, const std::string& start) const {
        // Uses the WaitUntil default of 15 seconds.
        return WaitUntil([&] { return !CallStartingWith(process, start).empty(); });
    }

    // Asks the stand-in to post the notification with these "wParam lParam" pairs.
    void Notify(DWORD process, const std::string& pairs) const {
        // Written under a .tmp name and then renamed, so the final name appears only once the text
        // is complete.
        std::string name = im_ + "PZStandIn." + std::to_string(process) + ".post";
        testsupport::WriteWholeFile(name + ".tmp", pairs);
        MoveFileExA((name + ".tmp").c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING);
    }

    HWND NotifyWindow(DWORD process) const {
        std::string line = CallStartingWith(process, "UPZ_SetLoginType");
        size_t at = line.find("window=");
        if (at == std::string::npos) return nullptr;
        // The handle is logged in decimal after "window=", which is seven characters long.
        return reinterpret_cast<HWND>(std::strtoul(line.c_str() + at + 7, nullptr, 10));
    }

private:
    testsupport::ScratchFolder root_;
    std::string im_;
};

std::vector<std::string> FirstWords(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    // A line without a blank is kept whole, because find returns npos and substr then takes
    // everything.
    for (const std::string& line : lines) words.push_back(line.substr(0, line.find(' ')));
    return words;
}

TEST(LoaderCommandLineTest, TakesEverythingAfterTheProgramName) {
    struct Case {
        const char* commandLine;
        const char* argument;
    } cases[] = {
        {" eMmFEbqkvkpoMzUSpYfpVA==", "eMmFEbqkvkpoMzUSpYfpVA=="},
        {"\"C:\\Program Files\\im\\PZLoader.exe\" abc=", "abc="},
        {"PZLoader.exe \t abc", "abc"},
        {"\"C:\\im\\PZLoader.exe\"abc", "abc"},
        {"PZLoader.exe", ""},
        {" ", ""},
        {"", ""},
    };
    // The argument is read after a leading blank, after a quoted path and a blank, after blanks
    // and a tab, or straight after a closing quote; a lone program name, a blank or nothing gives
    // an empty argument.
    for (const Case& c : cases) {
        EXPECT_EQ(c.argument, pzloader::ArgumentAfterProgramName(c.commandLine)) << c.commandLine;
    }
}

TEST(LoaderTest, SignsInWithTheDecryptedAccountThroughAHiddenWindow) {
    const std::string accounts[] = {
        "880012345678",
        "%s%n%d%x",                                               // never read as a format
        "1234567890123456789012345678901234567890123456789",   // 49 characters, the longest
    };
    for (const std::string& account : accounts) {
        // A fresh folder for each account, so each loader has a log of its own.
        LoaderFolder folder;
        auto loader = folder.StartFor(account);
        ASSERT_TRUE(loader->Started());
        ASSERT_TRUE(folder.WaitForCall(loader->Id(), "UPZ_Login")) << account;

        std::vector<std::string> calls = folder.Calls(loader->Id());
        // Until the end notification, the log holds exactly these three calls.
        ASSERT_EQ(3u, calls.size());
        EXPECT_EQ("UPZ_Init work=[" + folder.Im() + "] data=[T0002] config=[" + folder.Im() +
                      "connect.cfg] result=1",
                  calls[0]);
        // The window is read from the logged SetLoginType line, then checked below against the
        // live window.
        HWND window = folder.NotifyWindow(loader->Id());
        std::ostringstream loginType;
        loginType << "UPZ_SetLoginType firm=[RWZQ] mode=0 window="
                  << reinterpret_cast<ULONG_PTR>(window) << " message=1134 option=1 reserved=0";
        EXPECT_EQ(loginType.str(), calls[1]);
        EXPECT_EQ("UPZ_Login kind=0 account=[" + account +
                      "] password_length=0 extra_length=0 flags=0 result=1",
                  calls[2]);

        // The window must belong to the loader's process, be hidden, and be a tool window titled
        // PZLoader.
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        EXPECT_EQ(loader->Id(), owner);
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        char title[32] = {};
        GetWindowTextA(window, title, sizeof title);
        EXPECT_STREQ("PZLoader", title);

        // "0 0" is the pair that ends the loader, after which UPZ_Uninit must be the last call.
        folder.Notify(loader->Id(), "0 0\n");
        ASSERT_TRUE(loader->WaitForExit(15000));
        EXPECT_EQ("UPZ_Uninit", folder.Calls(loader->Id()).back());
    }
}

// The working folder ends in 運 (DF 5C), whose second byte is the byte of '\' and no separator.
TEST(LoaderTest, FindsItsSettingsInAWorkingFolderNamedWithATrailByteLikeABackslash) {
    LoaderFolder folder(nullptr, "SoftwareCenter\\海運");
    auto loader = folder.StartFor("8801");
    ASSERT_TRUE(loader->Started());
    ASSERT_TRUE(folder.WaitForCall(loader->Id(), "UPZ_Login"));
    EXPECT_EQ("UPZ_Init work=[" + folder.Im() + "] data=[T0002] config=[" + folder.Im() + "connect.cfg] result=1",
              folder.CallStartingWith(loader->Id(), "UPZ_Init"));
    folder.Notify(loader->Id(), "0 0\n");
    EXPECT_TRUE(loader->WaitForExit(15000));
}

TEST(LoaderTest, AcceptsTheArgumentAfterAQuotedProgramName) {
    LoaderFolder folder;
    std::string program = "\"" + folder.Im() + "PZLoader.exe\"";
    // A quoted program path, then a blank and the ciphertext.
    auto loader = folder.Start(program + " " + folder.EncryptAccount("8801"));
    ASSERT_TRUE(folder.WaitForCall(loader->Id(), "UPZ_Login"));
    // The decrypted account appears in brackets in the login line.
    EXPECT_NE(std::string::npos, folder.CallStartingWith(loader->Id(), "UPZ_Login").find("[8801]"));
}

TEST(LoaderTest, EndsOnlyOnTheEndNotification) {
    LoaderFolder folder;
    auto loader = folder.StartFor("880012345678");
    ASSERT_TRUE(folder.WaitForCall(loader->Id(), "UPZ_Login"));

    // Neither pair is "0 0". Waiting for "posted 0 1" makes sure both were posted before the end
    // notification is written.
    folder.Notify(loader->Id(), "1 0\n0 1\n");
    ASSERT_TRUE(folder.WaitForCall(loader->Id(), "posted 0 1"));
    folder.Notify(loader->Id(), "0 0\n");
    ASSERT_TRUE(loader->WaitForExit(15000));

    // Had either earlier message ended the loader, the library would have been released before
    // the end notification could be posted.
    std::vector<std::string> calls = folder.Calls(loader->Id());
    // The last four lines: three postings, each reported ok, then the release.
    std::vector<std::string> tail(calls.end() - 4, calls.end());
    EXPECT_EQ((std::vector<std::string>{"posted 1 0 ok", "posted 0 1 ok", "posted 0 0 ok",
                                        "UPZ_Uninit"}),
              tail);
}

TEST(LoaderTest, ClosingTheWindowReleasesTheLibrary) {
    LoaderFolder folder;
    auto loader = folder.StartFor("880012345678");
    ASSERT_TRUE(folder.WaitForCall(loader->Id(), "UPZ_Login"));
    // WM_CLOSE is posted straight to the loader's hidden window.
    PostMessageA(folder.NotifyWindow(loader->Id()), WM_CLOSE, 0, 0);
    ASSERT_TRUE(loader->WaitForExit(15000));
    EXPECT_EQ("UPZ_Uninit", folder.Calls(loader->Id()).back());
}

TEST(LoaderTest, SecondLoaderForTheSameAccountEndsAtOnce) {
    LoaderFolder folder;
    // The same ciphertext is reused, so both loaders get the same account.
    std::string argument = " " + folder.EncryptAccount("880012345678");
    auto first = folder.Start(argument);
    // On failure, shows whether the first loader still runs, together with the whole log.
    ASSERT_TRUE(folder.WaitForCall(first->Id(), "UPZ_Login"))
        << "running: " << first->Running()
        << "; the library's log:\n" << testsupport::ReadWholeFile(folder.Im() + "PZStandIn.log");

    auto second = folder.Start(argument);
    ASSERT_TRUE(second->Started());
    // The second loader for the same account exits without calling the library at all.
    ASSERT_TRUE(second->WaitForExit(15000));
    EXPECT_TRUE(folder.Calls(second->Id()).empty());

    // A different account is not blocked by the first, and both keep running side by side.
    auto other = folder.StartFor("880087654321");
    ASSERT_TRUE(folder.WaitForCall(other->Id(), "UPZ_Login"));
    EXPECT_TRUE(first->Running());
    EXPECT_TRUE(other->Running());

    folder.Notify(first->Id(), "0 0\n");
    folder.Notify(other->Id(), "0 0\n");
    EXPECT_TRUE(first->WaitForExit(15000));
    EXPECT_TRUE(other->WaitForExit(15000));
}

TEST(LoaderTest, EndsWithoutSigningInOnABadArgument) {
    LoaderFolder folder;
    const std::string commandLines[] = {
        "",
        " ",
        " !!!!",
        " AAAAAAAAAAAAAAAA",                                         // 12 bytes, not whole blocks
        " " + folder.EncryptAccount(std::string(50, '8')),           // one character too many
        " " + folder.EncryptAccount(std::string(300, '8')),
    };
    // Each case must end the loader before any library call is logged; the 50-character account is
    // one more than the 49 accepted in the sign-in test.
    for (const std::string& commandLine : commandLines) {
        auto loader = folder.Start(commandLine);
        ASSERT_TRUE(loader->Started());
        EXPECT_TRUE(loader->WaitForExit(15000)) << commandLine;
        EXPECT_TRUE(folder.Calls(loader->Id()).empty()) << commandLine;
    }
}

TEST(LoaderTest, FailedStartStillReleasesTheLibrary) {
    // An Init result of 0 stops right after UPZ_Init, and a Login result of 0 still passes through
    // SetLoginType and Login. Both end with UPZ_Uninit and exit without any notification.
    struct Case {
        int init, login;
        std::vector<std::string> calls;
    } cases[] = {
        {0, 1, {"UPZ_Init", "UPZ_Uninit"}},
        {1, 0, {"UPZ_Init", "UPZ_SetLoginType", "UPZ_Login", "UPZ_Uninit"}},
    };
    for (const Case& c : cases) {
        LoaderFolder folder;
        folder.SetResults(c.init, c.login);
        auto loader = folder.StartFor("880012345678");
        ASSERT_TRUE(loader->WaitForExit(15000));
        EXPECT_EQ(c.calls, FirstWords(folder.Calls(loader->Id())));
    }
}

TEST(LoaderTest, ReadsTheKeySettingBesideTheLibrary) {
    // The setting sits beside the copied PZEncrypt.dll, which both the loader and EncryptAccount
    // load, so the account round-trips under the new key.
    LoaderFolder folder("loader_side_key_test");
    auto loader = folder.StartFor("880012345678");
    ASSERT_TRUE(folder.WaitForCall(loader->Id(), "UPZ_Login"));
    EXPECT_NE(std::string::npos,
              folder.CallStartingWith(loader->Id(), "UPZ_Login").find("[880012345678]"));
    folder.Notify(loader->Id(), "0 0\n");
    EXPECT_TRUE(loader->WaitForExit(15000));

    // A text made under the default key does not give the account to this loader.
    LoaderFolder defaultKey;
    // Started in the folder that has the setting, but with a ciphertext made under the default
    // key.
    auto stranger = folder.Start(" " + defaultKey.EncryptAccount("880012345678"));
    // Waits until the loader has either exited or logged a login; the result is not checked,
    // because the check below holds for either outcome.
    WaitUntil([&] {
        return !stranger->Running() ||
               !folder.CallStartingWith(stranger->Id(), "UPZ_Login").empty();
    });
    // The login line, if there is one, must not carry the account.
    EXPECT_EQ(std::string::npos,
              folder.CallStartingWith(stranger->Id(), "UPZ_Login").find("[880012345678]"));
}

}  // namespace
