/*
 * CUnPackerV2 reads the current dataset of its reader: a column looked up by index or by name
 * gives a ColumnView, and each value getter goes from it to the current row's ValueView and
 * converts that by the column's type. Where no dataset, column or value is found, getters give
 * defaults instead: empty text, 0, -1, or kDefaultColumn's attributes. NextRow steps the current
 * dataset's rows, and SelectDataset changes which dataset is current.
 */
#include "binary_unpacker.h"

#include "number_text.h"

namespace bundrel {

namespace {

// What an index outside the columns reads as.
const ColumnView kDefaultColumn = {"", -1, 'S', 1, 0};

}  // namespace

CUnPackerV2::~CUnPackerV2() {
    // Clearing the owning packer's pointer keeps it from deleting an unpacker already ended
    // through Dispose.
    if (m_ppOwnerSlot) *m_ppOwnerSlot = nullptr;
}

int __stdcall CUnPackerV2::Attach(void* pack, int length) {
    m_pPack = pack;
    m_nPackLength = length;
    // The pack and length are kept only for PackBuffer and PackLength; the reader's result is
    // returned.
    return m_reader.Attach(pack, length);
}

const ColumnView* CUnPackerV2::Column(int column) {
    DatasetView* dataset = m_reader.Current();
    // An index below 0 or at or past ColCount gives NULL, which the getters turn into defaults.
    if (!dataset || column < 0 || column >= dataset->head.ColCount) return nullptr;
    return &dataset->columns[column];
}

const ColumnView* CUnPackerV2::Column(const char* name) {
    DatasetView* dataset = m_reader.Current();
    return dataset ? dataset->FindColumn(name) : nullptr;
}

const ValueView* CUnPackerV2::Value(const ColumnView* column) {
    DatasetView* dataset = m_reader.Current();
    if (!dataset || !column) return nullptr;
    return dataset->CurrentValue(column->index);
}

int __stdcall CUnPackerV2::ColumnCount() {
    DatasetView* dataset = m_reader.Current();
    return dataset ? dataset->head.ColCount : 0;
}

int __stdcall CUnPackerV2::RowTotal() {
    DatasetView* dataset = m_reader.Current();
    return dataset ? dataset->head.RowCount : 0;
}

const char* __stdcall CUnPackerV2::ColumnName(int column) {
    const ColumnView* found = Column(column);
    return (found ? found : &kDefaultColumn)->name;
}

char __stdcall CUnPackerV2::ColumnType(int column) {
    const ColumnView* found = Column(column);
    char type = (found ? found : &kDefaultColumn)->type;
    // 'D' columns are reported as 'F', so callers see one letter for both.
    return type == 'D' ? 'F' : type;
}

int __stdcall CUnPackerV2::ColumnScale(int column) {
    const ColumnView* found = Column(column);
    return (found ? found : &kDefaultColumn)->scale;
}

int __stdcall CUnPackerV2::ColumnWidth(int column) {
    const ColumnView* found = Column(column);
    return (found ? found : &kDefaultColumn)->width;
}

int __stdcall CUnPackerV2::ColumnIndexOf(const char* name) {
    const ColumnView* found = Column(name);
    return found ? found->index : -1;
}

const char* CUnPackerV2::TextOf(const ColumnView* column) {
    const ValueView* value = Value(column);
    // A missing value gives "" rather than NULL, so CharOf then reads its 0 byte and returns '\0'.
    return value ? value->start : "";
}

char CUnPackerV2::CharOf(const ColumnView* column) {
    return TextOf(column)[0];
}

double CUnPackerV2::DoubleOf(const ColumnView* column) {
    const ValueView* value = Value(column);
    if (!value) return 0.0;
    // A 'C' column is read as one signed byte: a stored 0xFF gives -1.0.
    if (column->type == 'C') return static_cast<signed char>(value->start[0]);
    return ReadDouble(value->start, value->length);
}

int CUnPackerV2::IntOf(const ColumnView* column) {
    const ValueView* value = Value(column);
    if (!value) return 0;
    if (column->type == 'C') return static_cast<signed char>(value->start[0]);
    // Other columns are read as a long and narrowed to int.
    return static_cast<int>(ReadLong(value->start));
}

const void* CUnPackerV2::RawOf(const ColumnView* column, int* length) {
    const ValueView* value = Value(column);
    // Only an 'R' column reports a length; other types and a missing value give 0, while the
    // pointer still leads to the value's bytes or to "".
    if (length) *length = value && column->type == 'R' ? value->length : 0;
    return value ? value->start : "";
}

const char* __stdcall CUnPackerV2::TextValue(const char* name) {
    return TextOf(Column(name));
}

const char* __stdcall CUnPackerV2::TextValue(int column) {
    return TextOf(Column(column));
}

char __stdcall CUnPackerV2::CharValue(const char* name) {
    return CharOf(Column(name));
}

char __stdcall CUnPackerV2::CharValue(int column) {
    return CharOf(Column(column));
}

double __stdcall CUnPackerV2::DoubleValue(const char* name) {
    return DoubleOf(Column(name));
}

double __stdcall CUnPackerV2::DoubleValue(int column) {
    return DoubleOf(Column(column));
}

int __stdcall CUnPackerV2::IntValue(const char* name) {
    return IntOf(Column(name));
}

int __stdcall CUnPackerV2::IntValue(int column) {
    return IntOf(Column(column));
}

const void* __stdcall CUnPackerV2::RawValue(const char* name, int* length) {
    return RawOf(Column(name), length);
}

const void* __stdcall CUnPackerV2::RawValue(int column, int* length) {
    return RawOf(Column(column), length);
}

int __stdcall CUnPackerV2::IsNullValue() {
    // Always 0: this unpacker reports no value as null.
    return 0;
}

void __stdcall CUnPackerV2::NextRow() {
    DatasetView* dataset = m_reader.Current();
    if (dataset) dataset->NextRow();
}

int __stdcall CUnPackerV2::AtEnd() {
    DatasetView* dataset = m_reader.Current();
    // With no current dataset the unpacker reads as at its end, and HasNoRows as empty.
    return dataset ? dataset->end : 1;
}

int __stdcall CUnPackerV2::HasNoRows() {
    DatasetView* dataset = m_reader.Current();
    return dataset ? dataset->head.RowCount == 0 : 1;
}

int __stdcall CUnPackerV2::Dispose() {
    // The object deletes itself, so it must have been made with new and must not be used after
    // this call; the destructor clears the packer's pointer to it.
    delete this;
    return 0;
}

int __stdcall CUnPackerV2::FormatVersion() {
    return BINARY_PACK_VERSION;
}

int __stdcall CUnPackerV2::DatasetTotal() {
    return m_reader.DatasetTotal();
}

int __stdcall CUnPackerV2::SelectDataset(const char* name) {
    return m_reader.SelectDataset(name);
}

int __stdcall CUnPackerV2::SelectDataset(int index) {
    return m_reader.SelectDataset(index);
}

void* __stdcall CUnPackerV2::PackBuffer() {
    return m_pPack;
}

int __stdcall CUnPackerV2::PackLength() {
    return m_nPackLength;
}

}  // namespace bundrel
