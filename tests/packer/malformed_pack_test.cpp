// Damaged packs, each ending right at a no-access page: every cut of a valid pack and a few
// thousand packs with one to four bytes changed. Each must be refused or read through, every
// dataset, row and column with every call that reads, without reading past the bytes given
// and without claiming more rows than those bytes hold: callers walk every row they are told of.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "bundrel_library.h"
#include "fault_report.h"
#include "fenced_buffer.h"
#include "pack_handles.h"

namespace packtest {
namespace {

const int kText = 1;
const int kBinary = 33;
// Fixed so that a failing case repeats; the format is added to it.
const unsigned kSeed = 20051207;
const int kRoundsPerPack = 1000;

std::string RichTextPack() {
    Packer packer(kText);
    packer->StartPack();
    packer->DefineField("code", 'S', 6, 0);
    packer->DefineField("price", 'F', 10, 2);
    packer->DefineField("flag", 'C', 1, 0);
    for (int row = 0; row < 4; ++row) {
        packer->PutText(row % 2 ? "600000" : "");
        packer->PutDouble(row * 10.25);
        packer->PutChar(static_cast<char>('a' + row));
    }
    packer->OpenDataset("more", 0);
    packer->DefineField("n", 'I', 5, 0);
    packer->PutInt(42);
    packer->FinishPack();
    return packer.Bytes();
}

// Short, so that most changes land in the header and the counts.
std::string SmallTextPack() {
    Packer packer(kText);
    packer->StartPack();
    packer->DefineField("n", 'I', 5, 0);
    packer->PutInt(1);
    packer->PutInt(-22);
    packer->FinishPack();
    return packer.Bytes();
}

std::string RichBinaryPack() {
    Packer packer(kBinary);
    packer->StartPack();
    packer->DefineField("code", 'S', 6, 0);
    packer->DefineField("price", 'F', 12, 2);
    packer->DefineField("flag", 'C', 1, 0);
    packer->DefineField("blob", 'R', 8, 0);
    packer->DefineField("n", 'I', 11, 0);
    for (int row = 0; row < 4; ++row) {
        packer->PutText(row % 2 ? "600000" : "");
        packer->PutDouble(row * 10.25);
        packer->PutChar(static_cast<char>('a' + row));
        packer->PutRaw("\0\x01\x02\x03\x04\x05", row);
        packer->PutInt(-row);
    }
    packer->OpenDataset("empty", 3);
    packer->DefineField("x", 'S', 3, 0);
    packer->OpenDataset("last", 0);
    packer->DefineField("y", 'D', 20, 4);
    packer->PutDouble(1e23);
    packer->FinishPack();
    return packer.Bytes();
}

// Short, so that most changes land in the heads and the descriptors.
std::string SmallBinaryPack() {
    Packer packer(kBinary);
    packer->StartPack();
    packer->DefineField("a", 'S', 4, 0);
    packer->DefineField("r", 'R', 3, 0);
    packer->PutText("x");
    packer->PutRaw("ab", 2);
    packer->PutText("");
    packer->PutRaw("", 0);
    packer->PutText("7");
    packer->PutRaw("\0", 1);
    packer->OpenDataset("b", 0);
    packer->DefineField("c", 'C', 1, 0);
    packer->PutChar('q');
    packer->PutChar('\0');
    packer->FinishPack();
    return packer.Bytes();
}

std::vector<std::string> ValidPacks(int format) {
    if (format == kText) return {RichTextPack(), SmallTextPack()};
    return {RichBinaryPack(), SmallBinaryPack()};
}

// Sums what the unpacker hands out, touching every byte of every text and raw value. Every row
// takes at least one of the pack's bytes: a dataset that claims or walks more rows than the pack
// has bytes is a failure of the case described.
class ReadAll {
public:
    ReadAll(int packLength, const std::string& description)
        : packLength_(packLength), description_(description) {}

    unsigned Sum() const { return sum_; }

    void Pack(IUnPacker* reader) {
        sum_ += reader->FormatVersion() + reader->PackLength();
        sum_ += reader->PackBuffer() != nullptr;
        int datasets = reader->DatasetTotal();
        if (datasets > 32) datasets = 32;
        for (int d = -1; d <= datasets; ++d) {
            if (reader->SelectDataset(d)) Dataset(reader);
        }
        const char* names[] = {nullptr, "", "more", "empty", "last", "b", "no such dataset"};
        for (const char* name : names) {
            if (reader->SelectDataset(name)) Dataset(reader);
        }
    }

private:
    void Touch(const char* text) {
        if (text) sum_ += static_cast<unsigned>(strlen(text));
    }

    void Dataset(IUnPacker* reader) {
        sum_ += reader->ColumnCount() + reader->RowTotal() + reader->HasNoRows() +
                reader->AtEnd() + reader->IsNullValue();
        int columns = reader->ColumnCount();
        for (int c = -1; c <= columns; ++c) {
            const char* name = reader->ColumnName(c);
            Touch(name);
            sum_ += reader->ColumnType(c) + reader->ColumnWidth(c) + reader->ColumnScale(c);
            if (name) sum_ += reader->ColumnIndexOf(name);
        }
        sum_ += reader->ColumnIndexOf("no such column");
        int rows = reader->RowTotal();
        if (rows > packLength_) {
            ADD_FAILURE() << description_ << ": a dataset claims " << rows << " rows in "
                          << packLength_ << " bytes";
        }
        // One row more than the bytes can hold is enough to tell.
        int walked = 0;
        for (; walked <= packLength_ && !reader->AtEnd(); ++walked) {
            Row(reader, columns);
            reader->NextRow();
        }
        if (walked > packLength_) {
            ADD_FAILURE() << description_ << ": a dataset walks more than " << packLength_
                          << " rows in as many bytes";
        }
        // At the end the last row still answers, and moving on changes nothing.
        Row(reader, columns);
        reader->NextRow();
        sum_ += reader->AtEnd();
    }

    void Row(IUnPacker* reader, int columns) {
        for (int c = -1; c <= columns; ++c) {
            ValueAt(reader, c);
            const char* name = reader->ColumnName(c);
            ValueNamed(reader, name ? name : "no such column");
        }
        ValueNamed(reader, nullptr);
    }

    void ValueAt(IUnPacker* reader, int column) {
        Touch(reader->TextValue(column));
        sum_ += reader->CharValue(column) + reader->IntValue(column);
        sum_ += reader->DoubleValue(column) != 0.0;
        int length = 0;
        Raw(reader->RawValue(column, &length), length);
    }

    void ValueNamed(IUnPacker* reader, const char* name) {
        Touch(reader->TextValue(name));
        sum_ += reader->CharValue(name) + reader->IntValue(name);
        sum_ += reader->DoubleValue(name) != 0.0;
        int length = 0;
        Raw(reader->RawValue(name, &length), length);
    }

    void Raw(const void* bytes, int length) {
        const unsigned char* raw = static_cast<const unsigned char*>(bytes);
        for (int i = 0; raw && i < length; ++i) sum_ += raw[i];
    }

    const int packLength_;
    const std::string description_;
    unsigned sum_ = 0;
};

// Where the sums go, so that no read is left out as unused.
volatile unsigned g_readSink = 0;

// Opens the bytes ending at the fence and reads whatever opens; a fault ends the test program.
// The unpacker is freed both ways the contract offers.
void OpenAtTheFence(FencedBuffer& fence, const std::string& bytes, bool dispose,
                    const std::string& description) {
    char* pack = fence.Place(bytes);
    IUnPacker* reader = Service()->CreateUnPacker(pack, static_cast<int>(bytes.size()));
    if (!reader) return;
    ReadAll read(static_cast<int>(bytes.size()), description);
    read.Pack(reader);
    g_readSink = g_readSink + read.Sum();
    if (dispose) {
        reader->Dispose();
    } else {
        Service()->DeleteUnPacker(reader);
    }
}

// One changed byte, and the kinds of value a change puts there.
struct Change {
    size_t at;
    unsigned char byte;
};

class Damage {
public:
    explicit Damage(unsigned seed) : random_(seed) {}

    // One to four bytes of the pack changed: to 0, 0xFF, 0x01, an ASCII digit or any byte.
    std::vector<Change> Pick(size_t packLength) {
        std::vector<Change> changes(Between(1, 4));
        for (Change& change : changes) {
            change.at = static_cast<size_t>(Between(0, static_cast<int>(packLength) - 1));
            switch (Between(0, 4)) {
                case 0: change.byte = 0x00; break;
                case 1: change.byte = 0xFF; break;
                case 2: change.byte = 0x01; break;
                case 3: change.byte = static_cast<unsigned char>('0' + Between(0, 9)); break;
                default: change.byte = static_cast<unsigned char>(Between(0, 255)); break;
            }
        }
        return changes;
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::mt19937 random_;
};

std::string Describe(int format, unsigned seed, size_t pack, int round,
                     const std::vector<Change>& changes) {
    char text[64];
    std::string description = std::string(format == kText ? "text" : "binary") + " seed " +
                              std::to_string(seed) + " pack " + std::to_string(pack) +
                              " round " + std::to_string(round) + ":";
    for (const Change& change : changes) {
        _snprintf(text, sizeof text, " byte %u = 0x%02x", static_cast<unsigned>(change.at),
                  change.byte);
        text[sizeof text - 1] = '\0';
        description += text;
    }
    return description;
}

class MalformedPack : public ::testing::TestWithParam<int> {};

TEST_P(MalformedPack, ReadsNothingPastACutPack) {
    ASSERT_NE(Service(), nullptr);
    FaultReport report;
    const std::vector<std::string> valid = ValidPacks(GetParam());
    for (size_t p = 0; p < valid.size(); ++p) {
        FencedBuffer fence(valid[p].size());
        ASSERT_TRUE(fence.Ready());
        for (size_t length = 0; length <= valid[p].size(); ++length) {
            const std::string description =
                "pack " + std::to_string(p) + " cut to " + std::to_string(length) + " bytes";
            report.Describe(description);
            OpenAtTheFence(fence, valid[p].substr(0, length), length % 2 != 0, description);
        }
        // The whole pack still opens at the fence.
        char* pack = fence.Place(valid[p]);
        IUnPacker* reader = Service()->CreateUnPacker(pack, static_cast<int>(valid[p].size()));
        ASSERT_NE(reader, nullptr) << "pack " << p;
        Service()->DeleteUnPacker(reader);
    }
}

TEST_P(MalformedPack, RefusesOrReadsThroughAPackWithOneToFourBytesChanged) {
    ASSERT_NE(Service(), nullptr);
    FaultReport report;
    const unsigned seed = kSeed + GetParam();
    Damage damage(seed);
    const std::vector<std::string> valid = ValidPacks(GetParam());
    for (size_t p = 0; p < valid.size(); ++p) {
        FencedBuffer fence(valid[p].size());
        ASSERT_TRUE(fence.Ready());
        for (int round = 0; round < kRoundsPerPack; ++round) {
            std::vector<Change> changes = damage.Pick(valid[p].size());
            std::string damaged = valid[p];
            for (const Change& change : changes) damaged[change.at] = static_cast<char>(change.byte);
            const std::string description = Describe(GetParam(), seed, p, round, changes);
            report.Describe(description);
            OpenAtTheFence(fence, damaged, round % 2 != 0, description);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, MalformedPack, ::testing::Values(kText, kBinary),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == kText ? std::string("Text")
                                                        : std::string("Binary");
                         });

}  // namespace
}  // namespace packtest
