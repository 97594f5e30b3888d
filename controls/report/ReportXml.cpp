// The report's XML form: settings, columns, the main grid's rows and the data-grid sub-forms.
// Reading builds everything apart first and changes the report only when the file is whole.
#include "wexgrid/ZebraReport.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Limits on what a file may ask for: beyond them a report cannot be drawn or laid out sensibly.
const int kMaxColumnWidth = 4000;
const int kMaxColumns = 1000;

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
            if (form->GetSubType() != SUBFORM_DATAGRID) continue;   // charts are written by their own parts
            TiXmlElement element("DataGrid");
            ExportDataGrid2Xml(&element, *static_cast<const CDataGrid*>(form));
            root.InsertEndChild(element);
        }
        document.InsertEndChild(root);
        return document.SaveFile(path) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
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
        std::vector<std::unique_ptr<CDataGrid>> grids;
        for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
            if (std::string(element->Value()) != "DataGrid") continue;   // charts are not read by this library yet
            grids.emplace_back(new CDataGrid);
            ImportDataGridFromXml(element, *grids.back());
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
        for (const auto& grid : grids) PushSubForm(*grid);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
