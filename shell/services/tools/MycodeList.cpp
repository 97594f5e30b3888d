#include "MycodeList.h"

#include <string>

#include "JsonText.h"
#include "LogClient.h"
#include "UnsavedFiles.h"
#include "files/safe_save.h"

namespace {

// The "extend" array of a list text; NULL when the text does not parse or is not an object,
// or when its "extend" is something other than an array. A missing "extend" is an empty list.
const Json::Value* ExtendArray(const Json::Value& root) {
    static const Json::Value kEmpty(Json::arrayValue);
    if (!root.isObject()) return nullptr;
    const Json::Value& extend = root["extend"];
    if (extend.isNull()) return &kEmpty;
    return extend.isArray() ? &extend : nullptr;
}

MycodeRecord RecordOf(const Json::Value& entry) {
    MycodeRecord record;
    record.markettype = MemberText(entry, "markettype").c_str();
    record.code = MemberText(entry, "code").c_str();
    record.sellprice = MemberText(entry, "sellprice").c_str();
    record.buyprice = MemberText(entry, "buyprice").c_str();
    return record;
}

}  // namespace

CMycodeList::CMycodeList(const CString& path) : m_path(path) {}

void CMycodeList::Save(const char* json, BOOL fromClient) {
    Json::Value root;
    if (!ParseJsonText(json, root)) {
        LogLine(LOG_ERROR, __LINE__, "CMycodeList::Save", "code list text does not parse; the stored list is kept");
        return;
    }
    const Json::Value* extend = ExtendArray(root);
    if (!extend) {
        LogLine(LOG_ERROR, __LINE__, "CMycodeList::Save", "code list text holds no list; the stored list is kept");
        return;
    }

    std::lock_guard<std::mutex> hold(m_lock);
    std::map<CString, MycodeRecord> codes;
    for (const Json::Value& entry : *extend) {
        if (!entry.isObject()) continue;
        MycodeRecord record = RecordOf(entry);
        if (fromClient) record.buyprice = record.sellprice = "0";
        codes[record.code] = record;
    }
    if (fromClient) {
        // The customer's prices are only in the stored list: a list that is there but cannot be
        // read is kept rather than replaced by one without them.
        CString line;
        unsigned long error = 0;
        bool empty = false;
        const files::FileLoad outcome = ReadStoredLine(line, &error, &empty);
        if (outcome == files::FileLoad::Unopened) {
            LogUnreadFile("CMycodeList::Save", m_path, error);
            return;
        }
        Json::Value stored;
        const Json::Value* storedEntries = ParseJsonText(line, stored) ? ExtendArray(stored) : nullptr;
        // A stored line that is no list may still hold the customer's prices: it is moved aside
        // before a list without them takes its place, and stays where it cannot be moved. A file
        // without a byte holds nothing to keep; one whose first line is empty may hold the prices
        // after it.
        const bool damaged =
            outcome == files::FileLoad::Damaged || (outcome == files::FileLoad::Loaded && !storedEntries && !empty);
        if (damaged && !KeepDamagedFile("CMycodeList::Save", m_path)) return;
        if (storedEntries) {
            for (const Json::Value& entry : *storedEntries) {
                if (!entry.isObject()) continue;
                MycodeRecord record = RecordOf(entry);
                auto kept = codes.find(record.code);
                if (kept != codes.end()) kept->second = record;
            }
        }
    }

    Json::Value list(Json::objectValue);
    Json::Value& entries = list["extend"] = Json::Value(Json::arrayValue);
    for (const auto& item : codes) {
        Json::Value entry(Json::objectValue);  // members come out in name order
        entry["buyprice"] = item.second.buyprice.GetString();
        entry["code"] = item.second.code.GetString();
        entry["markettype"] = item.second.markettype.GetString();
        entry["sellprice"] = item.second.sellprice.GetString();
        entries.append(entry);
    }
    // The list in memory follows the file: a list that cannot be stored is not taken.
    if (!WriteStoredLine(WriteCompactJson(list))) {
        LogUnsavedFile("CMycodeList::Save", m_path, GetLastError());
        return;
    }
    m_codes.swap(codes);
}

void CMycodeList::Fetch(CString& out) {
    std::lock_guard<std::mutex> hold(m_lock);
    ReadStoredLine(out);
}

// The whole first line, however long the list has grown within the file's bound.
files::FileLoad CMycodeList::ReadStoredLine(CString& line, unsigned long* error, bool* empty) const {
    std::string text;
    const files::FileLoad outcome = files::ReadFileBytes(m_path, text, kMycodeFileByteLimit, error);
    if (empty) *empty = outcome != files::FileLoad::Damaged && text.empty();
    size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.resize(end);
    line = text.c_str();
    return outcome;
}

bool CMycodeList::WriteStoredLine(const std::string& line) const {
    return files::SaveBytesSafely(m_path, line.data(), line.size());
}
