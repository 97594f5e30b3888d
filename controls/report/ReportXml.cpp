// The report's XML form: settings, columns, the main grid's rows and every sub-form: data grids
// and the three kinds of chart.
// Reading builds everything apart first and changes the report only when the file is whole.
#include "wexgrid/ZebraReport.h"

#include "wexgrid/BarChart3D.h"
#include "wexgrid/ComplexCurveChart.h"
#include "wexgrid/CurveChart.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Limits on what a file may ask for: beyond them a report cannot be drawn or laid out sensibly.
const int kMaxColumnWidth = 4000;
const int kMaxColumns = 1000;
const int kMaxChartSize = 4000;
const int kMaxSections = 100;
const int kMaxPrecision = 10;
const int kMaxViewDeep = 200;
const int kDefaultCurveColours = 6;

struct IntField {
    const char* name;
    int REPORT_GLOBALINFO::*field;
};

// The settings in the order they are written (COLORREF and BOOL are 32-bit values like int).
template <class T>
int REPORT_GLOBALINFO::*AsInt(T REPORT_GLOBALINFO::*field) {
    return reinterpret_cast<int REPORT_GLOBALINFO::*>(field);
}

const std::vector<IntField>& GlobalFields() {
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
    if (text && std::sscanf(text, "%d", &value) == 1) target = static_cast<T>(value);
}

// "%lf"; a value that is absent, does not start with a number or is not finite is left alone.
void ReadReal(const TiXmlElement* element, const char* name, double& target) {
    const char* text = element->Attribute(name);
    double value = 0;
    if (text && std::sscanf(text, "%lf", &value) == 1 && std::isfinite(value)) target = value;
}

void SetReal(TiXmlElement* element, const char* name, double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.10lf", value);
    element->SetAttribute(name, text);
}

CString ReadText(const TiXmlElement* element, const char* name) {
    const char* text = element->Attribute(name);
    return CString(text ? text : "");
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

void CZebraReport::ExportDataGrid2Xml(TiXmlElement* element, const CDataGrid& grid) {
    SetInt(element, "m_bEnableBgColor", grid.m_bEnableBgColor);
    SetInt(element, "m_bEnableTitleFontColor", grid.m_bEnableTitleFontColor);
    SetInt(element, "m_bEnableTitleLineColor", grid.m_bEnableTitleLineColor);
    SetInt(element, "m_bTitleVisible", grid.m_bTitleVisible);
    SetInt(element, "m_clrBg", static_cast<long>(grid.m_clrBg));
    SetInt(element, "m_clrBgEx", static_cast<long>(grid.m_clrBgEx));
    SetInt(element, "m_clrTitleFont", static_cast<long>(grid.m_clrTitleFont));
    SetInt(element, "m_clrTitleLine", static_cast<long>(grid.m_clrTitleLine));
    element->SetAttribute("m_strTitle", grid.m_strTitle.GetString());
    for (const auto& held : grid.m_vecRows) {
        const CDataGridRow& row = *held;
        TiXmlElement rowElement("Row");
        for (const auto& entry : row.m_mapCells) {
            const CDataGridCell& cell = entry.second;
            TiXmlElement cellElement("Cell");
            SetInt(&cellElement, "Index", entry.first);
            SetInt(&cellElement, "m_bEnableBgColor", cell.m_bEnableBgColor);
            SetInt(&cellElement, "m_bEnableFontColor", cell.m_bEnableFontColor);
            SetInt(&cellElement, "m_clrBg", static_cast<long>(cell.m_clrBg));
            SetInt(&cellElement, "m_clrFont", static_cast<long>(cell.m_clrFont));
            SetInt(&cellElement, "m_nAlign", cell.m_nAlign);
            cellElement.SetAttribute("m_strText", cell.m_strText.GetString());
            rowElement.InsertEndChild(cellElement);
        }
        element->InsertEndChild(rowElement);
    }
}

BOOL CZebraReport::ExportXml(const char* path) {
    if (!path) return FALSE;
    try {
        TiXmlDocument document;
        TiXmlElement root("ZebraReport");
        for (const IntField& field : GlobalFields()) SetInt(&root, field.name, m_GlobalInfo.*(field.field));
        TiXmlElement columnSet("ColumnSet");
        for (const GRID_COLUMN& column : m_vecColumns) {
            TiXmlElement element("Column");
            SetInt(&element, "bEnableCellFontColor", column.bEnableCellFontColor);
            SetInt(&element, "bEnableHeaderFontColor", column.bEnableHeaderFontColor);
            SetInt(&element, "clrCellFont", static_cast<long>(column.clrCellFont));
            SetInt(&element, "clrHeaderFont", static_cast<long>(column.clrHeaderFont));
            SetInt(&element, "nCellAlign", column.nCellAlign);
            SetInt(&element, "nHeaderAlign", column.nHeaderAlign);
            SetInt(&element, "nLayoutType", column.nLayoutType);
            SetInt(&element, "nMinWidth", column.nMinWidth);
            SetInt(&element, "nScale", column.nScale);
            SetInt(&element, "nWidth", column.nWidth);
            element.SetAttribute("strText", column.strText.GetString());
            columnSet.InsertEndChild(element);
        }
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
        return document.SaveFile(path) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

void CZebraReport::ExportChart2Xml(TiXmlElement* element, const CSubChart& chart) {
    SetInt(element, "m_bEnableTitleFontColor", chart.m_bEnableTitleFontColor);
    SetInt(element, "m_bEnableTitleLineColor", chart.m_bEnableTitleLineColor);
    SetInt(element, "m_bTitleVisible", chart.m_bTitleVisible);
    SetInt(element, "m_clrTitleFont", static_cast<long>(chart.m_clrTitleFont));
    SetInt(element, "m_clrTitleLine", static_cast<long>(chart.m_clrTitleLine));
    element->SetAttribute("m_strTitle", chart.m_strTitle.GetString());
    SetInt(element, "m_clrDefText", static_cast<long>(chart.GetDefTextColor()));
    SetInt(element, "m_nChartHeight", chart.GetChartHeight());
    SetInt(element, "m_nChartWidth", chart.GetChartWidth());
}

void CZebraReport::ExportBarChart3D2Xml(TiXmlElement* element, const CBarChart3D& chart) {
    ExportChart2Xml(element, chart);
    const std::pair<const char*, COLORREF> colours[] = {
        {"m_clrGrayDark", chart.m_clrGrayDark},   {"m_clrGrayLight", chart.m_clrGrayLight},
        {"m_clrGrayLine", chart.m_clrGrayLine},   {"m_clrGrayNormal", chart.m_clrGrayNormal},
        {"m_clrGreenDark", chart.m_clrGreenDark}, {"m_clrGreenLight", chart.m_clrGreenLight},
        {"m_clrGreenLine", chart.m_clrGreenLine}, {"m_clrGreenNormal", chart.m_clrGreenNormal},
        {"m_clrRedDark", chart.m_clrRedDark},     {"m_clrRedLight", chart.m_clrRedLight},
        {"m_clrRedLine", chart.m_clrRedLine},     {"m_clrRedNormal", chart.m_clrRedNormal},
    };
    for (const auto& colour : colours) SetInt(element, colour.first, static_cast<long>(colour.second));
    SetReal(element, "m_lfMaxValue", chart.m_lfMaxValue);
    SetReal(element, "m_lfMinValue", chart.m_lfMinValue);
    SetInt(element, "m_nGridSection", chart.m_nGridSection);
    SetInt(element, "m_nPrecision", chart.m_nPrecision);
    SetInt(element, "m_nViewDeep", chart.m_nViewDeep);
    element->SetAttribute("m_strHAxisName", chart.m_strHAxisName.GetString());
    element->SetAttribute("m_strHAxisUnit", chart.m_strHAxisUnit.GetString());
    element->SetAttribute("m_strVAxisName", chart.m_strVAxisName.GetString());
    element->SetAttribute("m_strVAxisUnit", chart.m_strVAxisUnit.GetString());
    for (const BARITEM_3D& bar : chart.m_vecBars) {
        TiXmlElement item("Item");
        SetInt(&item, "bCustomColor", bar.bCustomColor);
        SetInt(&item, "clrDark", static_cast<long>(bar.clrDark));
        SetInt(&item, "clrLight", static_cast<long>(bar.clrLight));
        SetInt(&item, "clrLine", static_cast<long>(bar.clrLine));
        SetInt(&item, "clrNormal", static_cast<long>(bar.clrNormal));
        SetReal(&item, "lfValue", bar.lfValue);
        item.SetAttribute("strName", bar.strName.GetString());
        element->InsertEndChild(item);
    }
}

void CZebraReport::ImportChartFromXml(const TiXmlElement* element, CSubChart& chart) {
    ReadInt(element, "m_bEnableTitleFontColor", chart.m_bEnableTitleFontColor);
    ReadInt(element, "m_bEnableTitleLineColor", chart.m_bEnableTitleLineColor);
    ReadInt(element, "m_bTitleVisible", chart.m_bTitleVisible);
    ReadInt(element, "m_clrTitleFont", chart.m_clrTitleFont);
    ReadInt(element, "m_clrTitleLine", chart.m_clrTitleLine);
    chart.m_strTitle = ReadText(element, "m_strTitle");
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
    ReadInt(element, "m_clrGrayDark", chart.m_clrGrayDark);
    ReadInt(element, "m_clrGrayLight", chart.m_clrGrayLight);
    ReadInt(element, "m_clrGrayLine", chart.m_clrGrayLine);
    ReadInt(element, "m_clrGrayNormal", chart.m_clrGrayNormal);
    ReadInt(element, "m_clrGreenDark", chart.m_clrGreenDark);
    ReadInt(element, "m_clrGreenLight", chart.m_clrGreenLight);
    ReadInt(element, "m_clrGreenLine", chart.m_clrGreenLine);
    ReadInt(element, "m_clrGreenNormal", chart.m_clrGreenNormal);
    ReadInt(element, "m_clrRedDark", chart.m_clrRedDark);
    ReadInt(element, "m_clrRedLight", chart.m_clrRedLight);
    ReadInt(element, "m_clrRedLine", chart.m_clrRedLine);
    ReadInt(element, "m_clrRedNormal", chart.m_clrRedNormal);
    ReadReal(element, "m_lfMaxValue", chart.m_lfMaxValue);
    ReadReal(element, "m_lfMinValue", chart.m_lfMinValue);
    ReadInt(element, "m_nGridSection", chart.m_nGridSection);
    ReadInt(element, "m_nPrecision", chart.m_nPrecision);
    ReadInt(element, "m_nViewDeep", chart.m_nViewDeep);
    chart.m_nGridSection = Clamp(chart.m_nGridSection, 1, kMaxSections);
    chart.m_nPrecision = Clamp(chart.m_nPrecision, 0, kMaxPrecision);
    chart.m_nViewDeep = Clamp(chart.m_nViewDeep, 0, kMaxViewDeep);
    chart.m_strHAxisName = ReadText(element, "m_strHAxisName");
    chart.m_strHAxisUnit = ReadText(element, "m_strHAxisUnit");
    chart.m_strVAxisName = ReadText(element, "m_strVAxisName");
    chart.m_strVAxisUnit = ReadText(element, "m_strVAxisUnit");
    for (const TiXmlElement* item = element->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item")) {
        BARITEM_3D bar;
        bar.lfValue = 0;
        bar.bCustomColor = FALSE;
        bar.clrDark = bar.clrLight = bar.clrLine = bar.clrNormal = 0;
        ReadInt(item, "bCustomColor", bar.bCustomColor);
        ReadInt(item, "clrDark", bar.clrDark);
        ReadInt(item, "clrLight", bar.clrLight);
        ReadInt(item, "clrLine", bar.clrLine);
        ReadInt(item, "clrNormal", bar.clrNormal);
        ReadReal(item, "lfValue", bar.lfValue);
        bar.strName = ReadText(item, "strName");
        chart.PushBar(bar);
    }
}

namespace {

void ExportComments(TiXmlElement* element, const std::vector<CURVE_COMMENT>& comments) {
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
    for (const TiXmlElement* item = set ? set->FirstChildElement("Comment") : nullptr; item;
         item = item->NextSiblingElement("Comment")) {
        ReadReal(item, "lfXVal", x);
        chart.InsertComment(x, ReadText(item, "strComment"));
    }
}

}  // namespace

void CZebraReport::ExportCurveChart2Xml(TiXmlElement* element, const CCurveChart& chart) {
    ExportChart2Xml(element, chart);
    SetInt(element, "m_bEnableAverage", chart.m_bEnableAverage);
    const std::pair<const char*, COLORREF> colours[] = {
        {"m_clrAverageLine", chart.m_clrAverageLine}, {"m_clrAverageText", chart.m_clrAverageText},
        {"m_clrBg", chart.m_clrBg},                   {"m_clrBgLine", chart.m_clrBgLine},
        {"m_clrCurv", chart.m_clrCurv},               {"m_clrCurvArea", chart.m_clrCurvArea},
        {"m_clrCurvSignedArea", chart.m_clrCurvSignedArea}, {"m_clrMaxCurvArea", chart.m_clrMaxCurvArea},
        {"m_clrPt", chart.m_clrPt},                   {"m_clrPtBorder", chart.m_clrPtBorder},
        {"m_clrSignedPt", chart.m_clrSignedPt},       {"m_clrSignedPtBorder", chart.m_clrSignedPtBorder},
    };
    for (const auto& colour : colours) SetInt(element, colour.first, static_cast<long>(colour.second));
    SetReal(element, "m_lfHMaxValue", chart.m_lfHMaxValue);
    SetReal(element, "m_lfHMinValue", chart.m_lfHMinValue);
    SetReal(element, "m_lfVMaxValue", chart.m_lfVMaxValue);
    SetReal(element, "m_lfVMinValue", chart.m_lfVMinValue);
    SetInt(element, "m_nCurvMode", chart.m_nCurvMode);
    SetInt(element, "m_nHGridSection", chart.m_nHGridSection);
    SetInt(element, "m_nHPrecision", chart.m_nHPrecision);
    SetInt(element, "m_nVGridSection", chart.m_nVGridSection);
    SetInt(element, "m_nVPrecision", chart.m_nVPrecision);
    element->SetAttribute("m_strHAxisName", chart.m_strHAxisName.GetString());
    element->SetAttribute("m_strHAxisUnit", chart.m_strHAxisUnit.GetString());
    element->SetAttribute("m_strVAxisName", chart.m_strVAxisName.GetString());
    element->SetAttribute("m_strVAxisUnit", chart.m_strVAxisUnit.GetString());
    ExportComments(element, chart.m_vecComments);
    TiXmlElement items("ItemSet");
    ExportPoints(&items, chart.m_vecItems);
    element->InsertEndChild(items);
}

void CZebraReport::ExportComplexCurveChart2Xml(TiXmlElement* element, const CComplexCurveChart& chart) {
    ExportChart2Xml(element, chart);
    SetInt(element, "m_bEnable2Coor", chart.m_bEnable2Coor);
    SetInt(element, "m_clrBg", static_cast<long>(chart.m_clrBg));
    SetInt(element, "m_clrBgLine", static_cast<long>(chart.m_clrBgLine));
    SetInt(element, "m_clrCoor", static_cast<long>(chart.m_clrCoor));
    SetInt(element, "m_clrCoorEx", static_cast<long>(chart.m_clrCoorEx));
    SetReal(element, "m_lfHMaxValue", chart.m_lfHMaxValue);
    SetReal(element, "m_lfHMinValue", chart.m_lfHMinValue);
    SetReal(element, "m_lfVMaxValue", chart.m_lfVMaxValue);
    SetReal(element, "m_lfVMaxValueEx", chart.m_lfVMaxValueEx);
    SetReal(element, "m_lfVMinValue", chart.m_lfVMinValue);
    SetReal(element, "m_lfVMinValueEx", chart.m_lfVMinValueEx);
    SetInt(element, "m_nDefColorIndex", chart.m_nDefColorIndex);
    SetInt(element, "m_nHGridSection", chart.m_nHGridSection);
    SetInt(element, "m_nHPrecision", chart.m_nHPrecision);
    SetInt(element, "m_nVGridSection", chart.m_nVGridSection);
    SetInt(element, "m_nVPrecision", chart.m_nVPrecision);
    SetInt(element, "m_nVPrecisionEx", chart.m_nVPrecisionEx);
    element->SetAttribute("m_strHAxisName", chart.m_strHAxisName.GetString());
    element->SetAttribute("m_strHAxisUnit", chart.m_strHAxisUnit.GetString());
    element->SetAttribute("m_strVAxisName", chart.m_strVAxisName.GetString());
    element->SetAttribute("m_strVAxisNameEx", chart.m_strVAxisNameEx.GetString());
    element->SetAttribute("m_strVAxisUnit", chart.m_strVAxisUnit.GetString());
    element->SetAttribute("m_strVAxisUnitEx", chart.m_strVAxisUnitEx.GetString());
    ExportComments(element, chart.m_vecComments);
    for (int ex = 0; ex < 2; ++ex) {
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
    ReadInt(element, "m_bEnableAverage", chart.m_bEnableAverage);
    ReadInt(element, "m_clrAverageLine", chart.m_clrAverageLine);
    ReadInt(element, "m_clrAverageText", chart.m_clrAverageText);
    ReadInt(element, "m_clrBg", chart.m_clrBg);
    ReadInt(element, "m_clrBgLine", chart.m_clrBgLine);
    ReadInt(element, "m_clrCurv", chart.m_clrCurv);
    ReadInt(element, "m_clrCurvArea", chart.m_clrCurvArea);
    ReadInt(element, "m_clrCurvSignedArea", chart.m_clrCurvSignedArea);
    ReadInt(element, "m_clrMaxCurvArea", chart.m_clrMaxCurvArea);
    ReadInt(element, "m_clrPt", chart.m_clrPt);
    ReadInt(element, "m_clrPtBorder", chart.m_clrPtBorder);
    ReadInt(element, "m_clrSignedPt", chart.m_clrSignedPt);
    ReadInt(element, "m_clrSignedPtBorder", chart.m_clrSignedPtBorder);
    ReadReal(element, "m_lfHMaxValue", chart.m_lfHMaxValue);
    ReadReal(element, "m_lfHMinValue", chart.m_lfHMinValue);
    ReadReal(element, "m_lfVMaxValue", chart.m_lfVMaxValue);
    ReadReal(element, "m_lfVMinValue", chart.m_lfVMinValue);
    int mode = chart.m_nCurvMode;
    ReadInt(element, "m_nCurvMode", mode);
    chart.m_nCurvMode = static_cast<eCurveMode>(mode >= CM_LINE && mode <= CM_SIGNED_POINT ? mode : CM_LINE);
    ReadInt(element, "m_nHGridSection", chart.m_nHGridSection);
    ReadInt(element, "m_nHPrecision", chart.m_nHPrecision);
    ReadInt(element, "m_nVGridSection", chart.m_nVGridSection);
    ReadInt(element, "m_nVPrecision", chart.m_nVPrecision);
    chart.m_nHGridSection = Clamp(chart.m_nHGridSection, 1, kMaxSections);
    chart.m_nVGridSection = Clamp(chart.m_nVGridSection, 1, kMaxSections);
    chart.m_nHPrecision = Clamp(chart.m_nHPrecision, 0, kMaxPrecision);
    chart.m_nVPrecision = Clamp(chart.m_nVPrecision, 0, kMaxPrecision);
    chart.m_strHAxisName = ReadText(element, "m_strHAxisName");
    chart.m_strHAxisUnit = ReadText(element, "m_strHAxisUnit");
    chart.m_strVAxisName = ReadText(element, "m_strVAxisName");
    chart.m_strVAxisUnit = ReadText(element, "m_strVAxisUnit");
    ReadComments(element, chart);
    if (const TiXmlElement* set = element->FirstChildElement("ItemSet")) {
        CURVEITEM last = {0, 0};
        for (const CURVEITEM& point : ReadPoints(set, last)) chart.InsertPoint(point);
    }
}

void CZebraReport::ImportComplexCurveChartFromXml(const TiXmlElement* element, CComplexCurveChart& chart) {
    ImportChartFromXml(element, chart);
    ReadInt(element, "m_bEnable2Coor", chart.m_bEnable2Coor);
    ReadInt(element, "m_clrBg", chart.m_clrBg);
    ReadInt(element, "m_clrBgLine", chart.m_clrBgLine);
    ReadInt(element, "m_clrCoor", chart.m_clrCoor);
    ReadInt(element, "m_clrCoorEx", chart.m_clrCoorEx);
    ReadReal(element, "m_lfHMaxValue", chart.m_lfHMaxValue);
    ReadReal(element, "m_lfHMinValue", chart.m_lfHMinValue);
    ReadReal(element, "m_lfVMaxValue", chart.m_lfVMaxValue);
    ReadReal(element, "m_lfVMaxValueEx", chart.m_lfVMaxValueEx);
    ReadReal(element, "m_lfVMinValue", chart.m_lfVMinValue);
    ReadReal(element, "m_lfVMinValueEx", chart.m_lfVMinValueEx);
    ReadInt(element, "m_nDefColorIndex", chart.m_nDefColorIndex);
    ReadInt(element, "m_nHGridSection", chart.m_nHGridSection);
    ReadInt(element, "m_nHPrecision", chart.m_nHPrecision);
    ReadInt(element, "m_nVGridSection", chart.m_nVGridSection);
    ReadInt(element, "m_nVPrecision", chart.m_nVPrecision);
    ReadInt(element, "m_nVPrecisionEx", chart.m_nVPrecisionEx);
    // The colour index picks one of the default curve colours: any number read lands on one.
    chart.m_nDefColorIndex = ((chart.m_nDefColorIndex % kDefaultCurveColours) + kDefaultCurveColours) % kDefaultCurveColours;
    chart.m_nHGridSection = Clamp(chart.m_nHGridSection, 1, kMaxSections);
    chart.m_nVGridSection = Clamp(chart.m_nVGridSection, 1, kMaxSections);
    chart.m_nHPrecision = Clamp(chart.m_nHPrecision, 0, kMaxPrecision);
    chart.m_nVPrecision = Clamp(chart.m_nVPrecision, 0, kMaxPrecision);
    chart.m_nVPrecisionEx = Clamp(chart.m_nVPrecisionEx, 0, kMaxPrecision);
    chart.m_strHAxisName = ReadText(element, "m_strHAxisName");
    chart.m_strHAxisUnit = ReadText(element, "m_strHAxisUnit");
    chart.m_strVAxisName = ReadText(element, "m_strVAxisName");
    chart.m_strVAxisNameEx = ReadText(element, "m_strVAxisNameEx");
    chart.m_strVAxisUnit = ReadText(element, "m_strVAxisUnit");
    chart.m_strVAxisUnitEx = ReadText(element, "m_strVAxisUnitEx");
    ReadComments(element, chart);
    CURVEITEM last = {0, 0};
    for (int ex = 0; ex < 2; ++ex) {
        const TiXmlElement* set = element->FirstChildElement(ex ? "CurveSetEx" : "CurveSet");
        for (const TiXmlElement* item = set ? set->FirstChildElement("Curve") : nullptr; item;
             item = item->NextSiblingElement("Curve")) {
            SINGLE_CURVE curve;
            ReadInt(item, "m_curvType", curve.m_curvType);
            curve.m_strName = ReadText(item, "m_strName");
            COLORREF colour = 0;
            ReadInt(item, "m_clrCurve", colour);
            curve.m_vecItems = ReadPoints(item, last);
            chart.AddCurve(curve, ex ? TRUE : FALSE, TRUE, colour);
        }
    }
}

void CZebraReport::ImportDataGridFromXml(const TiXmlElement* element, CDataGrid& grid) {
    ReadInt(element, "m_bEnableBgColor", grid.m_bEnableBgColor);
    ReadInt(element, "m_bEnableTitleFontColor", grid.m_bEnableTitleFontColor);
    ReadInt(element, "m_bEnableTitleLineColor", grid.m_bEnableTitleLineColor);
    ReadInt(element, "m_bTitleVisible", grid.m_bTitleVisible);
    ReadInt(element, "m_clrBg", grid.m_clrBg);
    ReadInt(element, "m_clrBgEx", grid.m_clrBgEx);
    ReadInt(element, "m_clrTitleFont", grid.m_clrTitleFont);
    ReadInt(element, "m_clrTitleLine", grid.m_clrTitleLine);
    grid.m_strTitle = ReadText(element, "m_strTitle");
    int index = 0;   // a cell without an index takes the one before it
    for (const TiXmlElement* rowElement = element->FirstChildElement("Row"); rowElement;
         rowElement = rowElement->NextSiblingElement("Row")) {
        CDataGridRow row;
        for (const TiXmlElement* cellElement = rowElement->FirstChildElement("Cell"); cellElement;
             cellElement = cellElement->NextSiblingElement("Cell")) {
            CDataGridCell cell;
            ReadInt(cellElement, "Index", index);
            ReadInt(cellElement, "m_bEnableBgColor", cell.m_bEnableBgColor);
            ReadInt(cellElement, "m_bEnableFontColor", cell.m_bEnableFontColor);
            ReadInt(cellElement, "m_clrBg", cell.m_clrBg);
            ReadInt(cellElement, "m_clrFont", cell.m_clrFont);
            ReadInt(cellElement, "m_nAlign", cell.m_nAlign);
            cell.m_strText = ReadText(cellElement, "m_strText");
            if (index >= 0 && index < kMaxColumns) row.InsertCell(index, cell);
        }
        grid.PushRow(row);
    }
}

BOOL CZebraReport::ImportXml(const char* path, BOOL keepLayout) {
    if (!path) return FALSE;
    try {
        TiXmlDocument document;
        // The file's bytes are the program's code page: read them as they are.
        if (!document.LoadFile(path, TIXML_ENCODING_LEGACY)) return FALSE;
        const TiXmlElement* root = document.FirstChildElement();
        if (!root) return FALSE;

        REPORT_GLOBALINFO info;
        std::vector<GRID_COLUMN> columns;
        if (!keepLayout) {
            for (const IntField& field : GlobalFields()) ReadInt(root, field.name, info.*(field.field));
            const TiXmlElement* columnSet = root->FirstChildElement("ColumnSet");
            if (!columnSet) return FALSE;
            for (const TiXmlElement* element = columnSet->FirstChildElement("Column"); element;
                 element = element->NextSiblingElement("Column")) {
                if (static_cast<int>(columns.size()) >= kMaxColumns) return FALSE;
                GRID_COLUMN column;
                ReadInt(element, "bEnableCellFontColor", column.bEnableCellFontColor);
                ReadInt(element, "bEnableHeaderFontColor", column.bEnableHeaderFontColor);
                ReadInt(element, "clrCellFont", column.clrCellFont);
                ReadInt(element, "clrHeaderFont", column.clrHeaderFont);
                ReadInt(element, "nCellAlign", column.nCellAlign);
                ReadInt(element, "nHeaderAlign", column.nHeaderAlign);
                ReadInt(element, "nLayoutType", column.nLayoutType);
                ReadInt(element, "nMinWidth", column.nMinWidth);
                ReadInt(element, "nScale", column.nScale);
                ReadInt(element, "nWidth", column.nWidth);
                column.strText = ReadText(element, "strText");
                // Widths and shares a file can hold that no screen can show are brought into range.
                column.nWidth = Clamp(column.nWidth, 0, kMaxColumnWidth);
                column.nMinWidth = Clamp(column.nMinWidth, 0, kMaxColumnWidth);
                column.nScale = Clamp(column.nScale, 0, 100);
                columns.push_back(column);
            }
        }

        std::unique_ptr<CDataGrid> main(new CDataGrid);
        main->m_bTitleVisible = FALSE;
        if (const TiXmlElement* element = root->FirstChildElement("MainGrid")) ImportDataGridFromXml(element, *main);
        std::vector<std::unique_ptr<CSubForm>> forms;
        for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
            std::string name = element->Value();
            if (name == "DataGrid") {
                CDataGrid* grid = new CDataGrid;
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
        if (!keepLayout) InitColumns(columns.empty() ? nullptr : columns.data(), static_cast<int>(columns.size()));
        m_MainGrid.m_bEnableBgColor = main->m_bEnableBgColor;
        m_MainGrid.m_bEnableTitleFontColor = main->m_bEnableTitleFontColor;
        m_MainGrid.m_bEnableTitleLineColor = main->m_bEnableTitleLineColor;
        m_MainGrid.m_bTitleVisible = main->m_bTitleVisible;
        m_MainGrid.m_clrBg = main->m_clrBg;
        m_MainGrid.m_clrBgEx = main->m_clrBgEx;
        m_MainGrid.m_clrTitleFont = main->m_clrTitleFont;
        m_MainGrid.m_clrTitleLine = main->m_clrTitleLine;
        m_MainGrid.m_strTitle = main->m_strTitle;
        for (int i = 0; i < main->GetRowCount(); ++i) m_MainGrid.PushRow(*main->GetRow(i));
        for (const auto& form : forms) PushSubForm(*form);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
