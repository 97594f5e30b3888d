// Packs and unpacks 100,000 rows of 10 mixed columns in the text and the binary pack formats,
// and the same rows as JSON with jsoncpp, and prints the speed of each and the ratios.
#include <stdio.h>
#include <stdlib.h>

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

const int kRows = 100000;
const int kRounds = 3;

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

const BenchColumn kColumns[] = {
    {"code", 'S', 8, 0},    {"name", 'S', 32, 0},   {"price", 'F', 16, 2},
    {"volume", 'I', 11, 0}, {"amount", 'F', 20, 2}, {"side", 'C', 1, 0},
    {"account", 'S', 16, 0}, {"time", 'I', 11, 0},  {"rate", 'F', 12, 4},
    {"status", 'I', 11, 0},
};

std::vector<Row> MakeRows() {
    std::vector<Row> rows(kRows);
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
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
        row.amount = row.price * row.volume;
        row.side = next() % 2 ? 'B' : 'S';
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
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        best = std::min(best, spent.count());
    }
    return best;
}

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
    result.packSeconds = BestTime([&]() {
        IPacker* packer = service->CreatePacker(version);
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
        pack.assign(static_cast<const char*>(packer->PackBuffer()), packer->PackLength());
        void* buffer = packer->PackBuffer();
        service->DeletePacker(packer);
        free(buffer);
    });
    result.bytes = pack.size();

    result.unpackSeconds = BestTime([&]() {
        double checksum = 0;
        IUnPacker* reader = service->CreateUnPacker(&pack[0], static_cast<int>(pack.size()));
        if (!reader) return;
        for (; !reader->AtEnd(); reader->NextRow()) {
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

double MegabytesPerSecond(size_t bytes, double seconds) {
    return seconds > 0 ? bytes / 1048576.0 / seconds : 0;
}

void Print(const char* label, const Result& result, const Result& json) {
    printf("%-8s %10u bytes  pack %8.1f ms %8.1f MB/s  x%5.2f   unpack %8.1f ms %8.1f MB/s  x%5.2f\n",
           label, static_cast<unsigned>(result.bytes), result.packSeconds * 1000,
           MegabytesPerSecond(result.bytes, result.packSeconds),
           json.packSeconds / result.packSeconds, result.unpackSeconds * 1000,
           MegabytesPerSecond(result.bytes, result.unpackSeconds),
           json.unpackSeconds / result.unpackSeconds);
}

}  // namespace

int main() {
    IPackService* service = bundrel::GetPackService();
    if (!service) return 1;
    std::vector<Row> rows = MakeRows();
    Result json = MeasureJson(rows);
    Result text = MeasurePack(service, 1, rows, 0);
    Result binary = MeasurePack(service, 33, rows, 0);
    // The text packer grows its buffer 1 KB at a time; callers with large packs give it one.
    Result textPresized = MeasurePack(service, 1, rows, static_cast<int>(text.bytes) + 1024);
    printf("%d rows of %d columns, best of %d rounds; xN = jsoncpp's time / this format's time\n",
           kRows, static_cast<int>(sizeof kColumns / sizeof kColumns[0]), kRounds);
    Print("jsoncpp", json, json);
    Print("text", text, json);
    Print("binary", binary, json);
    Print("text*", textPresized, json);
    printf("text*: the text packer in a caller's buffer large enough for the whole pack\n");
    // The same rows read back the same way give the same sums (within the formats' decimals).
    printf("checksums: jsoncpp %.2f  text %.2f  binary %.2f\n", json.checksum, text.checksum,
           binary.checksum);
    return 0;
}
