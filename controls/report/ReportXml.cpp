// The report's XML form: settings, columns, the main grid's rows and every sub-form: data grids
// and the three kinds of chart.
// Reading builds everything apart first and changes the report only when the file is whole.
#include "wexgrid/ZebraReport.h"

#include "wexgrid/BarChart3D.h"
#include "wexgrid/ComplexCurveChart.h"
#include "wexgrid/CurveChart.h"

#include <files/xml_read.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/safe_save.h"

namespace {

// Limits on what a file may ask for: beyond them a report cannot be drawn or laid out sensibly.
const int kMaxColumnWidth = 4000;
// The most columns a file may define, and the bound on the cell indices it may use.
const int kMaxColumns = 1000;
const int kMaxChartSize = 4000;
const int kMaxSections = 100;
const int kMaxPrecision = 10;
const int kMaxViewDeep = 200;
// The complex chart's colour index read from a file is wrapped into 0..5 with this count.
const int kDefaultCurveColours = 6;

// A setting's attribute name paired with its member viewed as an int, so one loop can write and
// read every setting.
struct IntField {
    const char* name;
    int REPORT_GLOBALINFO::*field;
};

// The settings in the order they are written (COLORREF and BOOL are 32-bit values like int).
template <class T>
int REPORT_GLOBALINFO::*AsInt(T REPORT_GLOBALINFO::*field) {
    // Lets one table hold the int, BOOL and COLORREF members alike.
    return reinterpret_cast<int REPORT_GLOBALINFO::*>(field);
}

const std::vector<IntField>& GlobalFields() {
    // Built once, on the first call, and shared by ExportXml and ImportXml, so both directions use
    // the same attribute names.
    static const std::vector<IntField> fields = {
        {"b2ColorMode", AsInt(&REPORT_GLOBALINFO::b2ColorMode)},
        {"bAutoClearSelected", AsInt(&REPORT_GLOBALINFO::bAutoClearSelected)},
        {"bEnableCopy", AsInt(&REPORT_GLOBALINFO::bEnableCopy)},
        {"bEnableDragColumnWidth", AsInt(&REPORT_GLOBALINFO::bEnableDragColumnWidth)},
        {"bEnableSelectedBgColor", AsInt(&REPORT_GLOBALINFO::bEnableSelectedBgColor)},
        {"bEnableSelectedFontColor", AsInt(&REPORT_GLOBALINFO::bEnableSelectedFontColor)},
        {"bEnableSelectRow", AsInt(&REPORT_GLOBALINFO::bEnableSelectRow)},
        {"bEnableSort", AsInt(&REPORT_GLOBALINFO::bEnableSort)},
        {"bEnableZebraStyle", AsInt(&REPORT_GLOBALINFO::bEnableZebraStyle)},
        {"bExpandSelectedRow", AsInt(&REPORT_GLOBALINFO::bExpandSelectedRow)},
        {"bHeaderVisible", AsInt(&REPORT_GLOBALINFO::bHeaderVisible)},
        {"clr2COlorModeBg", AsInt(&REPORT_GLOBALINFO::clr2COlorModeBg)},
        {"clr2ColorModeFront", AsInt(&REPORT_GLOBALINFO::clr2ColorModeFront)},
        {"clrCellBg", AsInt(&REPORT_GLOBALINFO::clrCellBg)},
        {"clrCellBgEx", AsInt(&REPORT_GLOBALINFO::clrCellBgEx)},
        {"clrCellFont", AsInt(&REPORT_GLOBALINFO::clrCellFont)},
        {"clrGridLine", AsInt(&REPORT_GLOBALINFO::clrGridLine)},
        {"clrHeaderBgDark", AsInt(&REPORT_GLOBALINFO::clrHeaderBgDark)},
        {"clrHeaderBgLight", AsInt(&REPORT_GLOBALINFO::clrHeaderBgLight)},
        {"clrHeaderBgNormal", AsInt(&REPORT_GLOBALINFO::clrHeaderBgNormal)},
        {"clrHeaderFont", AsInt(&REPORT_GLOBALINFO::clrHeaderFont)},
        {"clrReportBg", AsInt(&REPORT_GLOBALINFO::clrReportBg)},
        {"clrSelectedBgColor", AsInt(&REPORT_GLOBALINFO::clrSelectedBgColor)},
        {"clrSelectedFontColor", AsInt(&REPORT_GLOBALINFO::clrSelectedFontColor)},
        {"clrSubFormTitleFont", AsInt(&REPORT_GLOBALINFO::clrSubFormTitleFont)},
        {"clrSubFormTitleLine", AsInt(&REPORT_GLOBALINFO::clrSubFormTitleLine)},
        {"nCellAlign", AsInt(&REPORT_GLOBALINFO::nCellAlign)},
        {"nCellTextMode", AsInt(&REPORT_GLOBALINFO::nCellTextMode)},
        {"nGridLineMode", AsInt(&REPORT_GLOBALINFO::nGridLineMode)},
        {"nHeaderAlign", AsInt(&REPORT_GLOBALINFO::nHeaderAlign)},
        {"nHeaderTextMode", AsInt(&REPORT_GLOBALINFO::nHeaderTextMode)},
    };
    return fields;
}

void SetInt(TiXmlElement* element, const char* name, long value) { element->SetAttribute(name, static_cast<int>(value)); }

// "%d": a value that is absent or does not start with a number leaves the target as it was.
template <class T>
void ReadInt(const TiXmlElement* element, const char* name, T& target) {
    const char* text = element->Attribute(name);
    int value = 0;
    // Only a leading integer counts: "12px" reads as 12, while "px" or a missing attribute leaves
    // the target unchanged.
    if (text && std::sscanf(text, "%d", &value) == 1) target = static_cast<T>(value);
}

// "%lf"; a value that is absent, does not start with a number or is not finite is left alone.
void ReadReal(const TiXmlElement* element, const char* name, double& target) {
    const char* text = element->Attribute(name);
    double value = 0;
    // isfinite rejects "nan" and "inf", so the target keeps its value.
    if (text && std::sscanf(text, "%lf", &value) == 1 && std::isfinite(value)) target = value;
}

void SetReal(TiXmlElement* element, const char* name, double value) {
    char text[400];
    // Fixed notation with ten decimals, so 1.5 becomes "1.5000000000". 400 bytes hold even the
    // largest double written this way, about 320 characters.
    std::snprintf(text, sizeof text, "%.10lf", value);
    element->SetAttribute(name, text);
}

CString ReadText(const TiXmlElement* element, const char* name) {
    const char* text = element->Attribute(name);
    // A missing attribute reads as an empty string.
    return CString(text ? text : "");
}

// Callers always pass fixed bounds with low below high.
int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// The data grid's own settings (the nine attributes of its element), not its rows.
void CopyGridSettings(const CDataGrid& from, CDataGrid& to) {
    // ImportXml uses this both ways: to seed the temporary main grid with the current settings,
    // and to copy the result back once the file is read.
    to.m_bEnableBgColor = from.m_bEnableBgColor;
    to.m_bEnableTitleFontColor = from.m_bEnableTitleFontColor;
    to.m_bEnableTitleLineColor = from.m_bEnableTitleLineColor;
    to.m_bTitleVisible = from.m_bTitleVisible;
    to.m_clrBg = from.m_clrBg;
    to.m_clrBgEx = from.m_clrBgEx;
    to.m_clrTitleFont = from.m_clrTitleFont;
    to.m_clrTitleLine = from.m_clrTitleLine;
    to.m_strTitle = from.m_strTitle;
}

// Writes the attributes that a field list names; AttributeReader reads them back through the same
// list, so the two directions cannot drift apart.
class AttributeWriter {
public:
    explicit AttributeWriter(TiXmlElement* element) : m_element(element) {}
    template <class T>
    void Int(const char* name, const T& value) {
        // Every integer-like value is written out as a long passed to SetInt's int.
        SetInt(m_element, name, static_cast<long>(value));
    }
    void Real(const char* name, double value) { SetReal(m_element, name, value); }
    void Text(const char* name, const CString& value) { m_element->SetAttribute(name, value.GetString()); }
    // The range is for reading: a value is written as it is.
    void Ranged(const char* name, int value, int, int) { Int(name, value); }

private:
    TiXmlElement* m_element;
};

class AttributeReader {
public:
    explicit AttributeReader(const TiXmlElement* element) : m_element(element) {}
    template <class T>
    void Int(const char* name, T& target) {
        ReadInt(m_element, name, target);
    }
    void Real(const char* name, double& target) { ReadReal(m_element, name, target); }
    // Unlike Int and Real, a missing attribute clears the text, since ReadText returns an empty
    // string.
    void Text(const char* name, CString& target) { target = ReadText(m_element, name); }
    // Whatever the file says is brought into [low, high].
    void Ranged(const char* name, int& target, int low, int high) {
        ReadInt(m_element, name, target);
        // The clamp applies even when the attribute is missing: nWidth 9000 becomes 4000, -5
        // becomes 0, and an out-of-range current value is pulled in too.
        target = Clamp(target, low, high);
    }

private:
    const TiXmlElement* m_element;
};

// The field lists, in the order the attributes are written. Grid, Cell and the others are const
// for writing.
template <class Io, class Grid>
void DataGridFields(Io& io, Grid& grid) {
    // With a reader, each missing integer keeps the grid's current value, while a missing title
    // becomes empty.
    io.Int("m_bEnableBgColor", grid.m_bEnableBgColor);
    io.Int("m_bEnableTitleFontColor", grid.m_bEnableTitleFontColor);
    io.Int("m_bEnableTitleLineColor", grid.m_bEnableTitleLineColor);
    io.Int("m_bTitleVisible", grid.m_bTitleVisible);
    io.Int("m_clrBg", grid.m_clrBg);
    io.Int("m_clrBgEx", grid.m_clrBgEx);
    io.Int("m_clrTitleFont", grid.m_clrTitleFont);
    io.Int("m_clrTitleLine", grid.m_clrTitleLine);
    io.Text("m_strTitle", grid.m_strTitle);
}

// A cell's fields after its "Index".
template <class Io, class Cell>
void CellFields(Io& io, Cell& cell) {
    io.Int("m_bEnableBgColor", cell.m_bEnableBgColor);
    io.Int("m_bEnableFontColor", cell.m_bEnableFontColor);
    io.Int("m_clrBg", cell.m_clrBg);
    io.Int("m_clrFont", cell.m_clrFont);
    io.Int("m_nAlign", cell.m_nAlign);
    io.Text("m_strText", cell.m_strText);
}

// Widths and shares a file can hold that no screen can show are brought into range.
template <class Io, class Column>
void ColumnFields(Io& io, Column& column) {
    io.Int("bEnableCellFontColor", column.bEnableCellFontColor);
    io.Int("bEnableHeaderFontColor", column.bEnableHeaderFontColor);
    io.Int("clrCellFont", column.clrCellFont);
    io.Int("clrHeaderFont", column.clrHeaderFont);
    io.Int("nCellAlign", column.nCellAlign);
    io.Int("nHeaderAlign", column.nHeaderAlign);
    io.Int("nLayoutType", column.nLayoutType);
    io.Ranged("nMinWidth", column.nMinWidth, 0, kMaxColumnWidth);
    // nScale stays within 0..100. The two widths are clamped independently of each other.
    io.Ranged("nScale", column.nScale, 0, 100);
    io.Ranged("nWidth", column.nWidth, 0, kMaxColumnWidth);
    io.Text("strText", column.strText);
}

// The title of every chart; its size and text colour go through the chart's own accessors.
template <class Io, class Chart>
void ChartTitleFields(Io& io, Chart& chart) {
    // The title fields that every chart kind shares. ExportChart2Xml and ImportChartFromXml add
    // the size and default text colour.
    io.Int("m_bEnableTitleFontColor", chart.m_bEnableTitleFontColor);
    io.Int("m_bEnableTitleLineColor", chart.m_bEnableTitleLineColor);
    io.Int("m_bTitleVisible", chart.m_bTitleVisible);
    io.Int("m_clrTitleFont", chart.m_clrTitleFont);
    io.Int("m_clrTitleLine", chart.m_clrTitleLine);
    io.Text("m_strTitle", chart.m_strTitle);
}

template <class Io, class Chart>
void BarChart3DFields(Io& io, Chart& chart) {
    io.Int("m_clrGrayDark", chart.m_clrGrayDark);
    io.Int("m_clrGrayLight", chart.m_clrGrayLight);
    io.Int("m_clrGrayLine", chart.m_clrGrayLine);
    io.Int("m_clrGrayNormal", chart.m_clrGrayNormal);
    io.Int("m_clrGreenDark", chart.m_clrGreenDark);
    io.Int("m_clrGreenLight", chart.m_clrGreenLight);
    io.Int("m_clrGreenLine", chart.m_clrGreenLine);
    io.Int("m_clrGreenNormal", chart.m_clrGreenNormal);
    io.Int("m_clrRedDark", chart.m_clrRedDark);
    io.Int("m_clrRedLight", chart.m_clrRedLight);
    io.Int("m_clrRedLine", chart.m_clrRedLine);
    io.Int("m_clrRedNormal", chart.m_clrRedNormal);
    io.Real("m_lfMaxValue", chart.m_lfMaxValue);
    io.Real("m_lfMinValue", chart.m_lfMinValue);
    // At least one grid section, precision from 0 to 10, and view depth from 0 to 200.
    io.Ranged("m_nGridSection", chart.m_nGridSection, 1, kMaxSections);
    io.Ranged("m_nPrecision", chart.m_nPrecision, 0, kMaxPrecision);
    io.Ranged("m_nViewDeep", chart.m_nViewDeep, 0, kMaxViewDeep);
    io.Text("m_strHAxisName", chart.m_strHAxisName);
    io.Text("m_strHAxisUnit", chart.m_strHAxisUnit);
    io.Text("m_strVAxisName", chart.m_strVAxisName);
    io.Text("m_strVAxisUnit", chart.m_strVAxisUnit);
}

template <class Io, class Bar>
void BarFields(Io& io, Bar& bar) {
    // With a reader, a bar keeps the zeros ImportBarChart3DFromXml gave it for any missing number.
    io.Int("bCustomColor", bar.bCustomColor);
    io.Int("clrDark", bar.clrDark);
    io.Int("clrLight", bar.clrLight);
    io.Int("clrLine", bar.clrLine);
    io.Int("clrNormal", bar.clrNormal);
    io.Real("lfValue", bar.lfValue);
    io.Text("strName", bar.strName);
}

// The curve chart's fields before its comments and points.
template <class Io, class Chart>
void CurveChartFields(Io& io, Chart& chart) {
    io.Int("m_bEnableAverage", chart.m_bEnableAverage);
    io.Int("m_clrAverageLine", chart.m_clrAverageLine);
    io.Int("m_clrAverageText", chart.m_clrAverageText);
    io.Int("m_clrBg", chart.m_clrBg);
    io.Int("m_clrBgLine", chart.m_clrBgLine);
    io.Int("m_clrCurv", chart.m_clrCurv);
    io.Int("m_clrCurvArea", chart.m_clrCurvArea);
    io.Int("m_clrCurvSignedArea", chart.m_clrCurvSignedArea);
    io.Int("m_clrMaxCurvArea", chart.m_clrMaxCurvArea);
    io.Int("m_clrPt", chart.m_clrPt);
    io.Int("m_clrPtBorder", chart.m_clrPtBorder);
    io.Int("m_clrSignedPt", chart.m_clrSignedPt);
    io.Int("m_clrSignedPtBorder", chart.m_clrSignedPtBorder);
    io.Real("m_lfHMaxValue", chart.m_lfHMaxValue);
    io.Real("m_lfHMinValue", chart.m_lfHMinValue);
    io.Real("m_lfVMaxValue", chart.m_lfVMaxValue);
    io.Real("m_lfVMinValue", chart.m_lfVMinValue);
    // Any mode is kept as given: the drawing treats an unknown one as a line without marks.
    io.Int("m_nCurvMode", chart.m_nCurvMode);
    io.Ranged("m_nHGridSection", chart.m_nHGridSection, 1, kMaxSections);
    io.Ranged("m_nHPrecision", chart.m_nHPrecision, 0, kMaxPrecision);
    io.Ranged("m_nVGridSection", chart.m_nVGridSection, 1, kMaxSections);
    io.Ranged("m_nVPrecision", chart.m_nVPrecision, 0, kMaxPrecision);
    io.Text("m_strHAxisName", chart.m_strHAxisName);
    io.Text("m_strHAxisUnit", chart.m_strHAxisUnit);
    io.Text("m_strVAxisName", chart.m_strVAxisName);
    io.Text("m_strVAxisUnit", chart.m_strVAxisUnit);
}

// The complex curve chart's fields before its comments and curves.
template <class Io, class Chart>
void ComplexCurveChartFields(Io& io, Chart& chart) {
    io.Int("m_bEnable2Coor", chart.m_bEnable2Coor);
    io.Int("m_clrBg", chart.m_clrBg);
    io.Int("m_clrBgLine", chart.m_clrBgLine);
    io.Int("m_clrCoor", chart.m_clrCoor);
    io.Int("m_clrCoorEx", chart.m_clrCoorEx);
    io.Real("m_lfHMaxValue", chart.m_lfHMaxValue);
    io.Real("m_lfHMinValue", chart.m_lfHMinValue);
    io.Real("m_lfVMaxValue", chart.m_lfVMaxValue);
    io.Real("m_lfVMaxValueEx", chart.m_lfVMaxValueEx);
    io.Real("m_lfVMinValue", chart.m_lfVMinValue);
    io.Real("m_lfVMinValueEx", chart.m_lfVMinValueEx);
    // Read as it stands here; ImportComplexCurveChartFromXml wraps it into range afterwards.
    io.Int("m_nDefColorIndex", chart.m_nDefColorIndex);
    io.Ranged("m_nHGridSection", chart.m_nHGridSection, 1, kMaxSections);
    io.Ranged("m_nHPrecision", chart.m_nHPrecision, 0, kMaxPrecision);
    io.Ranged("m_nVGridSection", chart.m_nVGridSection, 1, kMaxSections);
    io.Ranged("m_nVPrecision", chart.m_nVPrecision, 0, kMaxPrecision);
    io.Ranged("m_nVPrecisionEx", chart.m_nVPrecisionEx, 0, kMaxPrecision);
    io.Text("m_strHAxisName", chart.m_strHAxisName);
    io.Text("m_strHAxisUnit", chart.m_strHAxisUnit);
    io.Text("m_strVAxisName", chart.m_strVAxisName);
    io.Text("m_strVAxisNameEx", chart.m_strVAxisNameEx);
    io.Text("m_strVAxisUnit", chart.m_strVAxisUnit);
    io.Text("m_strVAxisUnitEx", chart.m_strVAxisUnitEx);
}

}  // namespace

void CZebraReport::ExportDataGrid2Xml(TiXmlElement* element, const CDataGrid& grid) {
    AttributeWriter writer(element);
    DataGridFields(writer, grid);
    // Each row becomes a Row element, even one with no cells. Each stored cell becomes a Cell
    // carrying its column as Index, in the order of the row's map.
    for (const auto& held : grid.m_vecRows) {
        const CDataGridRow& row = *held;
        TiXmlElement rowElement("Row");
        for (const auto& entry : row.m_mapCells) {
            const CDataGridCell& cell = entry.second;
            TiXmlElement cellElement("Cell");
            AttributeWriter cellWriter(&cellElement);
            cellWriter.Int("Index", entry.first);
            CellFields(cellWriter, cell);
            rowElement.InsertEndChild(cellElement);
        }
        // TinyXML inserts a copy, so a row is complete before it is inserted, and the local
        // element can then go.
        element->InsertEndChild(rowElement);
    }
}

// The whole document is built in memory and handed to SaveXmlSafely only at the end. Any exception
// while building or saving gives FALSE.
BOOL CZebraReport::ExportXml(const char* path) {
    if (!path) return FALSE;
    try {
        TiXmlDocument document;
        TiXmlElement root("ZebraReport");
        // Settings become root attributes, read through the int member pointers of GlobalFields.
        for (const IntField& field : GlobalFields()) SetInt(&root, field.name, m_GlobalInfo.*(field.field));
        TiXmlElement columnSet("ColumnSet");
        for (const GRID_COLUMN& column : m_vecColumns) {
            TiXmlElement element("Column");
            AttributeWriter writer(&element);
            ColumnFields(writer, column);
            columnSet.InsertEndChild(element);
        }
        // The order is fixed: settings, ColumnSet, MainGrid, then one element per sub-form in
        // report order. Sub-forms of any other type are left out.
        root.InsertEndChild(columnSet);
        TiXmlElement main("MainGrid");
        ExportDataGrid2Xml(&main, m_MainGrid);
        root.InsertEndChild(main);
        for (const CSubForm* form : m_vecSubForms) {
            if (form->GetSubType() == SUBFORM_DATAGRID) {
                TiXmlElement element("DataGrid");
                ExportDataGrid2Xml(&element, *static_cast<const CDataGrid*>(form));
                root.InsertEndChild(element);
            } else if (form->GetSubType() == SUBFORM_BARCHART3D) {
                TiXmlElement element("BarChart3D");
                ExportBarChart3D2Xml(&element, *static_cast<const CBarChart3D*>(form));
                root.InsertEndChild(element);
            } else if (form->GetSubType() == SUBFORM_CURVECHART) {
                TiXmlElement element("CurveChart");
                ExportCurveChart2Xml(&element, *static_cast<const CCurveChart*>(form));
                root.InsertEndChild(element);
            } else if (form->GetSubType() == SUBFORM_COMPLEXCURVECHART) {
                TiXmlElement element("ComplexCurveChart");
                ExportComplexCurveChart2Xml(&element, *static_cast<const CComplexCurveChart*>(form));
                root.InsertEndChild(element);
            }
        }
        document.InsertEndChild(root);
        return files::SaveXmlSafely(document, path) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

// All three chart exporters write these shared attributes before each chart's own.
void CZebraReport::ExportChart2Xml(TiXmlElement* element, const CSubChart& chart) {
    AttributeWriter writer(element);
    ChartTitleFields(writer, chart);
    SetInt(element, "m_clrDefText", static_cast<long>(chart.GetDefTextColor()));
    SetInt(element, "m_nChartHeight", chart.GetChartHeight());
    SetInt(element, "m_nChartWidth", chart.GetChartWidth());
}

// Shared chart attributes first, then the bar chart's own, then one Item element per bar.
void CZebraReport::ExportBarChart3D2Xml(TiXmlElement* element, const CBarChart3D& chart) {
    ExportChart2Xml(element, chart);
    AttributeWriter writer(element);
    BarChart3DFields(writer, chart);
    for (const BARITEM_3D& bar : chart.m_vecBars) {
        TiXmlElement item("Item");
        AttributeWriter itemWriter(&item);
        BarFields(itemWriter, bar);
        element->InsertEndChild(item);
    }
}

void CZebraReport::ImportChartFromXml(const TiXmlElement* element, CSubChart& chart) {
    AttributeReader reader(element);
    ChartTitleFields(reader, chart);
    // Each value starts from the chart's current one, so a missing attribute keeps it.
    COLORREF text = chart.GetDefTextColor();
    ReadInt(element, "m_clrDefText", text);
    chart.SetDefTextColor(text);
    int width = chart.GetChartWidth(), height = chart.GetChartHeight();
    ReadInt(element, "m_nChartWidth", width);
    ReadInt(element, "m_nChartHeight", height);
    // A chart is drawn into a picture of its size: a file asks for no more than a screen shows.
    chart.SetChartSize(Clamp(width, 1, kMaxChartSize), Clamp(height, 1, kMaxChartSize));
}

void CZebraReport::ImportBarChart3DFromXml(const TiXmlElement* element, CBarChart3D& chart) {
    ImportChartFromXml(element, chart);
    AttributeReader reader(element);
    BarChart3DFields(reader, chart);
    for (const TiXmlElement* item = element->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item")) {
        // Every bar starts zeroed, so any number an Item lacks is 0 or FALSE, and a missing name
        // is empty.
        BARITEM_3D bar;
        bar.lfValue = 0;
        bar.bCustomColor = FALSE;
        bar.clrDark = bar.clrLight = bar.clrLine = bar.clrNormal = 0;
        AttributeReader itemReader(item);
        BarFields(itemReader, bar);
        chart.PushBar(bar);
    }
}

namespace {

void ExportComments(TiXmlElement* element, const std::vector<CURVE_COMMENT>& comments) {
    // The CommentSet element is written even when there are no comments.
    TiXmlElement set("CommentSet");
    for (const CURVE_COMMENT& comment : comments) {
        TiXmlElement item("Comment");
        SetReal(&item, "lfXVal", comment.lfXVal);
        item.SetAttribute("strComment", comment.strComment.GetString());
        set.InsertEndChild(item);
    }
    element->InsertEndChild(set);
}

void ExportPoints(TiXmlElement* element, const std::vector<CURVEITEM>& points) {
    // Points go straight into the given element: ItemSet for a curve chart, or each Curve for a
    // complex one.
    for (const CURVEITEM& point : points) {
        TiXmlElement item("Item");
        SetReal(&item, "lfXVal", point.lfXVal);
        SetReal(&item, "lfYVal", point.lfYVal);
        element->InsertEndChild(item);
    }
}

// Points of one element; a point without a value takes the one read before it in this call.
std::vector<CURVEITEM> ReadPoints(const TiXmlElement* element, CURVEITEM& last) {
    std::vector<CURVEITEM> points;
    for (const TiXmlElement* item = element->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item")) {
        // last is a reference, so values also carry over between calls that share it. Items (x 1,
        // y 2) then (y 5) give points (1, 2) and (1, 5).
        ReadReal(item, "lfXVal", last.lfXVal);
        ReadReal(item, "lfYVal", last.lfYVal);
        points.push_back(last);
    }
    return points;
}

template <class Chart>
void ReadComments(const TiXmlElement* element, Chart& chart) {
    const TiXmlElement* set = element->FirstChildElement("CommentSet");
    double x = 0;
    // Only the first CommentSet counts. x carries from comment to comment, so a comment without
    // lfXVal reuses the previous x, starting at 0.
    for (const TiXmlElement* item = set ? set->FirstChildElement("Comment") : nullptr; item;
         item = item->NextSiblingElement("Comment")) {
        ReadReal(item, "lfXVal", x);
        // Every comment is inserted; its text is empty when strComment is missing.
        chart.InsertComment(x, ReadText(item, "strComment"));
    }
}

}  // namespace

void CZebraReport::ExportCurveChart2Xml(TiXmlElement* element, const CCurveChart& chart) {
    ExportChart2Xml(element, chart);
    AttributeWriter writer(element);
    CurveChartFields(writer, chart);
    ExportComments(element, chart.m_vecComments);
    TiXmlElement items("ItemSet");
    ExportPoints(&items, chart.m_vecItems);
    element->InsertEndChild(items);
}

// Shared chart attributes, then own attributes, then CommentSet, then CurveSet and CurveSetEx.
// Each Curve holds its type, name, colour and points as Item elements.
void CZebraReport::ExportComplexCurveChart2Xml(TiXmlElement* element, const CComplexCurveChart& chart) {
    ExportChart2Xml(element, chart);
    AttributeWriter writer(element);
    ComplexCurveChartFields(writer, chart);
    ExportComments(element, chart.m_vecComments);
    for (int ex = 0; ex < 2; ++ex) {
        // Both sets are always written, even when empty.
        TiXmlElement set(ex ? "CurveSetEx" : "CurveSet");
        for (const CComplexCurveChart::STORED_CURVE& curve : ex ? chart.m_vecCurvesEx : chart.m_vecCurves) {
            TiXmlElement item("Curve");
            SetInt(&item, "m_curvType", curve.m_curvType);
            item.SetAttribute("m_strName", curve.m_strName.GetString());
            SetInt(&item, "m_clrCurve", static_cast<long>(curve.m_clrCurve));
            ExportPoints(&item, curve.m_vecItems);
            set.InsertEndChild(item);
        }
        element->InsertEndChild(set);
    }
}

void CZebraReport::ImportCurveChartFromXml(const TiXmlElement* element, CCurveChart& chart) {
    ImportChartFromXml(element, chart);
    AttributeReader reader(element);
    CurveChartFields(reader, chart);
    ReadComments(element, chart);
    if (const TiXmlElement* set = element->FirstChildElement("ItemSet")) {
        // A fresh last point, so missing values here start from (0, 0).
        CURVEITEM last = {0, 0};
        for (const CURVEITEM& point : ReadPoints(set, last)) chart.InsertPoint(point);
    }
}

void CZebraReport::ImportComplexCurveChartFromXml(const TiXmlElement* element, CComplexCurveChart& chart) {
    ImportChartFromXml(element, chart);
    AttributeReader reader(element);
    ComplexCurveChartFields(reader, chart);
    // The colour index picks one of the default curve colours: any number read lands on one.
    chart.m_nDefColorIndex = ((chart.m_nDefColorIndex % kDefaultCurveColours) + kDefaultCurveColours) % kDefaultCurveColours;
    ReadComments(element, chart);
    // One last point serves every curve of both sets, so a curve whose first Item lacks a value
    // takes it from the curve read before.
    CURVEITEM last = {0, 0};
    for (int ex = 0; ex < 2; ++ex) {
        const TiXmlElement* set = element->FirstChildElement(ex ? "CurveSetEx" : "CurveSet");
        for (const TiXmlElement* item = set ? set->FirstChildElement("Curve") : nullptr; item;
             item = item->NextSiblingElement("Curve")) {
            SINGLE_CURVE curve;
            ReadInt(item, "m_curvType", curve.m_curvType);
            curve.m_strName = ReadText(item, "m_strName");
            // A missing colour reads as 0, while a missing type keeps SINGLE_CURVE's own value.
            COLORREF colour = 0;
            ReadInt(item, "m_clrCurve", colour);
            curve.m_vecItems = ReadPoints(item, last);
            // The second argument tells AddCurve which of the two sets the curve came from.
            chart.AddCurve(curve, ex ? TRUE : FALSE, TRUE, colour);
        }
    }
}

void CZebraReport::ImportDataGridFromXml(const TiXmlElement* element, CDataGrid& grid) {
    // Settings are read over the grid as it is: for the main grid, ImportXml's copy of the current
    // settings; for a new sub-grid, its constructor's values.
    AttributeReader reader(element);
    DataGridFields(reader, grid);
    // The index outlives each cell and row: cells with Index 2 and then none both name column 2,
    // even across a row break.
    int index = 0;   // a cell without an index takes the one before it
    for (const TiXmlElement* rowElement = element->FirstChildElement("Row"); rowElement;
         rowElement = rowElement->NextSiblingElement("Row")) {
        CDataGridRow row;
        for (const TiXmlElement* cellElement = rowElement->FirstChildElement("Cell"); cellElement;
             cellElement = cellElement->NextSiblingElement("Cell")) {
            CDataGridCell cell;
            AttributeReader cellReader(cellElement);
            cellReader.Int("Index", index);
            CellFields(cellReader, cell);
            // Indices outside 0..999 are dropped, but the row is still pushed, whether or not it
            // has cells.
            if (index >= 0 && index < kMaxColumns) row.InsertCell(index, cell);
        }
        grid.PushRow(row);
    }
}

BOOL CZebraReport::ImportXml(const char* path, BOOL keepLayout) {
    // With keepLayout, the current settings and columns are kept; otherwise both come from the
    // file. Every FALSE return happens before the report is changed.
    if (!path) return FALSE;
    try {
        TiXmlDocument document;
        // The file's bytes are the program's code page: read them as they are.
        if (!files::LoadXmlFile(document, path, TIXML_ENCODING_LEGACY)) return FALSE;
        // The root element's name is not checked.
        const TiXmlElement* root = document.FirstChildElement();
        if (!root) return FALSE;

        REPORT_GLOBALINFO info;
        std::vector<GRID_COLUMN> columns;
        if (!keepLayout) {
            // info starts from the defaults, not the current settings, so a missing attribute
            // takes its default value.
            for (const IntField& field : GlobalFields()) ReadInt(root, field.name, info.*(field.field));
            const TiXmlElement* columnSet = root->FirstChildElement("ColumnSet");
            // Without keepLayout a ColumnSet is required, though an empty one is accepted.
            if (!columnSet) return FALSE;
            for (const TiXmlElement* element = columnSet->FirstChildElement("Column"); element;
                 element = element->NextSiblingElement("Column")) {
                // A file with more than 1000 columns is refused whole.
                if (static_cast<int>(columns.size()) >= kMaxColumns) return FALSE;
                GRID_COLUMN column;
                AttributeReader reader(element);
                ColumnFields(reader, column);
                columns.push_back(column);
            }
        }

        // The main grid reads only a MainGrid the file has, over its own settings: what the
        // element leaves out stays as it is.
        std::unique_ptr<CDataGrid> main;
        if (const TiXmlElement* element = root->FirstChildElement("MainGrid")) {
            main.reset(new CDataGrid);
            CopyGridSettings(m_MainGrid, *main);
            ImportDataGridFromXml(element, *main);
        }
        std::vector<std::unique_ptr<CSubForm>> forms;
        // Walks every root child in order, so sub-forms keep the file's order. ColumnSet and
        // MainGrid match no name here and are passed over.
        for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
            std::string name = element->Value();
            if (name == "DataGrid") {
                CDataGrid* grid = new CDataGrid;
                // The unique_ptr owns each form before it is filled, so it is freed if reading
                // throws.
                forms.emplace_back(grid);
                ImportDataGridFromXml(element, *grid);
            } else if (name == "BarChart3D") {
                CBarChart3D* chart = new CBarChart3D;
                forms.emplace_back(chart);
                ImportBarChart3DFromXml(element, *chart);
            } else if (name == "CurveChart") {
                CCurveChart* chart = new CCurveChart;
                forms.emplace_back(chart);
                ImportCurveChartFromXml(element, *chart);
            } else if (name == "ComplexCurveChart") {
                CComplexCurveChart* chart = new CComplexCurveChart;
                forms.emplace_back(chart);
                ImportComplexCurveChartFromXml(element, *chart);
            }
            // Elements of other names are passed over.
        }

        // The file is whole: now the report changes.
        if (!keepLayout) {
            InitColumns(nullptr, 0);
            SetGlobalInfo(&info);
        }
        ClearRows(-1);
        ClearSubForms();
        // An empty column list is passed as null with a count of 0.
        if (!keepLayout) InitColumns(columns.empty() ? nullptr : columns.data(), static_cast<int>(columns.size()));
        if (main) {
            // The main grid takes the file's settings and rows only when the file had a MainGrid
            // element.
            CopyGridSettings(*main, m_MainGrid);
            for (int i = 0; i < main->GetRowCount(); ++i) m_MainGrid.PushRow(*main->GetRow(i));
        }
        for (const auto& form : forms) PushSubForm(*form);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
