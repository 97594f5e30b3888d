// The more-functions menu: the installed programs of the software manager's catalogue with their
// icons scaled to 18 x 18 beside the pictures, icon names kept inside the resource folder, and the
// software manager started for the chosen program.
#include <windows.h>

#include <gdiplus.h>
#include <gtest/gtest.h>

#include "CxImage.h"
#include "MainResources.h"
#include "SoftwareCatalogue.h"
#include "main_test_support.h"
#include "shell/IMainDlg.h"
#include "testsupport/OutsizedXml.h"
#include "testsupport/Files.h"

namespace {

using maintest::Click;
using maintest::MenuRecorder;
using maintest::RunModally;

// Writes a size x size PNG filled with one opaque colour through GDI+. It looks the PNG encoder up
// by its MIME type and returns false when none is listed or when the save fails, so callers can
// ASSERT on it before relying on the file.
bool WritePng(const std::string& path, int size) {
    UINT count = 0, bytes = 0;
    // GDI+ hands out its encoder list in two steps: first the count and byte size, then the
    // ImageCodecInfo array together with the strings it points into, all in one buffer of that
    // size.
    Gdiplus::GetImageEncodersSize(&count, &bytes);
    std::vector<BYTE> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, bytes, encoders);
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(encoders[i].MimeType) != L"image/png") continue;
        Gdiplus::Bitmap picture(size, size, PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(&picture);
        Gdiplus::SolidBrush brush(Gdiplus::Color(255, 200, 40, 40));
        graphics.FillRectangle(&brush, 0, 0, size, size);
        // The path is widened char by char, which maps ASCII paths as they are.
        std::wstring wide(path.begin(), path.end());
        return picture.Save(wide.c_str(), &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
    }
    return false;
}

// software\ of the test host's program folder: the catalogue, the pictures and a software
// manager that records its command line; removed at the end.
class SoftwareFolder {
public:
    SoftwareFolder() : m_root(maintest::Folder() + "software\\") {
        CreateDirectoryA(m_root.c_str(), nullptr);
        CreateDirectoryA((m_root + "config\\").c_str(), nullptr);
        CreateDirectoryA(Resources().c_str(), nullptr);
        CopyFileA((maintest::Folder() + "shell_main_helper.exe").c_str(), (m_root + "Kitharn.exe").c_str(), FALSE);
    }
    // The whole tree goes with the fixture, so each test starts without a catalogue, pictures or
    // an args file from another test.
    ~SoftwareFolder() { testsupport::RemoveTree(m_root); }

    std::string Resources() const { return m_root + "resource\\"; }
    // Wraps the given item elements in the GB2312-declared application/record envelope. The item
    // strings are written as the bytes the test source holds.
    void WriteCatalogue(const std::string& items) {
        testsupport::WriteWholeFile(m_root + "config\\software.xml",
                                    "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<application><record>" + items +
                                        "</record></application>\n");
    }
    // Lets a test turn a catalogue that was read before into a missing one.
    void RemoveCatalogue() { DeleteFileA((m_root + "config\\software.xml").c_str()); }
    // The command lines the software manager was started with, one a line.
    std::string Starts() {
        // The helper makes the file before it writes its line: wait for the whole line.
        std::string text;
        // Polls with 10000 as its limit. On timeout the last read text is returned, possibly
        // empty, and the caller's find then fails with the text printed.
        testsupport::WaitUntil([&] {
            text = testsupport::ReadWholeFile(m_root + "Kitharn.exe.args.txt");
            return !text.empty() && text.back() == '\n';
        }, 10000);
        return text;
    }

private:
    std::string m_root;
};

class SoftwareMenuTest : public ::testing::Test {
protected:
    // The dialog object records its hooks into objects.log and is registered as "MainDlgObj", so
    // code that looks that name up reaches this instance.
    void SetUp() override {
        main.reset(new CMainDlgInterfaceImpl(maintest::RecordingHooks(objects.log)));
        objects.Register("MainDlgObj", static_cast<IMainDlg*>(main.get()));
    }
    // The dialog is destroyed here, before the member destructors remove the software folder and
    // the registered objects.
    void TearDown() override { main.reset(); }

    // Turns each recorded item into "<id> <text>", so a whole menu is compared in one expectation.
    std::vector<std::string> Items(const MenuRecorder::Menu& menu) {
        std::vector<std::string> items;
        for (const auto& item : menu.items) items.push_back(std::to_string(item.id) + " " + item.text);
        return items;
    }

    maintest::RegisteredObjects objects;
    maintest::TrayRecorder tray;
    // A fixture member, so the folder exists before SetUp builds the dialog and is removed after
    // each test.
    SoftwareFolder software;
    std::unique_ptr<CMainDlgInterfaceImpl> main;
};

// The only entry has state 1 and gets no item. The menu then holds just the fallback item 5000,
// and choosing it starts the manager without a program id.
TEST_F(SoftwareMenuTest, WithoutInstalledProgramsOneItemOpensTheSoftwareManager) {
    software.WriteCatalogue("<item id=\"4\" name=\"未装\" state=\"1\" ico=\"a.png\"/>");
    MenuRecorder menus;
    // The recorder answers the tracked menu with this id, as if the user picked it.
    menus.Answer(ID_SOFTWARE_FIRST);
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_RADIO_MOREFUNCTION);
        // Gives the message loop time, so the menu and the start it triggers happen inside the
        // modal run.
        maintest::PumpFor(30);
    });
    ASSERT_EQ(1u, menus.Menus().size());
    EXPECT_EQ(std::vector<std::string>{"5000 更多功能"}, Items(menus.Menus()[0]));
    std::string starts = software.Starts();
    EXPECT_NE(std::string::npos, starts.find("Kitharn.exe")) << starts;
    EXPECT_EQ(std::string::npos, starts.find("-softid")) << starts;
}

// Of five entries, only those with state 3 or 2 and a non-zero id get items, each as
// ID_SOFTWARE_FIRST plus the catalogue id. For id 3 that is 5000 + 3 = 5003. Id 0 and state 1 are
// dropped.
TEST_F(SoftwareMenuTest, InstalledProgramsBecomeItemsWithTheirScaledIcons) {
    ASSERT_TRUE(WritePng(software.Resources() + "quote.png", 40));
    ASSERT_TRUE(WritePng(software.Resources() + "noimage.png", 32));
    ASSERT_TRUE(WritePng(software.Resources() + "Chart.PNG", 24));
    software.WriteCatalogue(
        "<item id=\"3\" name=\"行情宝\" state=\"3\" ico=\"quote.png\"/>"
        "<item id=\"7\" name=\"资讯通\" state=\"2\" ico=\"missing.png\"/>"
        "<item id=\"8\" name=\"图表\" state=\"3\" ico=\"Chart.PNG\"/>"
        "<item id=\"0\" name=\"无号\" state=\"3\" ico=\"quote.png\"/>"
        "<item id=\"9\" name=\"未装\" state=\"1\" ico=\"quote.png\"/>");
    MenuRecorder menus;
    // Picking 5007 should start the manager for catalogue id 7.
    menus.Answer(ID_SOFTWARE_FIRST + 7);
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_RADIO_MOREFUNCTION);
        maintest::PumpFor(30);
    });
    ASSERT_EQ(1u, menus.Menus().size());
    EXPECT_EQ((std::vector<std::string>{"5003 行情宝", "5007 资讯通", "5008 图表"}), Items(menus.Menus()[0]));

    const std::string resources = software.Resources();
    // The skin calls recorded before the menu was shown; each icon is one
    // "menu.image\t<id>\t<path>\n" line.
    std::string dump = menus.Menus()[0].skinCallsBefore;
    EXPECT_NE(std::string::npos, dump.find("menu.image\t5003\t" + resources + "quote_ico.png\n")) << dump;
    // missing.png is not in the folder, so entry 7 takes noimage.png and its copy noimage_ico.png.
    EXPECT_NE(std::string::npos, dump.find("menu.image\t5007\t" + resources + "noimage_ico.png\n")) << dump;
    EXPECT_NE(std::string::npos, dump.find("menu.image\t5008\t" + resources + "Chart_ico.png\n")) << dump;
    // Sources of 40, 32 and 24 pixels must all come out as 18 x 18 copies.
    for (const char* copy : {"quote_ico.png", "noimage_ico.png", "Chart_ico.png"}) {
        CxImage picture;
        ASSERT_TRUE(picture.Load((resources + copy).c_str(), CXIMAGE_FORMAT_PNG)) << copy;
        EXPECT_EQ(18u, picture.GetWidth()) << copy;
        EXPECT_EQ(18u, picture.GetHeight()) << copy;
    }
    // The catalogue's own picture is left as it was.
    CxImage chart;
    ASSERT_TRUE(chart.Load((resources + "Chart.PNG").c_str(), CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(24u, chart.GetWidth());

    // The quote right after Kitharn.exe shows the program path was quoted on the command line,
    // followed by the chosen id.
    EXPECT_NE(std::string::npos, software.Starts().find("Kitharn.exe\" -softid 7"));
}

// The catalogue comes from outside: 5000 - 3985 is the close button's id, 5000 + 1001 lies past
// the range of the menu. Such entries are read but get no item; with none left, the single item
// opens the software manager.
TEST_F(SoftwareMenuTest, IdsOutsideTheMenuRangeGetNoItem) {
    // Each case gives a catalogue, how many entries must be read, and the items expected. In the
    // first case, 1000 maps to 6000 and stays, 3 maps to 5003, and the items keep catalogue order.
    const struct {
        const char* catalogue;
        size_t entries;
        std::vector<std::string> items;
    } cases[] = {
        {"<item id=\"-3985\" name=\"关闭\" state=\"3\" ico=\"a.png\"/>"
         "<item id=\"1001\" name=\"过界\" state=\"3\" ico=\"a.png\"/>"
         "<item id=\"1000\" name=\"末位\" state=\"3\" ico=\"a.png\"/>"
         "<item id=\"3\" name=\"行情宝\" state=\"3\" ico=\"a.png\"/>",
         4, {"6000 末位", "5003 行情宝"}},
        {"<item id=\"-3985\" name=\"关闭\" state=\"3\" ico=\"a.png\"/>"
         "<item id=\"1001\" name=\"过界\" state=\"3\" ico=\"a.png\"/>",
         2, {"5000 更多功能"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catalogue);
        software.WriteCatalogue(c.catalogue);
        MenuRecorder menus;
        // Answer 0 dismisses the menu without a choice, so nothing is started.
        menus.Answer(0);
        RunModally(*main, [&](CMainDlg& dialog) {
            Click(dialog.m_hWnd, IDC_RADIO_MOREFUNCTION);
            maintest::PumpFor(30);
            // The entry count includes the out-of-range entries, so reading and showing are
            // checked apart. It is taken inside the modal run while the dialog lives.
            EXPECT_EQ(c.entries, dialog.GetSoftwareEntries().size());
        });
        ASSERT_EQ(1u, menus.Menus().size());
        EXPECT_EQ(c.items, Items(menus.Menus()[0]));
    }
}

// GetSoftwareInfo returns 1 after a read, 0 for a missing file and -1 for one that does not parse.
// In both failure cases the entries read before stay.
TEST_F(SoftwareMenuTest, ALaterMissingOrBrokenCatalogueKeepsTheLastEntries) {
    software.WriteCatalogue("<item id=\"3\" name=\"行情宝\" state=\"3\" ico=\"quote.png\"/>");
    RunModally(*main, [&](CMainDlg& dialog) {
        EXPECT_EQ(1, dialog.GetSoftwareInfo());
        software.RemoveCatalogue();
        EXPECT_EQ(0, dialog.GetSoftwareInfo());
        ASSERT_EQ(1u, dialog.GetSoftwareEntries().size());
        // A truncated element makes the catalogue unparseable.
        software.WriteCatalogue("<item id=\"5\" name=");
        EXPECT_EQ(-1, dialog.GetSoftwareInfo());
        ASSERT_EQ(1u, dialog.GetSoftwareEntries().size());
        EXPECT_EQ(3, dialog.GetSoftwareEntries()[0].id);
        EXPECT_EQ("行情宝", std::string(dialog.GetSoftwareEntries()[0].name));
    });
}

// A catalogue deeper or wider than any real one is taken as one that does not parse, on the window
// thread and on any other: the entries read before stay.
TEST(SoftwareCatalogueFile, ACatalogueDeeperOrWiderThanAnyRealOneKeepsTheLastEntries) {
    // Needs no dialog: the catalogue reader is called directly with its own folder around it.
    SoftwareFolder software;
    // OutsizedXml fills {deep} per case. c.loads tells whether that case is still within the
    // limits and must parse.
    for (const testsupport::Outsized& c : testsupport::OutsizedCases()) {
        testsupport::WriteWholeFile(
            std::string(SoftwareCataloguePath()),
            testsupport::OutsizedXml("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<application><record>"
                                     "<item id=\"3\" name=\"行情宝\" state=\"3\" ico=\"a.png\"/>"
                                     "</record>{deep}</application>\n",
                                     1, c));
        testsupport::OnWorkerThenHere([&] {
            SCOPED_TRACE(c.What());
            // Seeds one entry with id 9 as a marker. A failed read must leave it as it is, while a
            // good read replaces it with the single entry of id 3.
            std::vector<SoftwareEntry> entries(1);
            entries[0].id = 9;
            EXPECT_EQ(c.loads ? 1 : -1, ReadSoftwareCatalogue(SoftwareCataloguePath(), entries, "SoftwareCatalogueFile"));
            ASSERT_EQ(1u, entries.size());
            EXPECT_EQ(c.loads ? 3 : 9, entries[0].id);
        });
    }
}

TEST(SoftwareIconPath, TakesOnlyAFileOfTheResourceFolderByItsBaseName) {
    SoftwareFolder software;
    const std::string resources = software.Resources();
    testsupport::WriteWholeFile(resources + "evil.png", "x");
    testsupport::WriteWholeFile(resources + "good.png", "x");
    CreateDirectoryA((resources + "pics").c_str(), nullptr);
    // Files under device names, as another program may leave them: the ordinary names open the
    // devices, so only the raw names reach (and remove) the files.
    const char* const devices[] = {"COM1.png", "nul", "CON .png"};
    for (const char* name : devices) testsupport::WriteWholeFile("\\\\?\\" + resources + name, "x");
    const struct {
        const char* ico;
        const char* file;
    } cases[] = {
        {"good.png", "good.png"},
        {"..\\..\\evil.png", "evil.png"},
        {"../../evil.png", "evil.png"},
        {"C:\\Windows\\evil.png", "evil.png"},
        {"c:evil.png", "noimage.png"},
        {"..", "noimage.png"},
        {".", "noimage.png"},
        {"", "noimage.png"},
        {"gone.png", "noimage.png"},
        {"sub\\", "noimage.png"},
        // A folder is no picture; a device would be opened by the window thread, and a serial
        // port may block it.
        {"pics", "noimage.png"},
        {"COM1.png", "noimage.png"},
        {"..\\nul", "noimage.png"},
        {"CON .png", "noimage.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resources + c.file, std::string(SoftwareIconPath(resources.c_str(), c.ico))) << c.ico;
    // Removed by their raw names before the folder's own removal runs.
    for (const char* name : devices) DeleteFileA(("\\\\?\\" + resources + name).c_str());
}

// Only the extension after the last dot of the file name is dropped. Dots in folder names, such as
// soft.d, are kept, and a name without an extension just gets _ico.png. Every copy ends in .png,
// whatever the source type.
TEST(MenuIconCopyPath, NamesTheCopyBesideThePictureWhateverItsExtension) {
    const struct {
        const char* picture;
        const char* copy;
    } cases[] = {
        {"C:\\p\\software\\resource\\a.png", "C:\\p\\software\\resource\\a_ico.png"},
        {"C:\\p\\software\\resource\\A.PNG", "C:\\p\\software\\resource\\A_ico.png"},
        {"C:\\p\\software\\resource\\pic.png.png", "C:\\p\\software\\resource\\pic.png_ico.png"},
        {"C:\\p\\soft.d\\resource\\icon", "C:\\p\\soft.d\\resource\\icon_ico.png"},
        {"C:\\p\\software\\resource\\b.bmp", "C:\\p\\software\\resource\\b_ico.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.copy, std::string(MenuIconCopyPath(c.picture))) << c.picture;
}

}  // namespace
