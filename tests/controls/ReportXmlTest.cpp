// The report's XML form: the exact file for a known report, the round trip, reading into a kept
// layout, and files that are damaged or hostile.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "ReportFixture.h"
#include "testsupport/OutsizedXml.h"
#include "testsupport/EarlierReader.h"
#include "wexgrid/BarChart3D.h"
#include "wexgrid/ComplexCurveChart.h"
#include "wexgrid/CurveChart.h"

namespace {

// Reads in binary so the CR LF line ends stay as written; a file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes in binary and truncates, so the file holds exactly the given bytes with no CR added.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class ReportXmlFixture : public ReportFixture {
protected:
    // Builds a report with two columns, the second proportional at 60%, two main rows (the second
    // with only cell 1), and a titled, coloured sub-form holding one empty row.
    void BuildSample() {
        MakeReport(400, 300, 0);
        GRID_COLUMN columns[2];
        columns[0].strText = "代码";
        // The column text holds <, & and >, which the file must escape.
        columns[1].strText = "名称 <&>";
        columns[1].nLayoutType = 1;
        columns[1].nScale = 60;
        report->InitColumns(columns, 2);
        CDataGridRow row;
        row.InsertCell(0, "600000");
        row.InsertCell(1, "浦发银行");
        report->PushRow(row);
        CDataGridRow second;
        // A text holding a double quote; the known form writes it with &quot; inside single
        // quotes.
        second.InsertCell(1, "x\"y");
        report->PushRow(second);
        CDataGrid sub;
        sub.SetTitle("明细");
        // In the file these colours appear as decimal COLORREFs: RGB(1,2,3) = 1 + 2×256 + 3×65536
        // = 197121, and RGB(4,5,6) = 394500.
        sub.SetBgColor(RGB(1, 2, 3), RGB(4, 5, 6));
        report->PushSubForm(sub);
        CDataGridRow empty;
        // Pushes an empty row into sub-form 0, which the file shows as a bare <Row />.
        report->PushRow(empty, 0);
        // The layout must run before export so the proportional width is saved: 400 less the fixed
        // 100 leaves 300, and 60% of it gives nWidth 180.
        Pump();
    }
    std::string path = BesideTest("report_test.xml");
};

// What the sample report is saved as: no declaration, attributes in their fixed order, GBK text;
// the file is written in text mode, so its lines end in CR LF (Golden()).
const char kGolden[] =
    "<ZebraReport b2ColorMode=\"0\" bAutoClearSelected=\"1\" bEnableCopy=\"1\" bEnableDragColumnWidth=\"1\" "
    "bEnableSelectedBgColor=\"1\" bEnableSelectedFontColor=\"1\" bEnableSelectRow=\"1\" bEnableSort=\"1\" "
    "bEnableZebraStyle=\"1\" bExpandSelectedRow=\"1\" bHeaderVisible=\"1\" clr2COlorModeBg=\"16777215\" "
    "clr2ColorModeFront=\"0\" clrCellBg=\"16777215\" clrCellBgEx=\"16445931\" clrCellFont=\"0\" "
    "clrGridLine=\"12829635\" clrHeaderBgDark=\"8355711\" clrHeaderBgLight=\"16777215\" "
    "clrHeaderBgNormal=\"15790320\" clrHeaderFont=\"0\" clrReportBg=\"16777215\" clrSelectedBgColor=\"8143903\" "
    "clrSelectedFontColor=\"16777215\" clrSubFormTitleFont=\"13458733\" clrSubFormTitleLine=\"14457712\" "
    "nCellAlign=\"1\" nCellTextMode=\"1\" nGridLineMode=\"0\" nHeaderAlign=\"1\" nHeaderTextMode=\"1\">\n"
    "    <ColumnSet>\n"
    "        <Column bEnableCellFontColor=\"0\" bEnableHeaderFontColor=\"0\" clrCellFont=\"0\" clrHeaderFont=\"0\" "
    "nCellAlign=\"0\" nHeaderAlign=\"0\" nLayoutType=\"0\" nMinWidth=\"50\" nScale=\"100\" nWidth=\"100\" "
    "strText=\"代码\" />\n"
    "        <Column bEnableCellFontColor=\"0\" bEnableHeaderFontColor=\"0\" clrCellFont=\"0\" clrHeaderFont=\"0\" "
    "nCellAlign=\"0\" nHeaderAlign=\"0\" nLayoutType=\"1\" nMinWidth=\"50\" nScale=\"60\" nWidth=\"180\" "
    "strText=\"名称 &lt;&amp;&gt;\" />\n"
    "    </ColumnSet>\n"
    "    <MainGrid m_bEnableBgColor=\"0\" m_bEnableTitleFontColor=\"0\" m_bEnableTitleLineColor=\"0\" "
    "m_bTitleVisible=\"0\" m_clrBg=\"0\" m_clrBgEx=\"0\" m_clrTitleFont=\"0\" m_clrTitleLine=\"0\" m_strTitle=\"\">\n"
    "        <Row>\n"
    "            <Cell Index=\"0\" m_bEnableBgColor=\"0\" m_bEnableFontColor=\"0\" m_clrBg=\"0\" m_clrFont=\"0\" "
    "m_nAlign=\"0\" m_strText=\"600000\" />\n"
    "            <Cell Index=\"1\" m_bEnableBgColor=\"0\" m_bEnableFontColor=\"0\" m_clrBg=\"0\" m_clrFont=\"0\" "
    "m_nAlign=\"0\" m_strText=\"浦发银行\" />\n"
    "        </Row>\n"
    "        <Row>\n"
    "            <Cell Index=\"1\" m_bEnableBgColor=\"0\" m_bEnableFontColor=\"0\" m_clrBg=\"0\" m_clrFont=\"0\" "
    "m_nAlign=\"0\" m_strText='x&quot;y' />\n"
    "        </Row>\n"
    "    </MainGrid>\n"
    "    <DataGrid m_bEnableBgColor=\"1\" m_bEnableTitleFontColor=\"0\" m_bEnableTitleLineColor=\"0\" "
    "m_bTitleVisible=\"1\" m_clrBg=\"197121\" m_clrBgEx=\"394500\" m_clrTitleFont=\"0\" m_clrTitleLine=\"0\" "
    "m_strTitle=\"明细\">\n"
    "        <Row />\n"
    "    </DataGrid>\n"
    "</ZebraReport>\n";

// Inserts a CR before each LF of kGolden, so for example "a>\n" becomes "a>\r\n".
std::string Golden() {
    std::string text;
    for (const char* p = kGolden; *p; ++p) {
        if (*p == '\n') text += '\r';
        text += *p;
    }
    return text;
}

TEST_F(ReportXmlFixture, SavedFileIsExactlyTheKnownForm) {
    BuildSample();
    ASSERT_TRUE(report->ExportXml(path.c_str()));
    // The whole file is compared byte by byte, so any change in attribute order, escaping or line
    // ends fails here.
    EXPECT_EQ(Golden(), ReadFile(path));
    EXPECT_FALSE(report->ExportXml(nullptr));
    // A path in a missing folder fails instead of creating the folder.
    EXPECT_FALSE(report->ExportXml(BesideTest("no such folder\\x.xml").c_str()));
}

// The second byte of 運 (DF 5C) is the byte of '\': neither the file's name nor its folder is cut there.
TEST_F(ReportXmlFixture, AFileOrFolderNamedWithATrailByteLikeABackslashGetsTheWholeReport) {
    BuildSample();
    // The folder's name ends in the character whose trail byte matches a backslash.
    const std::string folder = BesideTest("报表海運");
    // A folder left by an earlier run is accepted.
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    for (const std::string& target : {BesideTest("海運.xml"), folder + "\\report.xml"}) {
        ASSERT_TRUE(report->ExportXml(target.c_str())) << target;
        EXPECT_EQ(Golden(), ReadFile(target)) << target;
        // Each file is deleted as it is checked, so the folder is empty when it is removed below.
        DeleteFileA(target.c_str());
    }
    EXPECT_TRUE(RemoveDirectoryA(folder.c_str())) << "nothing else is left in the folder";
}

TEST_F(ReportXmlFixture, AnExportThatCannotReplaceTheFileKeepsItsBytesAndAnswersFalse) {
    BuildSample();
    const std::string kept = BesideTest("report_kept.xml");
    const std::string old = "<ZebraReport bHeaderVisible=\"0\" />\r\n";
    WriteFile(kept, old);
    // A read-only file cannot be replaced, so the export must fail.
    ASSERT_TRUE(SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(report->ExportXml(kept.c_str()));
    // The attribute is cleared so the file can be read, written again and deleted.
    SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A failed export must not leave the old file truncated or half written.
    EXPECT_EQ(old, ReadFile(kept));
    EXPECT_TRUE(report->ExportXml(kept.c_str()));
    EXPECT_EQ(Golden(), ReadFile(kept));
    DeleteFileA(kept.c_str());
}

// A program that reads the exported file (a spreadsheet, a viewer) may hold it through the whole
// export: sharing writing, as fopen does, it finds the new report whole through its own handle;
// sharing only reading, the file keeps its bytes and the export answers false.
TEST_F(ReportXmlFixture, AnExportIntoAFileAReaderHoldsIsWholeOrNotMadeAtAll) {
    BuildSample();
    const std::string target = BesideTest("report_held.xml");
    const std::string old = "<ZebraReport bHeaderVisible=\"0\" />\r\n";
    for (DWORD share : {DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE), DWORD(FILE_SHARE_READ)}) {
        SCOPED_TRACE(share);
        WriteFile(target, old);
        // The reader opens the file before the export and keeps its handle open throughout.
        testsupport::EarlierReader reader(target, share);
        ASSERT_TRUE(reader.IsOpen());
        const bool shared = (share & FILE_SHARE_WRITE) != 0;
        // The export succeeds only when the reader's share mode allows writing.
        EXPECT_EQ(shared ? TRUE : FALSE, report->ExportXml(target.c_str()));
        // The reader sees the complete new report through its own handle, or, when writing isn't
        // shared, the old bytes unchanged.
        EXPECT_EQ(shared ? Golden() : old, reader.ReadAll());
        reader.Close();
        // After the reader closes, the file on disk matches what the reader saw.
        EXPECT_EQ(shared ? Golden() : old, ReadFile(target));
    }
    DeleteFileA(target.c_str());
}

TEST_F(ReportXmlFixture, ReadingTheFileBackGivesTheSameReport) {
    // kGolden is written with bare LF line ends, so the import must accept them as well as CR LF.
    WriteFile(path, kGolden);
    // The report starts with one column; importing without keeping the layout replaces it with the
    // file's two.
    MakeReport(400, 300, 1);
    ASSERT_TRUE(report->ImportXml(path.c_str(), FALSE));
    Pump();
    EXPECT_EQ(2, report->GetColumnCount());
    EXPECT_STREQ("名称 <&>", report->GetColumn(1)->strText);
    // The comparator isn't stored in the file; imported columns get text order.
    EXPECT_EQ(&_StringLessThan, report->GetColumn(1)->pfnLessThan);
    EXPECT_EQ(2, report->GetRowCount());
    EXPECT_STREQ("浦发银行", report->GetRow(0)->GetCell(1)->GetText());
    // Row 1 had only cell 1, so after the import it still has no cell 0.
    EXPECT_EQ(nullptr, report->GetRow(1)->GetCell(0));
    ASSERT_EQ(1, report->GetSubFormCount());
    EXPECT_STREQ("明细", report->GetSubForm(0)->GetTitle());
    EXPECT_EQ(1, report->GetRowCount(0));
    // The sub-form's empty row is laid out 11 pixels high.
    EXPECT_EQ(11, report->GetRow(0, 0)->GetRowRect().bottom - report->GetRow(0, 0)->GetRowRect().top);
    std::string again = BesideTest("report_again.xml");
    ASSERT_TRUE(report->ExportXml(again.c_str()));
    // Exporting what was read gives the known form again, CR LF line ends included.
    EXPECT_EQ(Golden(), ReadFile(again));
}

TEST_F(ReportXmlFixture, KeepingTheLayoutTakesOnlyTheData) {
    WriteFile(path, kGolden);
    MakeReport(400, 300, 3);
    // With the layout kept, the report's three columns and their texts stay, and only the rows are
    // taken from the file.
    ASSERT_TRUE(report->ImportXml(path.c_str(), TRUE));
    EXPECT_EQ(3, report->GetColumnCount());
    EXPECT_STREQ("Col0", report->GetColumn(0)->strText);
    EXPECT_STREQ("600000", report->GetRow(0)->GetCell(0)->GetText());
}

TEST_F(ReportXmlFixture, AFileWithoutColumnsOrOutOfRangeValuesChangesNothingOrIsClamped) {
    BuildSample();
    std::string before = BesideTest("report_before.xml");
    ASSERT_TRUE(report->ExportXml(before.c_str()));
    WriteFile(path, "<Other bHeaderVisible=\"0\"><MainGrid><Row><Cell Index=\"0\" m_strText=\"x\"/></Row></MainGrid></Other>");
    // Without a ColumnSet the file is refused when the layout isn't kept, even though it has a
    // main grid with a row.
    EXPECT_FALSE(report->ImportXml(path.c_str(), FALSE));
    EXPECT_FALSE(report->ImportXml(BesideTest("missing.xml").c_str(), FALSE));
    std::string after = BesideTest("report_after.xml");
    ASSERT_TRUE(report->ExportXml(after.c_str()));
    // The two failed imports must leave the export exactly as it was.
    EXPECT_EQ(ReadFile(before), ReadFile(after));

    // Any root name is accepted once a ColumnSet is present.
    WriteFile(path, "<Any><ColumnSet><Column nWidth=\"99999999\" nMinWidth=\"-5\" nScale=\"100000\"/></ColumnSet></Any>");
    ASSERT_TRUE(report->ImportXml(path.c_str(), FALSE));
    // Width 99999999 is clamped to 4000, minimum width -5 to 0, and scale 100000 to 100.
    EXPECT_EQ(4000, report->GetColumn(0)->nWidth);
    EXPECT_EQ(0, report->GetColumn(0)->nMinWidth);
    EXPECT_EQ(100, report->GetColumn(0)->nScale);
    Pump();
}

TEST_F(ReportXmlFixture, DamagedFilesNeverCrashAndAFailedReadLeavesTheReportAsItWas) {
    BuildSample();
    std::string before = BesideTest("fuzz_before.xml");
    ASSERT_TRUE(report->ExportXml(before.c_str()));
    std::string reference = ReadFile(before);
    // A fixed seed makes the 300 damaged files the same on every run.
    std::mt19937 random(1214);
    std::string golden(kGolden);
    // A bar chart is added before the closing tag so chart parsing is damaged too.
    golden.insert(golden.rfind("</ZebraReport>"),
                  "    <BarChart3D m_nChartWidth=\"300\" m_nChartHeight=\"120\" m_lfMaxValue=\"10.5\" "
                  "m_nGridSection=\"4\"><Item lfValue=\"1.5\" strName=\"x\" /></BarChart3D>\n");
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = golden;
        // One to six edits per round.
        int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0: bytes[at] = static_cast<char>(random() % 256); break;
            case 1: bytes.erase(at, 1 + random() % 40); break;
            // Inserts one of the eleven characters in the literal, each of which matters to XML
            // syntax or to numbers.
            case 2: bytes.insert(at, 1, "<>\"&='/ 0-9"[random() % 11]); break;
            default: bytes.resize(at); break;
            }
            // Truncating at 0 can empty the text; the "<" keeps the next random() % bytes.size()
            // from dividing by zero.
            if (bytes.empty()) bytes = "<";
        }
        WriteFile(path, bytes);
        std::string current = BesideTest("fuzz_current.xml");
        report->ExportXml(current.c_str());
        // The report's state is captured just before the import so a failed import can be compared
        // with it.
        std::string beforeImport = ReadFile(current);
        // Even rounds keep the layout and odd rounds don't, so both import paths see damaged
        // files.
        if (!report->ImportXml(path.c_str(), round % 2 == 0)) {
            ++failures;
            report->ExportXml(current.c_str());
            // A failed import must leave the report so that it exports exactly the same bytes as
            // before.
            ASSERT_EQ(beforeImport, ReadFile(current)) << "round " << round;
        }
        Pump();
    }
    // At least one round must fail, so the unchanged-report check actually ran.
    EXPECT_GT(failures, 0);
}

// A file deeper or wider than any real report is refused before the parser sees it, on a worker
// thread as on the window's: the import answers FALSE and the report stays as it was.
TEST_F(ReportXmlFixture, AFileDeeperOrWiderThanAnyRealReportIsRefusedAndTheReportKept) {
    BuildSample();
    const std::string sample = BesideTest("report_depth_sample.xml");
    ASSERT_TRUE(report->ExportXml(sample.c_str()));
    // The sample's bytes are what a refused import must leave the report exporting.
    const std::string sampleBytes = ReadFile(sample);
    const std::string current = BesideTest("report_depth_current.xml");
    // Another report, whose column and cell show that it was read.
    const char kNested[] =
        "<ZebraReport><ColumnSet><Column strText=\"深层\"/></ColumnSet>{deep}"
        "<MainGrid><Row><Cell Index=\"0\" m_strText=\"600036\"/></Row></MainGrid></ZebraReport>";
    // Each case states whether its file should load.
    for (const testsupport::Outsized& outsized : testsupport::OutsizedCases()) {
        WriteFile(path, testsupport::OutsizedXml(kNested, 1, outsized));
        testsupport::OnWorkerThenHere([&] {
            // The sample is reloaded on each run, so a case that loads doesn't change the starting
            // state for the next case.
            ASSERT_TRUE(report->ImportXml(sample.c_str(), FALSE)) << "each run starts from the sample";
            ASSERT_EQ(outsized.loads, report->ImportXml(path.c_str(), FALSE) != FALSE) << outsized.What();
            if (outsized.loads) {
                // A loaded file replaces the whole report: one column and one row, with the texts
                // from kNested.
                ASSERT_EQ(1, report->GetColumnCount());
                ASSERT_EQ(1, report->GetRowCount());
                EXPECT_STREQ("深层", report->GetColumn(0)->strText);
                EXPECT_STREQ("600036", report->GetRow(0)->GetCell(0)->GetText());
            } else {
                ASSERT_TRUE(report->ExportXml(current.c_str()));
                // A refused file must leave the report exporting exactly the sample's bytes.
                EXPECT_TRUE(sampleBytes == ReadFile(current)) << outsized.What() << ": the report changed";
            }
        });
        Pump();
    }
    // The files are deleted so no run leaves them beside the test.
    for (const std::string& file : {path, sample, current}) DeleteFileA(file.c_str());
}

}  // namespace

namespace {

TEST_F(ReportXmlFixture, BarChartsTravelWithTheirBarsAndReals) {
    // The chart is pushed into a report with two columns.
    MakeReport(400, 300, 2);
    CBarChart3D chart;
    chart.SetTitle("柱状图");
    chart.SetMaxMinValue(100, -50);
    chart.SetPrecision(3);
    chart.SetAxisName("月份", "金额");
    chart.PushBar("一月", 0.1);
    chart.PushBar("二月", -12.5);
    report->PushSubForm(chart);
    Pump();
    ASSERT_TRUE(report->ExportXml(path.c_str()));
    std::string text = ReadFile(path);
    // The chart's title attributes come first in fixed order; the text stops at m_clrDefText=
    // because the value that follows isn't checked.
    EXPECT_NE(std::string::npos, text.find("<BarChart3D m_bEnableTitleFontColor=\"0\" m_bEnableTitleLineColor=\"0\" "
                                           "m_bTitleVisible=\"1\" m_clrTitleFont=\"0\" m_clrTitleLine=\"0\" "
                                           "m_strTitle=\"柱状图\" m_clrDefText="));
    // Reals are written with ten decimal places: 100 becomes "100.0000000000".
    EXPECT_NE(std::string::npos, text.find("m_lfMaxValue=\"100.0000000000\" m_lfMinValue=\"-50.0000000000\""));
    // Each bar's value is written before its name: 0.1 becomes "0.1000000000".
    EXPECT_NE(std::string::npos, text.find("lfValue=\"0.1000000000\" strName=\"一月\""));

    // A fresh report with one column reads the file back, so nothing survives from the report that
    // exported it.
    MakeReport(400, 300, 1);
    ASSERT_TRUE(report->ImportXml(path.c_str(), FALSE));
    ASSERT_EQ(1, report->GetSubFormCount());
    ASSERT_EQ(SUBFORM_BARCHART3D, report->GetSubForm(0)->GetSubType());
    CBarChart3D* back = static_cast<CBarChart3D*>(report->GetSubForm(0));
    ASSERT_EQ(2, back->GetBarCount());
    EXPECT_STREQ("二月", back->GetBar(1)->strName);
    EXPECT_DOUBLE_EQ(-12.5, back->GetBar(1)->lfValue);
    // Precision and axis names come back as well as the bars.
    EXPECT_EQ(3, back->m_nPrecision);
    EXPECT_STREQ("金额", back->m_strVAxisName);
    std::string again = BesideTest("report_chart_again.xml");
    ASSERT_TRUE(report->ExportXml(again.c_str()));
    // Exporting what was read gives back the same text, so nothing is lost or changed on the round
    // trip.
    EXPECT_EQ(text, ReadFile(again));
    Pump();
}

TEST_F(ReportXmlFixture, ChartValuesOutOfRangeAreBroughtIntoRange) {
    MakeReport(400, 300, 1);
    WriteFile(path, "<ZebraReport><ColumnSet><Column strText=\"a\"/></ColumnSet>"
                    "<BarChart3D m_nChartWidth=\"99999999\" m_nChartHeight=\"-3\" m_nGridSection=\"0\" "
                    "m_nPrecision=\"-7\" m_nViewDeep=\"100000\" m_lfMaxValue=\"nan\"><Item lfValue=\"1e999\"/></BarChart3D>"
                    "</ZebraReport>");
    ASSERT_TRUE(report->ImportXml(path.c_str(), FALSE));
    ASSERT_EQ(1, report->GetSubFormCount());
    CBarChart3D* chart = static_cast<CBarChart3D*>(report->GetSubForm(0));
    // Width 99999999 is clamped to 4000, height -3 to 1, a grid section of 0 to 1, precision -7 to
    // 0, and view depth 100000 to 200.
    EXPECT_EQ(4000, chart->GetChartWidth());
    EXPECT_EQ(1, chart->GetChartHeight());
    EXPECT_EQ(1, chart->m_nGridSection);
    EXPECT_EQ(0, chart->m_nPrecision);
    EXPECT_EQ(200, chart->m_nViewDeep);
    // "nan" for the maximum and 1e999, which overflows a double, must both end up finite.
    EXPECT_TRUE(std::isfinite(chart->m_lfMaxValue));
    ASSERT_EQ(1, chart->GetBarCount());
    EXPECT_TRUE(std::isfinite(chart->GetBar(0)->lfValue));
    Pump();   // the chart lays itself out and draws without trouble
}

}  // namespace

namespace {

TEST_F(ReportXmlFixture, CurveChartsTravelWithTheirCommentsPointsAndCurves) {
    MakeReport(400, 300, 2);
    CCurveChart curve;
    curve.SetTitle("走势");
    // Four bounds are set for the curve chart.
    curve.SetMaxMinValue(10, 0, 5, -5);
    curve.SetCurveMode(CM_SIGNED_AREA);
    curve.InsertComment(2.5, "高点");
    curve.InsertPoint(0, 1.25);
    curve.InsertPoint(1, -0.5);
    report->PushSubForm(curve);
    CComplexCurveChart complex;
    complex.SetTitle("组合");
    complex.Enable2CoorMode(TRUE);
    SINGLE_CURVE line;
    line.m_curvType = 0;
    line.m_strName = "甲";
    // The same single point (1,2) is given to both curves.
    line.m_vecItems.push_back(CURVEITEM{1, 2});
    // The second argument decides the set: FALSE puts this curve among the curves and TRUE below
    // puts the bar curve among the extra ones, giving one of each.
    complex.AddCurve(line, FALSE, TRUE, RGB(10, 20, 30));
    SINGLE_CURVE bars = line;
    bars.m_curvType = 1;
    bars.m_strName = "乙";
    complex.AddCurve(bars, TRUE, TRUE, RGB(40, 50, 60));
    complex.InsertComment(1, "注");
    report->PushSubForm(complex);
    Pump();
    ASSERT_TRUE(report->ExportXml(path.c_str()));
    std::string text = ReadFile(path);
    EXPECT_NE(std::string::npos, text.find("<CommentSet>"));
    EXPECT_NE(std::string::npos, text.find("<Comment lfXVal=\"2.5000000000\" strComment=\"高点\" />"));
    // The second point was inserted at x = 1 with y = -0.5.
    EXPECT_NE(std::string::npos, text.find("<Item lfXVal=\"1.0000000000\" lfYVal=\"-0.5000000000\" />"));
    // RGB(40,50,60) is written as 40 + 50×256 + 60×65536 = 3945000.
    EXPECT_NE(std::string::npos, text.find("<Curve m_curvType=\"1\" m_strName=\"乙\" m_clrCurve=\"3945000\">"));

    MakeReport(400, 300, 1);
    ASSERT_TRUE(report->ImportXml(path.c_str(), FALSE));
    ASSERT_EQ(2, report->GetSubFormCount());
    ASSERT_EQ(SUBFORM_CURVECHART, report->GetSubForm(0)->GetSubType());
    CCurveChart* curveBack = static_cast<CCurveChart*>(report->GetSubForm(0));
    ASSERT_EQ(2u, curveBack->m_vecItems.size());
    EXPECT_DOUBLE_EQ(-0.5, curveBack->m_vecItems[1].lfYVal);
    EXPECT_EQ(CM_SIGNED_AREA, curveBack->m_nCurvMode);
    ASSERT_EQ(SUBFORM_COMPLEXCURVECHART, report->GetSubForm(1)->GetSubType());
    CComplexCurveChart* complexBack = static_cast<CComplexCurveChart*>(report->GetSubForm(1));
    EXPECT_EQ(1, complexBack->GetCurveCount());
    EXPECT_EQ(1, complexBack->GetExCurveCount());
    // The colour comes back for curve 0 of the extra set.
    EXPECT_EQ(RGB(40, 50, 60), complexBack->GetCurveColor(0, TRUE));
    std::string again = BesideTest("report_curves_again.xml");
    ASSERT_TRUE(report->ExportXml(again.c_str()));
    // Re-exporting gives the same text, so comments, points and both curve sets survive the round
    // trip.
    EXPECT_EQ(text, ReadFile(again));
    Pump();
}

TEST_F(ReportXmlFixture, CurveChartNumbersFromAFileAreBroughtIntoRange) {
    MakeReport(400, 300, 1);
    // A ColumnSet with no columns is enough for the import to be accepted.
    WriteFile(path, "<R><ColumnSet/>"
                    "<CurveChart m_nCurvMode=\"77\" m_nHGridSection=\"0\" m_nVPrecision=\"99\"><ItemSet>"
                    "<Item lfXVal=\"3\" lfYVal=\"4\"/><Item lfYVal=\"5\"/></ItemSet></CurveChart>"
                    "<ComplexCurveChart m_nDefColorIndex=\"-13\"><CurveSet><Curve m_curvType=\"9\">"
                    "<Item/></Curve></CurveSet></ComplexCurveChart></R>");
    ASSERT_TRUE(report->ImportXml(path.c_str(), FALSE));
    ASSERT_EQ(2, report->GetSubFormCount());
    CCurveChart* curve = static_cast<CCurveChart*>(report->GetSubForm(0));
    // The unknown mode 77 is kept as it was read.
    EXPECT_EQ(77, static_cast<int>(curve->m_nCurvMode));   // kept as given: it draws as a line
    EXPECT_EQ(1, curve->m_nHGridSection);
    // A horizontal grid section of 0 is raised to 1, and a vertical precision of 99 is lowered to
    // 10.
    EXPECT_EQ(10, curve->m_nVPrecision);
    ASSERT_EQ(2u, curve->m_vecItems.size());
    EXPECT_DOUBLE_EQ(3, curve->m_vecItems[1].lfXVal);   // a missing value keeps the one before
    CComplexCurveChart* complex = static_cast<CComplexCurveChart*>(report->GetSubForm(1));
    EXPECT_GE(complex->m_nDefColorIndex, 0);
    // The default colour index -13 is brought into the range 0 to 5.
    EXPECT_LT(complex->m_nDefColorIndex, 6);
    // A curve of unknown type 9 with one empty item is still read as a curve.
    EXPECT_EQ(1, complex->GetCurveCount());
    Pump();
}

}  // namespace

namespace {

// A report whose main grid has every setting away from its default, with rows and a sub-form.
class PartialImportFixture : public ReportXmlFixture {
protected:
    // Sets every main-grid setting away from its default and adds three rows and one sub-form, so
    // the tests can see which ones an import changes.
    void SetUp() override {
        ReportXmlFixture::SetUp();
        MakeReport(400, 300, 2);
        AddRows(3);
        CDataGrid& main = report->GetMainGrid();
        main.m_bEnableBgColor = TRUE;
        main.m_bEnableTitleFontColor = TRUE;
        main.m_bEnableTitleLineColor = TRUE;
        main.m_bTitleVisible = TRUE;
        main.m_clrBg = RGB(10, 20, 30);
        main.m_clrBgEx = RGB(40, 50, 60);
        main.m_clrTitleFont = RGB(70, 80, 90);
        main.m_clrTitleLine = RGB(100, 110, 120);
        main.m_strTitle = "主表";
        CDataGrid sub;
        sub.SetTitle("旧明细");
        report->PushSubForm(sub);
        Pump();
    }
    // Checks that every main-grid setting still has the value SetUp gave it, with the title given
    // by the caller.
    void ExpectMainGridSettingsKept(const char* title) {
        const CDataGrid& main = report->GetMainGrid();
        EXPECT_TRUE(main.m_bEnableBgColor);
        EXPECT_TRUE(main.m_bEnableTitleFontColor);
        EXPECT_TRUE(main.m_bEnableTitleLineColor);
        EXPECT_TRUE(main.m_bTitleVisible);
        EXPECT_EQ(RGB(10, 20, 30), main.m_clrBg);
        EXPECT_EQ(RGB(40, 50, 60), main.m_clrBgEx);
        EXPECT_EQ(RGB(70, 80, 90), main.m_clrTitleFont);
        EXPECT_EQ(RGB(100, 110, 120), main.m_clrTitleLine);
        EXPECT_STREQ(title, main.m_strTitle);
    }
};

TEST_F(PartialImportFixture, AMainGridAttributeTheFileLeavesOutKeepsItsValue) {
    WriteFile(path, "<ZebraReport><MainGrid m_clrBg=\"255\" m_strTitle=\"新\">"
                    "<Row><Cell Index=\"1\" m_strText=\"x\"/></Row></MainGrid></ZebraReport>");
    ASSERT_TRUE(report->ImportXml(path.c_str(), TRUE));
    Pump();
    const CDataGrid& main = report->GetMainGrid();
    // The file's value 255 is a COLORREF whose low byte is red, so it reads as RGB(255,0,0).
    EXPECT_EQ(RGB(255, 0, 0), main.m_clrBg);
    EXPECT_STREQ("新", main.m_strTitle);
    EXPECT_TRUE(main.m_bEnableBgColor);
    EXPECT_TRUE(main.m_bTitleVisible);
    EXPECT_EQ(RGB(40, 50, 60), main.m_clrBgEx);
    EXPECT_EQ(RGB(100, 110, 120), main.m_clrTitleLine);
    ASSERT_EQ(1, report->GetRowCount());
    // Only cell 1 is given, and it is read at index 1.
    EXPECT_STREQ("x", report->GetRow(0)->GetCell(1)->GetText());
    // The file has no sub-forms, so the old one goes even though the layout is kept.
    EXPECT_EQ(0, report->GetSubFormCount());
}

TEST_F(PartialImportFixture, AFileWithoutAMainGridTakesOnlyTheMainGridsRows) {
    // Without the layout kept and with it kept: the main grid's own settings never change.
    for (BOOL keepLayout : {TRUE, FALSE}) {
        WriteFile(path, "<ZebraReport><ColumnSet><Column strText=\"a\"/><Column strText=\"b\"/></ColumnSet>"
                        "<DataGrid m_strTitle=\"新明细\"><Row/></DataGrid></ZebraReport>");
        ASSERT_TRUE(report->ImportXml(path.c_str(), keepLayout)) << keepLayout;
        Pump();
        ExpectMainGridSettingsKept("主表");
        // The file has no main grid, yet the main grid's rows are cleared while its settings stay.
        EXPECT_EQ(0, report->GetRowCount());
        ASSERT_EQ(1, report->GetSubFormCount());
        EXPECT_STREQ("新明细", report->GetSubForm(0)->GetTitle());
        // Rows are added again so the second pass also starts with rows to clear.
        AddRows(2);
    }
}

TEST_F(PartialImportFixture, AnUnknownCurveModeIsKeptAndWrittenAsGiven) {
    WriteFile(path, "<ZebraReport><CurveChart m_nCurvMode=\"7\" m_nChartWidth=\"200\" m_nChartHeight=\"100\">"
                    "<ItemSet><Item lfXVal=\"1\" lfYVal=\"2\"/><Item lfXVal=\"2\" lfYVal=\"3\"/></ItemSet>"
                    "</CurveChart></ZebraReport>");
    ASSERT_TRUE(report->ImportXml(path.c_str(), TRUE));
    // Pumping lays out and draws the chart with mode 7.
    Pump();   // the chart draws with the mode it has
    ASSERT_EQ(1, report->GetSubFormCount());
    ASSERT_EQ(SUBFORM_CURVECHART, report->GetSubForm(0)->GetSubType());
    EXPECT_EQ(7, static_cast<int>(static_cast<CCurveChart*>(report->GetSubForm(0))->m_nCurvMode));
    ASSERT_TRUE(report->ExportXml(path.c_str()));
    // Export writes the mode back as read, not replaced by a known one.
    EXPECT_NE(std::string::npos, ReadFile(path).find("m_nCurvMode=\"7\""));
}

}  // namespace
