// The report's data grid: its rows, measuring, drawing, hit test and sorting.
#include "wexgrid/DataGrid.h"
#include "wexgrid/ZebraReport.h"

#include "../frame/GdiObjCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mbstring.h>

namespace {
// The number a text starts with, as strtod reads it. Plain decimals of up to 15 digits (the
// texts of a quote report) are read here directly: the digits as one exact integer divided once
// by an exact power of ten, which rounds as strtod does. Anything else goes to strtod.
double LeadingNumber(const char* text) {
    static const double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long mantissa = 0;
    int digits = 0, decimals = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) mantissa = mantissa * 10 + (*p - '0');
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p, ++digits, ++decimals) mantissa = mantissa * 10 + (*p - '0');
    bool plain = digits > 0 && digits <= 15 && *p != 'e' && *p != 'E' && *p != 'x' && *p != 'X';
    if (!plain) return std::strtod(text, nullptr);
    double value = static_cast<double>(mantissa) / kPowers[decimals];
    return negative ? -value : value;
}

// A number's bits as an unsigned key that orders as the numbers do (-0 counts as 0).
uint64_t OrderedBits(double value) {
    if (value == 0) value = 0.0;
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x8000000000000000ull) ? ~bits : (bits | 0x8000000000000000ull);
}

struct KeyedRow {
    uint64_t key;
    uint32_t index;
};

// A text's first eight bytes as one number that orders as the bytes do (unsigned, a shorter
// text first); texts that end within them are told apart by it alone.
struct TextKey {
    uint64_t prefix;
    const char* text;
    uint32_t index;
    bool whole;   // the text ends within the prefix
};

TextKey MakeTextKey(const char* text, uint32_t index) {
    TextKey key = {0, text, index, false};
    int length = 0;
    for (; length < 8 && text[length]; ++length)
        key.prefix |= static_cast<uint64_t>(static_cast<unsigned char>(text[length])) << (56 - 8 * length);
    key.whole = length < 8 || text[8] == '\0';
    return key;
}

// strcmp's order of the two texts, mostly from their prefixes.
int CompareTextKeys(const TextKey& a, const TextKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    if (a.whole || b.whole) return a.whole == b.whole ? 0 : (a.whole ? -1 : 1);
    return std::strcmp(a.text + 8, b.text + 8);
}

// Least-significant-digit radix sort in four passes of 16 bits: stable, so rows of equal keys
// keep their order, which is what a stable sort by the number comparator gives.
void RadixSort(std::vector<KeyedRow>& rows) {
    std::vector<KeyedRow> buffer(rows.size());
    std::vector<uint32_t> counts(65537);
    for (int shift = 0; shift < 64; shift += 16) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const KeyedRow& row : rows) ++counts[((row.key >> shift) & 0xFFFF) + 1];
        for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
        for (const KeyedRow& row : rows) buffer[counts[(row.key >> shift) & 0xFFFF]++] = row;
        rows.swap(buffer);
    }
}

const char* CellText(CDataGridRow& row, int column) {
    CDataGridCell* cell = row.GetCell(column);
    return cell ? cell->m_strText.GetString() : "";
}
}  // namespace

bool _StringLessThan(CDataGridRow& a, CDataGridRow& b) {
    CDataGrid* grid = a.GetDataGrid();
    int column = grid ? grid->__GetSortColumn() : -1;
    int order = _mbscmp(reinterpret_cast<const unsigned char*>(CellText(a, column)),
                        reinterpret_cast<const unsigned char*>(CellText(b, column)));
    return (grid ? grid->__GetSortState() : SORT_NONE) == SORT_ASCENDING ? order < 0 : order > 0;
}

bool _NumberLessThan(CDataGridRow& a, CDataGridRow& b) {
    CDataGrid* grid = a.GetDataGrid();
    int column = grid ? grid->__GetSortColumn() : -1;
    double x = LeadingNumber(CellText(a, column)), y = LeadingNumber(CellText(b, column));
    return (grid ? grid->__GetSortState() : SORT_NONE) == SORT_ASCENDING ? x < y : x > y;
}

CDataGrid::CDataGrid()
    : m_bEnableBgColor(FALSE), m_clrBg(0), m_clrBgEx(0), m_clrSavedBg(0), m_clrSavedBgEx(0), m_bNeedReHost(TRUE),
      m_nSortColumn(-1), m_nSortState(SORT_NONE), m_bRowsMoved(FALSE) {}

CDataGrid::CDataGrid(const CDataGrid& other)
    : CSubForm(other), m_bEnableBgColor(other.m_bEnableBgColor), m_clrBg(other.m_clrBg), m_clrBgEx(other.m_clrBgEx),
      m_clrSavedBg(other.m_clrSavedBg), m_clrSavedBgEx(other.m_clrSavedBgEx), m_bNeedReHost(TRUE),
      m_nSortColumn(other.m_nSortColumn), m_nSortState(other.m_nSortState), m_bRowsMoved(other.m_bRowsMoved) {
    CopyRowsFrom(other);
}

CDataGrid& CDataGrid::operator=(const CDataGrid& other) {
    if (this == &other) return *this;
    CSubForm::operator=(other);
    m_bEnableBgColor = other.m_bEnableBgColor;
    m_clrBg = other.m_clrBg;
    m_clrBgEx = other.m_clrBgEx;
    CopyRowsFrom(other);
    m_clrSavedBg = other.m_clrSavedBg;
    m_clrSavedBgEx = other.m_clrSavedBgEx;
    m_nSortColumn = other.m_nSortColumn;
    m_nSortState = other.m_nSortState;
    m_bRowsMoved = other.m_bRowsMoved;
    return *this;
}

CDataGrid::~CDataGrid() {}

void CDataGrid::CopyRowsFrom(const CDataGrid& other) {
    std::vector<std::unique_ptr<CDataGridRow>> rows;
    rows.reserve(other.m_vecRows.size());
    for (const auto& row : other.m_vecRows) rows.emplace_back(new CDataGridRow(*row));
    m_vecRows.swap(rows);
    BindRows();   // the copied rows belong to this grid, not to the source
}

CSubForm* CDataGrid::Clone() const {
    CDataGrid* copy = new CDataGrid;
    *copy = *this;
    return copy;
}

void CDataGrid::SetAllRecalc(BOOL recalc) {
    SetRecalc(recalc);
    for (auto& row : m_vecRows) row->SetRecalc(recalc);
}

void CDataGrid::OffsetObject(int dy) {
    if (dy == 0) return;
    m_rcForm.top += dy;
    m_rcForm.bottom += dy;
    for (auto& row : m_vecRows) row->OffsetObject(dy);
}

void CDataGrid::BindRows() {
    for (auto& row : m_vecRows) {
        row->m_pDataGrid = this;
        row->ReHostImpl();
    }
}

void CDataGrid::ReHostImpl() {
    if (!m_bNeedReHost) return;
    BindRows();
    m_bNeedReHost = FALSE;
}

void CDataGrid::ReHost() {
    m_bNeedReHost = TRUE;
    ReLayout();
}

void CDataGrid::ClearSortState() {
    if (m_pHostReport) m_pHostReport->ClearSortState();
}

void CDataGrid::ClearSelectState() {
    if (m_pHostReport) m_pHostReport->ClearSelectState();
}

void CDataGrid::RowsChanged() {
    ClearSortState();
    ClearSelectState();
    ReHost();
    SetRecalc(TRUE);
    ReLayout();
}

CDataGridRow* CDataGrid::GetRow(int index) {
    if (index < 0 || index >= GetRowCount()) return nullptr;
    return m_vecRows[static_cast<size_t>(index)].get();
}

void CDataGrid::InnerPushRow(const CDataGridRow& row) {
    // Rows are bound as they arrive, so they can be sorted or asked for their report at once.
    m_vecRows.emplace_back(new CDataGridRow(row));
    m_vecRows.back()->m_pDataGrid = this;
    m_vecRows.back()->SetRecalc(TRUE);
}

void CDataGrid::PushRow(const CDataGridRow& row) {
    InnerPushRow(row);
    RowsChanged();
}

void CDataGrid::PushRows(const char** texts, int rowCount, int columnCount) {
    if (!texts || rowCount <= 0 || columnCount <= 0) return;
    m_vecRows.reserve(m_vecRows.size() + static_cast<size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        CDataGridRow row;
        for (int c = 0; c < columnCount; ++c) row.InsertCell(c, texts[r * columnCount + c]);
        InnerPushRow(row);
    }
    RowsChanged();
}

void CDataGrid::InsertRow(int index, const CDataGridRow& row) {
    index = std::max(0, std::min(index, GetRowCount()));
    CDataGridRow* copy = new CDataGridRow(row);
    m_vecRows.insert(m_vecRows.begin() + index, std::unique_ptr<CDataGridRow>(copy));
    copy->m_pDataGrid = this;
    copy->SetRecalc(TRUE);
    RowsChanged();
}

BOOL CDataGrid::RemoveRow(int index, CDataGridRow* out) {
    if (index < 0 || index >= GetRowCount()) return FALSE;
    if (out) {
        *out = *m_vecRows[static_cast<size_t>(index)];   // its cells now point to the copy
        out->m_pDataGrid = nullptr;
    }
    m_vecRows.erase(m_vecRows.begin() + index);
    RowsChanged();
    return TRUE;
}

BOOL CDataGrid::PopRow(CDataGridRow* out) { return m_vecRows.empty() ? FALSE : RemoveRow(GetRowCount() - 1, out); }

int CDataGrid::ClearRows() {
    int count = GetRowCount();
    m_vecRows.clear();
    RowsChanged();
    return count;
}

void CDataGrid::SetBgColor(COLORREF bg, COLORREF bgEx) {
    m_bEnableBgColor = TRUE;
    m_clrBg = bg;
    m_clrBgEx = bgEx;
    ReLayout();
}

void CDataGrid::ClearBgColor() {
    m_bEnableBgColor = FALSE;
    ReLayout();
}

void CDataGrid::Enter2ColorModeImp(COLORREF front, COLORREF bg) {
    m_clrSavedBg = m_clrBg;
    m_clrSavedBgEx = m_clrBgEx;
    m_clrBg = bg;
    m_clrBgEx = bg;
    for (auto& row : m_vecRows) row->Enter2ColorMode(front, bg);
}

void CDataGrid::Leave2ColorModeImp() {
    m_clrBg = m_clrSavedBg;
    m_clrBgEx = m_clrSavedBgEx;
    for (auto& row : m_vecRows) row->Leave2ColorMode();
}

void CDataGrid::CalcFormSize(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, SIZE view, POINT at,
                             int index, CZebraReport* report) {
    CSubForm::CalcFormSize(dc, info, columns, view, at, index, report);
    int left = at.x, right = at.x;
    for (const GRID_COLUMN& column : columns) right += column.nWidth;
    if (right - left < view.cx) right = left + view.cx;
    bool selectedForm = report && report->m_nSelRow >= 0 && report->m_nSelSubForm == index;
    if (selectedForm && report->m_nSelRow >= GetRowCount()) {
        report->m_nSelRow = GetRowCount() - 1;
        if (report->m_nSelRow >= 0) m_vecRows[static_cast<size_t>(report->m_nSelRow)]->SetRecalc(TRUE);
    }
    int y = at.y + m_nTitleHeight;
    m_bRowsMoved = FALSE;   // every row is placed here
    for (int j = 0; j < GetRowCount(); ++j) {
        CDataGridRow& row = *m_vecRows[static_cast<size_t>(j)];
        BOOL selected = selectedForm && j == report->m_nSelRow;
        row.OffsetObject(y - row.m_rcRow.top);
        if (row.ShouldRecalc())
            row.CalcRowSize(dc, info, columns, view, POINT{at.x, y}, selected, selected ? report->m_nSelCell : -1);
        y += row.m_rcRow.bottom - row.m_rcRow.top;
    }
    ::SetRect(&m_rcForm, left, at.y, right, y);
}

BOOL CDataGrid::Draw(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, RECT* clip, int index) {
    if (!CSubForm::Draw(dc, info, columns, clip, index)) return FALSE;
    PlaceMovedRows();
    int contentWidth = m_pHostReport ? m_pHostReport->GetContentWidth() : m_rcForm.right - m_rcForm.left;
    size_t first = 0;
    while (first < m_vecRows.size() && m_vecRows[first]->m_rcRow.bottom <= clip->top) ++first;
    size_t last = first;
    while (last < m_vecRows.size() && m_vecRows[last]->m_rcRow.top < clip->bottom) ++last;

    HGDIOBJ oldPen = ::GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ oldBrush = ::GetCurrentObject(dc, OBJ_BRUSH);
    for (size_t i = first; i < last; ++i) {
        const CDataGridRow& row = *m_vecRows[i];
        COLORREF fill = m_bEnableBgColor ? m_clrBg : info.clrCellBg;
        if (row.m_bSelected && info.bEnableSelectedBgColor)
            fill = info.clrSelectedBgColor;
        else if ((i % 2) == 1 && info.bEnableZebraStyle)
            fill = m_bEnableBgColor ? m_clrBgEx : info.clrCellBgEx;
        ::SelectObject(dc, g_GdiObjCache.GetPen(fill, PS_SOLID, 1));
        ::SelectObject(dc, g_GdiObjCache.GetBrush(fill));
        ::Rectangle(dc, row.m_rcRow.left, row.m_rcRow.top, row.m_rcRow.left + contentWidth, row.m_rcRow.bottom);
    }
    ::SelectObject(dc, g_GdiObjCache.GetPen(info.clrGridLine, PS_SOLID, 1));
    if (info.nGridLineMode == GRIDLINE_BOTH || info.nGridLineMode == GRIDLINE_HORZ)
        for (size_t i = first; i < last; ++i) {
            const RECT& r = m_vecRows[i]->m_rcRow;
            ::MoveToEx(dc, r.left, r.bottom - 1, nullptr);
            ::LineTo(dc, r.left + contentWidth, r.bottom - 1);
        }
    if (info.nGridLineMode == GRIDLINE_BOTH || info.nGridLineMode == GRIDLINE_VERT) {
        int x = -1;
        for (const GRID_COLUMN& column : columns) {
            x += column.nWidth;
            ::MoveToEx(dc, x, m_rcForm.top + m_nTitleHeight, nullptr);
            ::LineTo(dc, x, m_rcForm.bottom);
        }
    }
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    for (size_t i = first; i < last; ++i) m_vecRows[i]->Draw(dc, info, columns);

    CZebraReport* report = m_pHostReport;
    if (report && report->m_nSelSubForm == index && report->m_nSelRow >= 0 && report->m_nSelCell >= 0 &&
        report->m_nSelRow < GetRowCount()) {
        CDataGridRow& row = *m_vecRows[static_cast<size_t>(report->m_nSelRow)];
        if (CDataGridCell* cell = row.GetCell(report->m_nSelCell)) cell->Draw(dc, info, columns, report->m_nSelCell, TRUE);
    }
    return TRUE;
}

void CDataGrid::CheckSelect(POINT pt, int& row, int& cell) {
    row = cell = -1;
    PlaceMovedRows();
    for (size_t i = 0; i < m_vecRows.size(); ++i) {
        const CDataGridRow& candidate = *m_vecRows[i];
        if (candidate.m_rcRow.top <= pt.y && pt.y < candidate.m_rcRow.bottom) {
            row = static_cast<int>(i);
            for (const auto& entry : candidate.m_mapCells) {
                const RECT& r = entry.second.m_rcCell;
                if (r.left <= pt.x && pt.x < r.right && r.top <= pt.y && pt.y < r.bottom) {
                    cell = entry.first;
                    break;
                }
            }
            return;
        }
    }
}

void CDataGrid::Sort(int column, eSortState state, PFN_ROWLESSTHAN lessThan) {
    if (!lessThan) return;
    m_nSortColumn = column;
    m_nSortState = state;
    // Stable: rows that compare equal keep their order, however many rows there are. The rows
    // are ordered through their indexes; the library's own comparators are applied to keys read
    // once per row (the comparators read the grid through the rows, which are bound on the way),
    // in the same order the comparators give.
    std::vector<uint32_t> order(m_vecRows.size());
    bool ascending = state == SORT_ASCENDING;
    // Hands each row's text of the column to use(index, text), binding the row on the way. Once
    // sorted, the rows lie in memory in another order than in the list: each step asks ahead for
    // what a later step reads (the row, then its cells, then the text), so that the reads of
    // several rows overlap instead of waiting one after another.
    auto readColumn = [this, column](auto&& use) {
        const size_t count = m_vecRows.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + 24 < count) __builtin_prefetch(m_vecRows[i + 24].get());
            if (i + 16 < count && !m_vecRows[i + 16]->m_mapCells.empty())
                __builtin_prefetch(&*m_vecRows[i + 16]->m_mapCells.begin());
            if (i + 8 < count)
                if (CDataGridCell* ahead = m_vecRows[i + 8]->GetCell(column)) __builtin_prefetch(ahead->m_strText.GetString());
            CDataGridRow& row = *m_vecRows[i];
            row.m_pDataGrid = this;
            CDataGridCell* cell = row.GetCell(column);
            use(i, cell ? cell->m_strText.GetString() : "");
        }
    };
    if (lessThan == &_NumberLessThan) {
        std::vector<KeyedRow> keys(m_vecRows.size());
        readColumn([&](size_t i, const char* text) {
            uint64_t key = OrderedBits(LeadingNumber(text));
            keys[i] = KeyedRow{ascending ? key : ~key, static_cast<uint32_t>(i)};
        });
        RadixSort(keys);
        for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;
    } else if (lessThan == &_StringLessThan) {
        // For the double-byte code page, comparing bytes as unsigned orders exactly as comparing
        // characters as units does.
        std::vector<TextKey> keys(m_vecRows.size());
        readColumn([&](size_t i, const char* text) { keys[i] = MakeTextKey(text, static_cast<uint32_t>(i)); });
        if (ascending)
            std::stable_sort(keys.begin(), keys.end(), [](const TextKey& a, const TextKey& b) { return CompareTextKeys(a, b) < 0; });
        else
            std::stable_sort(keys.begin(), keys.end(), [](const TextKey& a, const TextKey& b) { return CompareTextKeys(a, b) > 0; });
        for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;
    } else {
        for (auto& row : m_vecRows) row->m_pDataGrid = this;
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return lessThan(*m_vecRows[a], *m_vecRows[b]); });
    }
    std::vector<std::unique_ptr<CDataGridRow>> sorted;
    sorted.reserve(m_vecRows.size());
    for (uint32_t index : order) sorted.push_back(std::move(m_vecRows[index]));
    m_vecRows.swap(sorted);
    // The rows are put in their new places before anything reads their rectangles again (the
    // layout pass that ReHost requests places them too).
    m_bRowsMoved = TRUE;
    ReHost();
}

void CDataGrid::PlaceMovedRows() {
    if (!m_bRowsMoved) return;
    m_bRowsMoved = FALSE;
    AdjustRows();
}

void CDataGrid::AdjustRows() {
    int y = m_rcForm.top + m_nTitleHeight;
    for (auto& row : m_vecRows) {
        row->OffsetObject(y - row->m_rcRow.top);
        y += row->m_rcRow.bottom - row->m_rcRow.top;
    }
}
