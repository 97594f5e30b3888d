/*
 * Reaches the pack service, fetched on every call; when it is missing, the factories give null and
 * the deletes do nothing. BuildPack writes record sets into a binary pack. The first set goes in
 * without OpenDataset and each later one is opened under a name. For each set its columns are
 * defined, then every row's values are put as text, or as raw bytes for 'R' columns. ReadPack does
 * the reverse, turning every record set of a pack into names, types and texts.
 */
#include "pack_codec.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

#include "pack_service_object.h"

namespace k9wire {

IPacker* NewPacker(int version) {
    IPackService* service = bundrel::GetPackService();
    return service ? service->CreatePacker(version) : nullptr;
}

void DeletePacker(IPacker* packer) {
    IPackService* service = bundrel::GetPackService();
    if (service && packer) service->DeletePacker(packer);
}

IUnPacker* OpenPack(void* bytes, int length) {
    IPackService* service = bundrel::GetPackService();
    if (!service || !bytes || length <= 0) return nullptr;
    return service->CreateUnPacker(bytes, length);
}

void ClosePack(IUnPacker* unpacker) {
    IPackService* service = bundrel::GetPackService();
    if (service && unpacker) service->DeleteUnPacker(unpacker);
}

namespace {

int ColumnWidth(const PackTable& table, size_t column) {
    if (table.columns[column].type == 'C') return 1;
    // Widths never fall below 255 and grow to the longest value: values of 10 and 300 bytes give
    // 300, and all-short values give 255. 'C' columns are always 1 wide.
    size_t longest = 255;
    for (const std::vector<std::string>& row : table.rows) {
        if (column < row.size()) longest = std::max(longest, row[column].size());
    }
    return static_cast<int>(std::min<size_t>(longest, 0x7fffffff));
}

bool PutValue(IPacker* packer, char type, const std::string& value) {
    if (type == 'R') return packer->PutRaw(value.data(), static_cast<int>(value.size())) >= 0;
    return packer->PutText(value.c_str()) >= 0;
}

bool WriteTable(IPacker* packer, const PackTable& table, int index) {
    if (index > 0) {
        // Record sets after the first need a name of their own.
        std::string name = table.name.empty() ? "dataset" + std::to_string(index) : table.name;
        if (packer->OpenDataset(name.c_str(), 0) < 0) return false;
    }
    for (size_t column = 0; column < table.columns.size(); ++column) {
        const PackColumn& field = table.columns[column];
        if (packer->DefineField(field.name.c_str(), field.type, ColumnWidth(table, column), 4) < 0) {
            return false;
        }
    }
    // A set without columns gets no values, whatever its rows hold.
    if (table.columns.empty()) return true;
    static const std::string empty;
    for (const std::vector<std::string>& row : table.rows) {
        for (size_t column = 0; column < table.columns.size(); ++column) {
            // Short rows are padded with empty values, and values beyond the defined columns are
            // ignored.
            const std::string& value = column < row.size() ? row[column] : empty;
            if (!PutValue(packer, table.columns[column].type, value)) return false;
        }
    }
    return true;
}

}  // namespace

bool BuildPack(const std::vector<PackTable>& tables, std::string* pack) {
    // Cleared first, so a failed build leaves the pack empty.
    pack->clear();
    IPacker* packer = NewPacker(BINARY_PACK_VERSION);
    if (!packer) return false;
    bool written = packer->StartPack() == 0;
    for (size_t index = 0; written && index < tables.size(); ++index) {
        written = WriteTable(packer, tables[index], static_cast<int>(index));
    }
    if (written) {
        packer->FinishPack();
        pack->assign(static_cast<const char*>(packer->PackBuffer()), packer->PackLength());
    }
    // The pack buffer stays the caller's when the packer goes.
    free(packer->PackBuffer());
    DeletePacker(packer);
    return written;
}

bool ReadPack(const std::string& pack, std::vector<PackTable>* tables) {
    tables->clear();
    // The unpacker reads in place and may write into its bytes, so it gets a copy and pack stays
    // unchanged.
    std::string copy = pack;
    IUnPacker* unpacker = OpenPack(&copy[0], static_cast<int>(copy.size()));
    if (!unpacker) return false;
    for (int index = 0; index < unpacker->DatasetTotal(); ++index) {
        unpacker->SelectDataset(index);
        PackTable table;
        for (int column = 0; column < unpacker->ColumnCount(); ++column) {
            const char* name = unpacker->ColumnName(column);
            table.columns.push_back(PackColumn{name ? name : "", unpacker->ColumnType(column)});
        }
        for (int row = 0; row < unpacker->RowTotal(); ++row) {
            std::vector<std::string> values;
            for (int column = 0; column < unpacker->ColumnCount(); ++column) {
                // Raw values keep their length, so zero bytes inside them survive; text values end
                // at their first zero byte.
                if (table.columns[column].type == 'R') {
                    int length = 0;
                    const void* bytes = unpacker->RawValue(column, &length);
                    values.emplace_back(bytes ? static_cast<const char*>(bytes) : "",
                                        bytes && length > 0 ? length : 0);
                } else {
                    const char* text = unpacker->TextValue(column);
                    values.emplace_back(text ? text : "");
                }
            }
            table.rows.push_back(values);
            unpacker->NextRow();
        }
        tables->push_back(table);
    }
    ClosePack(unpacker);
    return true;
}

}  // namespace k9wire
