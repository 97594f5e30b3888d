/*
 * Answers the catalogue functions from the scenario's <catalogue> <soft> elements. Each handler
 * first returns a scripted answer when one matches; otherwise it builds a PackTable whose columns
 * come from the column lists and whose cells come from the same-named attributes of the matching
 * <soft>. SoftRow and HandleResources replace the CRC and size cells with values computed by
 * reading the flag files through ServedFilePath. Download counts live in a process-wide map keyed
 * by soft_id, so they keep growing across requests for as long as the process runs.
 */
#include "catalogue_handler.h"

#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

#include <map>
#include <mutex>

#include "file_chunk_handler.h"
#include "tinyxml.h"

namespace middlewaresim {

namespace {

// A column's name and its type letter as PackColumn takes them; SoftRow leaves empty 'S' and 'C'
// cells empty and sets other empty cells to "0".
struct Column {
    const char* name;
    char type;
};

// The row of a program, in the order the manager reads it.
const Column kSoftColumns[] = {
    {"soft_id", 'I'},          {"soft_name", 'S'},          {"soft_icon", 'S'},          {"soft_big_icon", 'S'},
    {"soft_caption", 'S'},     {"soft_download_num", 'I'},  {"soft_exename", 'S'},       {"soft_reg_path", 'S'},
    {"soft_company", 'S'},     {"recom_level", 'F'},        {"soft_version", 'S'},       {"soft_min_version", 'S'},
    {"soft_size", 'I'},        {"soft_md5", 'S'},           {"soft_install_path", 'S'},  {"soft_complete_path", 'S'},
    {"soft_upgrade_note", 'S'}, {"soft_publish_date", 'I'}, {"upd_insfile_crc", 'I'},    {"upd_insfile_size", 'I'},
    {"upd_comfile_crc", 'I'},  {"upd_comfile_size", 'I'},   {"soft_instal_flag", 'C'},   {"soft_force_upgrade", 'C'},
};

// The columns of 790004, in the order HandleResources fills its row.
const Column kResourceColumns[] = {
    {"soft_id", 'I'}, {"soft_config_path", 'S'}, {"upd_cfgfile_crc", 'I'}, {"upd_cfgfile_size", 'I'},
    {"config_no", 'I'}, {"soft_upgrade_note", 'S'},
};

std::string Attribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    // A missing attribute reads as empty text, which SoftRow turns into "0" for columns that are
    // not text.
    return value ? value : "";
}

// CRC-32 and size of a served file as the texts of two int32 columns; "0" and "0" when it is missing.
void FlagFile(const Scenario& scenario, const std::string& relative, std::string* crc, std::string* size) {
    *crc = "0";
    *size = "0";
    std::string path;
    // A scenario without <files>, an empty name or a path that fails the safety check keeps both
    // values at "0".
    if (!ServedFilePath(scenario, relative, &path)) return;
    FILE* stream = fopen(path.c_str(), "rb");
    if (!stream) return;
    uLong value = crc32(0L, Z_NULL, 0);
    long long total = 0;
    unsigned char buffer[65536];
    size_t count;
    // The file is read in 64 KiB blocks, so the CRC and size come from one pass with bounded
    // memory.
    while ((count = fread(buffer, 1, sizeof buffer, stream)) > 0) {
        value = crc32(value, buffer, static_cast<uInt>(count));
        total += static_cast<long long>(count);
    }
    // The unsigned CRC is then written as the int32 with the same bits, so 0xFFFFFFFF becomes "-1"
    // while 0x7FFFFFFF stays "2147483647".
    fclose(stream);
    *crc = std::to_string(static_cast<int32_t>(static_cast<uint32_t>(value)));
    *size = std::to_string(total);
}

std::vector<const TiXmlElement*> Programs(const Scenario& scenario) {
    std::vector<const TiXmlElement*> programs;
    const TiXmlElement* root = scenario.Root();
    // A missing root or <catalogue> gives an empty list, and 790000 then answers a table with
    // columns but no rows.
    const TiXmlElement* catalogue = root ? root->FirstChildElement("catalogue") : nullptr;
    for (const TiXmlElement* soft = catalogue ? catalogue->FirstChildElement("soft") : nullptr; soft;
         soft = soft->NextSiblingElement("soft")) {
        programs.push_back(soft);
    }
    return programs;
}

const TiXmlElement* Program(const Scenario& scenario, const std::string& id) {
    for (const TiXmlElement* soft : Programs(scenario)) {
        // The first <soft> whose soft_id text equals the id exactly is returned, so "03" does not
        // match "3".
        if (Attribute(soft, "soft_id") == id) return soft;
    }
    return nullptr;
}

int DownloadCount(const std::string& id, int start) {
    static std::mutex lock;
    static std::map<std::string, int> counts;
    std::lock_guard<std::mutex> hold(lock);
    auto found = counts.find(id);
    // The first request for an id seeds its count with start, and later starts for the same id are
    // ignored; for example, start 10 answers 11, then 12, then 13.
    if (found == counts.end()) found = counts.emplace(id, start).first;
    return ++found->second;
}

k9wire::PackTable SoftTable(bool withMinimum) {
    k9wire::PackTable table;
    for (const Column& column : kSoftColumns) {
        // 790000 leaves soft_min_version out, giving 23 columns; 790005 keeps all 24.
        if (!withMinimum && std::string(column.name) == "soft_min_version") continue;
        table.columns.push_back(k9wire::PackColumn{column.name, column.type});
    }
    return table;
}

std::vector<std::string> SoftRow(const k9wire::PackTable& table, const TiXmlElement* soft, const Scenario& scenario) {
    std::string setupCrc, setupSize, upgradeCrc, upgradeSize;
    // Both flag files are read for every row; an absent flag attribute gives "0".
    FlagFile(scenario, Attribute(soft, "setup_flag"), &setupCrc, &setupSize);
    FlagFile(scenario, Attribute(soft, "upgrade_flag"), &upgradeCrc, &upgradeSize);
    std::vector<std::string> row;
    for (const k9wire::PackColumn& column : table.columns) {
        std::string value = Attribute(soft, column.name.c_str());
        // A flag attribute takes precedence over a literal crc or size attribute; without the
        // flag, the literal value or "0" is used.
        if (column.name == "upd_insfile_crc" && soft->Attribute("setup_flag")) value = setupCrc;
        if (column.name == "upd_insfile_size" && soft->Attribute("setup_flag")) value = setupSize;
        if (column.name == "upd_comfile_crc" && soft->Attribute("upgrade_flag")) value = upgradeCrc;
        if (column.name == "upd_comfile_size" && soft->Attribute("upgrade_flag")) value = upgradeSize;
        // Empty cells of other types become "0", so 'I' and 'F' columns are never empty.
        if (value.empty() && column.type != 'S' && column.type != 'C') value = "0";
        row.push_back(value);
    }
    return row;
}

}  // namespace

Reply HandleCatalogue(const Request& request, const Scenario& scenario) {
    if (const ScriptedAnswer* answer = FindScriptedAnswer(request, scenario)) return ReplyOf(*answer);
    Reply reply;
    k9wire::PackTable table = SoftTable(false);
    // Every program becomes one row, in document order.
    for (const TiXmlElement* soft : Programs(scenario)) table.rows.push_back(SoftRow(table, soft, scenario));
    reply.rows.push_back(table);
    return reply;
}

Reply HandleSoftware(const Request& request, const Scenario& scenario) {
    if (const ScriptedAnswer* answer = FindScriptedAnswer(request, scenario)) return ReplyOf(*answer);
    const TiXmlElement* soft = Program(scenario, request.Field("soft_id"));
    Reply reply;
    if (!soft) {
        // Without a catalogue entry the minimum is empty, which asks for no upgrade.
        reply.rows = OneRow({{"soft_id", request.Field("soft_id")}, {"soft_min_version", ""}});
        return reply;
    }
    k9wire::PackTable table = SoftTable(true);
    table.rows.push_back(SoftRow(table, soft, scenario));
    reply.rows.push_back(table);
    return reply;
}

Reply HandleResources(const Request& request, const Scenario& scenario) {
    if (const ScriptedAnswer* answer = FindScriptedAnswer(request, scenario)) return ReplyOf(*answer);
    Reply reply;
    k9wire::PackTable table;
    for (const Column& column : kResourceColumns) table.columns.push_back(k9wire::PackColumn{column.name, column.type});
    const TiXmlElement* soft = Program(scenario, request.Field("soft_id"));
    // Without soft_config_path the table keeps its six columns but gets no rows.
    if (soft && soft->Attribute("soft_config_path")) {
        std::string crc, size;
        FlagFile(scenario, Attribute(soft, "config_flag"), &crc, &size);
        std::string number = Attribute(soft, "config_no");
        // The cells follow kResourceColumns in order; an empty config_no becomes "0", while the
        // note may stay empty.
        table.rows.push_back({Attribute(soft, "soft_id"), Attribute(soft, "soft_config_path"), crc, size,
                              number.empty() ? "0" : number, Attribute(soft, "soft_upgrade_note")});
    }
    reply.rows.push_back(table);
    return reply;
}

Reply HandleDownloadCount(const Request& request, const Scenario& scenario) {
    if (const ScriptedAnswer* answer = FindScriptedAnswer(request, scenario)) return ReplyOf(*answer);
    const std::string id = request.Field("soft_id");
    const TiXmlElement* soft = Program(scenario, id);
    // An unknown id starts counting from 0, so its first answer is 1.
    const int start = soft ? atoi(Attribute(soft, "soft_download_num").c_str()) : 0;
    Reply reply;
    k9wire::PackTable table;
    table.columns = {{"soft_id", 'I'}, {"soft_download_num", 'I'}};
    // An empty soft_id answers "0" in the id cell but is still counted under the empty key.
    table.rows.push_back({id.empty() ? "0" : id, std::to_string(DownloadCount(id, start))});
    reply.rows.push_back(table);
    return reply;
}

}  // namespace middlewaresim
