// Damaged packs, each ending right at a no-access page: every cut of a valid pack and a few
// thousand random byte changes. Opening and reading them must stay inside the bytes given.
#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <string>

#include "bundrel_library.h"
#include "fenced_buffer.h"
#include "pack_handles.h"

namespace packtest {
namespace {

std::string ValidTextPack() {
    Packer packer(1);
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

std::string ValidBinaryPack() {
    Packer packer(33);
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

// Reads every dataset, column and value an unpacker offers, touching every byte it hands out.
unsigned ReadEverything(IUnPacker* reader) {
    unsigned sum = 0;
    auto touch = [&sum](const char* text) {
        if (text) sum += static_cast<unsigned>(strlen(text));
    };
    int datasets = reader->DatasetTotal();
    for (int d = 0; d < datasets && d < 32; ++d) {
        reader->SelectDataset(d);
        int columns = reader->ColumnCount();
        for (int c = -1; c <= columns && c < 1000; ++c) {
            touch(reader->ColumnName(c));
            sum += reader->ColumnType(c) + reader->ColumnWidth(c) + reader->ColumnScale(c);
            const char* name = reader->ColumnName(c);
            if (name) sum += reader->ColumnIndexOf(name);
        }
        // Rows are bounded here: a pack may claim many rows of no columns.
        for (int row = 0; row < 1000 && !reader->AtEnd(); ++row) {
            for (int c = 0; c < columns && c < 1000; ++c) {
                touch(reader->TextValue(c));
                const char* name = reader->ColumnName(c);
                if (name) touch(reader->TextValue(name));
                sum += reader->CharValue(c) + reader->IntValue(c);
                sum += static_cast<unsigned>(reader->DoubleValue(c) != 0.0);
                int length = 0;
                const unsigned char* raw =
                    static_cast<const unsigned char*>(reader->RawValue(c, &length));
                for (int i = 0; raw && i < length; ++i) sum += raw[i];
            }
            reader->NextRow();
        }
    }
    return sum;
}

// Opens the bytes ending at the fence and reads whatever opens; a fault ends the test program.
void OpenAtTheFence(FencedBuffer& fence, const std::string& bytes) {
    char* pack = fence.Place(bytes);
    IUnPacker* reader = Service()->CreateUnPacker(pack, static_cast<int>(bytes.size()));
    if (!reader) return;
    ReadEverything(reader);
    Service()->DeleteUnPacker(reader);
}

class MalformedPack : public ::testing::TestWithParam<int> {
protected:
    std::string Valid() const { return GetParam() == 1 ? ValidTextPack() : ValidBinaryPack(); }
};

TEST_P(MalformedPack, ReadsNothingPastACutPack) {
    ASSERT_NE(Service(), nullptr);
    const std::string valid = Valid();
    FencedBuffer fence(valid.size());
    ASSERT_TRUE(fence.Ready());
    for (size_t length = 0; length <= valid.size(); ++length) {
        OpenAtTheFence(fence, valid.substr(0, length));
    }
    // The whole pack still opens at the fence.
    char* pack = fence.Place(valid);
    IUnPacker* reader = Service()->CreateUnPacker(pack, static_cast<int>(valid.size()));
    ASSERT_NE(reader, nullptr);
    Service()->DeleteUnPacker(reader);
}

TEST_P(MalformedPack, ReadsNothingPastAPackWithChangedBytes) {
    ASSERT_NE(Service(), nullptr);
    const std::string valid = Valid();
    FencedBuffer fence(valid.size());
    ASSERT_TRUE(fence.Ready());
    std::mt19937 random(GetParam());
    std::uniform_int_distribution<size_t> position(0, valid.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> changes(1, 4);
    for (int round = 0; round < 4000; ++round) {
        std::string damaged = valid;
        for (int n = changes(random); n > 0; --n) {
            char& at = damaged[position(random)];
            // Half the changes flip one bit, half put any byte, 0xff and 0x7f included.
            at = round % 2 ? static_cast<char>(at ^ (1 << (byte(random) % 8)))
                           : static_cast<char>(byte(random));
        }
        OpenAtTheFence(fence, damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, MalformedPack, ::testing::Values(1, 33),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("Text") : std::string("Binary");
                         });

}  // namespace
}  // namespace packtest
