// Packs and unpacks 100,000 rows of 10 mixed columns in the text and the binary pack formats,
// and the same rows as JSON with jsoncpp, and prints the speed of each and the ratios.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "pack_interfaces.h"
#include "pack_service_object.h"

namespace {

// Sets the rows MakeRows generates and the row count printed in the header; every pack and the
// JSON hold this many rows of the columns in kColumns.
const int kRows = 100000;
// Each measurement keeps the shortest of this many rounds, so slower cold first rounds do not
// decide the figure.
const int kRounds = 3;

// The field order is the order of kColumns, of the Put calls in MeasurePack and of the column
// indices 0 to 9 read back when unpacking.
struct Row {
    std::string code;
    std::string name;
    double price;
    int volume;
    double amount;
    char side;
    std::string account;
    int time;
    double rate;
    int status;
};

struct BenchColumn {
    const char* name;
    char type;
    int width;
    int scale;
};

// Passed to DefineField as name, type letter, width and scale, in this order; rows are put column
// by column with no names, so the order must stay that of the Put calls.
const BenchColumn kColumns[] = {
    {"code", 'S', 8, 0},    {"name", 'S', 32, 0},   {"price", 'F', 16, 2},
    {"volume", 'I', 11, 0}, {"amount", 'F', 20, 2}, {"side", 'C', 1, 0},
    {"account", 'S', 16, 0}, {"time", 'I', 11, 0},  {"rate", 'F', 12, 4},
    {"status", 'I', 11, 0},
};

// Draws from a fixed seed, so every run packs the same values and the checksums can be compared
// between formats.
std::vector<Row> MakeRows() {
    std::vector<Row> rows(kRows);
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // Each draw is 24 bits, 0 to 16,777,215, narrowed below by a modulo: 600000 + next() %
        // 10000 gives codes 600000 to 609999, printed with six digits.
        return (seed >> 8) & 0xffffff;
    };
    char text[64];
    for (int i = 0; i < kRows; ++i) {
        Row& row = rows[i];
        sprintf(text, "%06u", 600000 + next() % 10000);
        row.code = text;
        sprintf(text, "Stock name %u", next() % 5000);
        row.name = text;
        row.price = (next() % 100000) / 100.0;
        row.volume = static_cast<int>(next() % 1000000);
        // Derived, not drawn: a price of 12.34 and a volume of 1000 give 12340; the largest is
        // 999.99 × 999,999, about 1e9.
        row.amount = row.price * row.volume;
        row.side = next() % 2 ? 'B' : 'S';
        // Ten characters: the literal 10 and eight zero-padded digits.
        sprintf(text, "10%08u", next() % 100000000);
        row.account = text;
        row.time = 93000 + static_cast<int>(next() % 60000);
        row.rate = (next() % 10000) / 10000.0;
        row.status = static_cast<int>(next() % 8);
    }
    return rows;
}

// Best of a few rounds, in seconds.
double BestTime(const std::function<void()>& work) {
    // Starts above any real round, so the first round replaces it; with kRounds at zero 1e30 would
    // be returned.
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        best = std::min(best, spent.count());
    }
    return best;
}

// checksum holds the value from the last unpack round and stays 0 when every read failed.
struct Result {
    size_t bytes = 0;
    double packSeconds = 0;
    double unpackSeconds = 0;
    double checksum = 0;
};

// With a non-zero `presized`, the packer starts in a caller's buffer of that many bytes.
Result MeasurePack(IPackService* service, int version, const std::vector<Row>& rows,
                   int presized) {
    Result result;
    std::string pack;
    // Each round creates, fills and deletes its own packer, so creation and buffer growth count in
    // the time.
    result.packSeconds = BestTime([&]() {
        IPacker* packer = service->CreatePacker(version);
        // main passes the earlier pack's size plus 1024 bytes, so the whole pack fits the caller's
        // buffer.
        if (presized > 0) packer->UseBuffer(malloc(presized), presized, 0);
        packer->StartPack();
        for (const BenchColumn& column : kColumns) {
            packer->DefineField(column.name, column.type, column.width, column.scale);
        }
        for (const Row& row : rows) {
            packer->PutText(row.code.c_str());
            packer->PutText(row.name.c_str());
            packer->PutDouble(row.price);
            packer->PutInt(row.volume);
            packer->PutDouble(row.amount);
            packer->PutChar(row.side);
            packer->PutText(row.account.c_str());
            packer->PutInt(row.time);
            packer->PutDouble(row.rate);
            packer->PutInt(row.status);
        }
        packer->FinishPack();
        // The copy out is timed too; the last round's copy is what the unpack rounds read.
        pack.assign(static_cast<const char*>(packer->PackBuffer()), packer->PackLength());
        // The pointer is taken before DeletePacker, as the packer cannot be asked once deleted,
        // and freed here once the packer is gone.
        void* buffer = packer->PackBuffer();
        service->DeletePacker(packer);
        free(buffer);
    });
    result.bytes = pack.size();

    result.unpackSeconds = BestTime([&]() {
        double checksum = 0;
        // A null reader ends the round with no checksum, but the round's time still counts.
        IUnPacker* reader = service->CreateUnPacker(&pack[0], static_cast<int>(pack.size()));
        if (!reader) return;
        for (; !reader->AtEnd(); reader->NextRow()) {
            // Text columns add only the code of their first character, so every column of every
            // row is read without summing whole strings.
            checksum += reader->TextValue(0)[0] + reader->TextValue(1)[0];
            checksum += reader->DoubleValue(2) + reader->IntValue(3) + reader->DoubleValue(4);
            checksum += reader->CharValue(5) + reader->TextValue(6)[0] + reader->IntValue(7);
            checksum += reader->DoubleValue(8) + reader->IntValue(9);
        }
        service->DeleteUnPacker(reader);
        result.checksum = checksum;
    });
    return result;
}

Result MeasureJson(const std::vector<Row>& rows) {
    Result result;
    std::string text;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    result.packSeconds = BestTime([&]() {
        Json::Value table(Json::arrayValue);
        for (const Row& row : rows) {
            Json::Value item(Json::objectValue);
            item["code"] = row.code;
            item["name"] = row.name;
            item["price"] = row.price;
            item["volume"] = row.volume;
            item["amount"] = row.amount;
            // JSON has no character type, so the side becomes a one-character string and the
            // reader takes its first character back.
            item["side"] = std::string(1, row.side);
            item["account"] = row.account;
            item["time"] = row.time;
            item["rate"] = row.rate;
            item["status"] = row.status;
            table.append(std::move(item));
        }
        text = Json::writeString(writer, table);
    });
    result.bytes = text.size();

    Json::CharReaderBuilder builder;
    result.unpackSeconds = BestTime([&]() {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value table;
        std::string errors;
        // A failed parse leaves the checksum unset while the round's time still counts.
        if (!reader->parse(text.data(), text.data() + text.size(), &table, &errors)) return;
        double checksum = 0;
        for (const Json::Value& item : table) {
            checksum += item["code"].asString()[0] + item["name"].asString()[0];
            checksum += item["price"].asDouble() + item["volume"].asInt() + item["amount"].asDouble();
            checksum += item["side"].asString()[0] + item["account"].asString()[0];
            checksum += item["time"].asInt() + item["rate"].asDouble() + item["status"].asInt();
        }
        result.checksum = checksum;
    });
    return result;
}

// Copying the same number of bytes between two buffers already in use: the machine's limit
// for reading a pack.
double MemcpySeconds(size_t bytes) {
    std::vector<char> from(bytes, 'x');
    std::vector<char> to(bytes, 'y');
    return BestTime([&]() {
        memcpy(to.data(), from.data(), bytes);
        // Reads a byte of the copy and writes it into the source, so each round's copy has a use
        // and the source changes between rounds.
        from[bytes / 2] = to[bytes / 3];
    });
}

// Copying them into a newly allocated buffer, as every pack is made: the limit for packing.
double MemcpyIntoNewSeconds(size_t bytes) {
    std::vector<char> from(bytes, 'x');
    return BestTime([&]() {
        // Allocation and free sit inside the timed round; this is the figure nN divides by.
        char* to = static_cast<char*>(malloc(bytes));
        if (!to) return;
        memcpy(to, from.data(), bytes);
        from[bytes / 2] = to[bytes / 3];
        free(to);
    });
}

void Print(const char* label, const Result& result, const Result& json) {
    // Both baselines are measured at this format's own byte count, so each line compares with
    // copies of exactly its size.
    double copy = MemcpySeconds(result.bytes);
    double copyNew = MemcpyIntoNewSeconds(result.bytes);
    // xN above 1 means faster than jsoncpp, and the jsoncpp line shows 1.00; mN of 2.0 means twice
    // a copy between buffers in use. Unpack is set against that copy only, not against the copy
    // into new memory.
    printf("%-8s %9u B  pack %6.1f ms x%5.2f m%5.1f n%5.1f  unpack %6.1f ms x%5.2f m%5.1f"
           "  memcpy %4.2f ms, into new %4.2f ms\n",
           label, static_cast<unsigned>(result.bytes), result.packSeconds * 1000,
           json.packSeconds / result.packSeconds, result.packSeconds / copy,
           result.packSeconds / copyNew, result.unpackSeconds * 1000,
           json.unpackSeconds / result.unpackSeconds, result.unpackSeconds / copy, copy * 1000,
           copyNew * 1000);
}

}  // namespace

int main() {
    IPackService* service = bundrel::GetPackService();
    if (!service) return 1;
    std::vector<Row> rows = MakeRows();
    // Measured first, since every Print line divides by jsoncpp's times.
    Result json = MeasureJson(rows);
    Result text = MeasurePack(service, 1, rows, 0);
    // Version 1 is printed as text and 33 as binary; the unsized runs come first because their
    // byte counts size the buffers of the presized runs.
    Result binary = MeasurePack(service, 33, rows, 0);
    // Packs in a caller's buffer large enough for the whole pack: no reallocation on the way.
    Result binaryPresized = MeasurePack(service, 33, rows, static_cast<int>(binary.bytes) + 1024);
    Result textPresized = MeasurePack(service, 1, rows, static_cast<int>(text.bytes) + 1024);
    // The column count comes from the size of kColumns, 10 here.
    printf("%d rows of %d columns, best of %d rounds; xN = jsoncpp's time / this format's time;\n"
           "mN = this format's time / memcpy of as many bytes between buffers in use;\n"
           "nN = pack time / memcpy of as many bytes into a newly allocated buffer\n",
           kRows, static_cast<int>(sizeof kColumns / sizeof kColumns[0]), kRounds);
    Print("jsoncpp", json, json);
    Print("text", text, json);
    Print("binary", binary, json);
    Print("text*", textPresized, json);
    Print("binary*", binaryPresized, json);
    printf("*: in a caller's buffer large enough for the whole pack\n");
    // The same rows read back the same way give the same sums (within the formats' decimals).
    printf("checksums: jsoncpp %.2f  text %.2f  binary %.2f\n", json.checksum, text.checksum,
           binary.checksum);
    return 0;
}
