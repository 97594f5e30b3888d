/*
 * Fakes the middleware's config and connection objects so the transfer library can run in-process.
 * FakeEntries stores two test-owned objects in file-level pointers and returns a static entry
 * table whose functions hand them out. SendBiz unpacks and records each chunk request and lets an
 * optional planner decide how it will be answered. ReceiveBiz then either times out as planned or
 * builds that answer with BuildAnswer. The answer packer stays in m_answer until the next receive
 * or destruction, and one mutex guards the requests, the plan and the flags that tests poll.
 */
#include "fake_middleware.h"

#include <algorithm>

namespace fakemw {

namespace {

// Set by FakeEntries; the entry functions take no context, so only one config and one connection
// are active at a time.
FakeConfig* g_config = nullptr;
FakeConnection* g_connection = nullptr;

IK9Config* K9_EXPORT_CALL HandOutConfig() { return g_config; }
IK9Connection* K9_EXPORT_CALL HandOutConnection(IK9Config*) { return g_connection; }

// Turns a null from GetStr into an empty string, so a missing field reads as empty.
std::string Text(const char* text) { return text ? text : ""; }

// The chunk as a column of that type carries it: the bytes of a raw column, the text of a text
// column up to its first zero byte, the first byte of a character column, the count of bytes in
// a number column.
void AddData(IK9Packer* answer, char type, const std::string& slice) {
    switch (type) {
    case 'R': answer->AddRaw(slice.data(), static_cast<int>(slice.size())); break;
    case 'S': answer->AddStr(slice.c_str()); break;
    // An empty slice still gives a character column, holding a zero byte.
    case 'C': answer->AddChar(slice.empty() ? '\0' : slice[0]); break;
    case 'I': answer->AddInt(static_cast<int>(slice.size())); break;
    // The default case covers 'F' and any other type, with the slice length as a double.
    default: answer->AddDouble(static_cast<double>(slice.size())); break;
    }
}

}  // namespace

// Each call rebinds the globals; the table itself is built once, with NewPacker passed through as
// it stands.
const ferrix::K9SdkEntries& FakeEntries(FakeConfig* config, FakeConnection* connection) {
    g_config = config;
    g_connection = connection;
    static const ferrix::K9SdkEntries entries = {HandOutConfig, HandOutConnection, NewPacker};
    return entries;
}

// --- FakeConfig

unsigned long K9_CALL FakeConfig::QueryInterface(const char*, IKnown** ppv) {
    *ppv = nullptr;
    // No other interface is offered: the out pointer is cleared and a non-zero value returned.
    return 1;
}

unsigned long K9_CALL FakeConfig::AddRef() {
    std::lock_guard<std::mutex> hold(m_lock);
    // m_taken stays true once any reference was taken, so Released can tell a never-used config
    // from a released one.
    m_taken = true;
    return ++m_references;
}

unsigned long K9_CALL FakeConfig::Release() {
    std::lock_guard<std::mutex> hold(m_lock);
    // Nothing is deleted at zero, because the test owns the object.
    return --m_references;
}

int K9_CALL FakeConfig::SetString(const char* section, const char* key, const char* value) {
    std::lock_guard<std::mutex> hold(m_lock);
    // Settings are keyed "section/key", and a null part becomes empty; for example,
    // SetString(nullptr, "k", v) is stored under "/k".
    m_settings[Text(section) + "/" + Text(key)] = Text(value);
    return 0;
}

int K9_CALL FakeConfig::SetInt(const char* section, const char* key, int value) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_settings[Text(section) + "/" + Text(key)] = std::to_string(value);
    return 0;
}

// Reads ignore anything that was set and always return the caller's default.
const char* K9_CALL FakeConfig::GetString(const char*, const char*, const char* defaultValue) {
    return defaultValue;
}

int K9_CALL FakeConfig::GetInt(const char*, const char*, int defaultValue) { return defaultValue; }

std::map<std::string, std::string> FakeConfig::Settings() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_settings;
}

bool FakeConfig::Released() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_taken && m_references == 0;
}

// --- FakeConnection

FakeConnection::FakeConnection() = default;

FakeConnection::~FakeConnection() {
    // Frees the last answer packer, which nothing else releases after the final ReceiveBiz.
    if (m_answer) m_answer->Release();
}

void FakeConnection::Serve(const std::string& serverPath, const std::string& serverName, const std::string& bytes) {
    std::lock_guard<std::mutex> hold(m_lock);
    // Keyed by path and name joined, the same key BuildAnswer looks up.
    m_files[serverPath + serverName] = bytes;
}

std::vector<ChunkRequest> FakeConnection::Requests() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
}

bool FakeConnection::Released() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_taken && m_references == 0;
}

bool FakeConnection::Closed() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_closed;
}

bool FakeConnection::Connected() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_connected;
}

bool FakeConnection::Waiting() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_waiting;
}

unsigned long K9_CALL FakeConnection::QueryInterface(const char*, IKnown** ppv) {
    *ppv = nullptr;
    return 1;
}

unsigned long K9_CALL FakeConnection::AddRef() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_taken = true;
    return ++m_references;
}

unsigned long K9_CALL FakeConnection::Release() {
    std::lock_guard<std::mutex> hold(m_lock);
    return --m_references;
}

int K9_CALL FakeConnection::CreateForReceive(CCallbackInterface*) { return 0; }

int K9_CALL FakeConnection::Connect(unsigned int) {
    std::lock_guard<std::mutex> hold(m_lock);
    // m_connectResult decides the outcome; the connection counts as connected only when that
    // result is 0.
    m_connected = m_connectResult == 0;
    return m_connectResult;
}

int K9_CALL FakeConnection::Close() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_closed = true;
    return 0;
}

const char* K9_CALL FakeConnection::GetServerAddress(int* port) {
    if (port) *port = 0;
    return "";
}

// Always reports connected and registered, whatever Connect or Close did.
int K9_CALL FakeConnection::GetStatus() { return K9_STATUS_CONNECTED | K9_STATUS_REGISTERED; }

const char* K9_CALL FakeConnection::GetErrorText(int errorCode) {
    std::lock_guard<std::mutex> hold(m_lock);
    // The text is kept in a member so the returned pointer stays valid until the next call.
    m_errorText = "fake error " + std::to_string(errorCode);
    return m_errorText.c_str();
}

int K9_CALL FakeConnection::SendBiz(int function, IK9Packer* packer, int, int, int) {
    IK9UnPacker* fields = packer->UnPack();
    if (!fields) return K9_ERR_BAD_PACK;
    ChunkRequest request;
    request.function = function;
    request.serverPath = Text(fields->GetStr("vc_svr_path"));
    request.serverFile = Text(fields->GetStr("vc_svr_file"));
    request.zipChunk = Text(fields->GetStr("l_zip_chunk"));
    request.startPosition = atoi(Text(fields->GetStr("l_start_pos")).c_str());
    request.dataLength = atoi(Text(fields->GetStr("l_data_length")).c_str());
    std::lock_guard<std::mutex> hold(m_lock);
    m_requests.push_back(request);
    // Each request resets the plan to its defaults before the planner may change it. The planner
    // gets a zero-based index, so the first request is 0.
    m_plan = AnswerPlan();
    if (m_planner) m_planner(static_cast<int>(m_requests.size()) - 1, &m_plan);
    m_timeoutsLeft = m_plan.timeoutsFirst;
    // The handle is the count of requests so far, so ReceiveBiz answers only the latest request's
    // handle.
    return static_cast<int>(m_requests.size());
}

int K9_CALL FakeConnection::ReceiveBiz(int sendHandle, void** result, unsigned int timeoutMs, int) {
    std::unique_lock<std::mutex> hold(m_lock);
    // The previous answer is freed at the start of each receive, so a caller must be done with the
    // last result before receiving again.
    if (m_answer) m_answer->Release();
    m_answer = nullptr;
    if (sendHandle != static_cast<int>(m_requests.size())) return K9_ERR_UNKNOWN_HANDLE;
    // A planned timeout is used up one call at a time, while kNeverAnswer times out on every call.
    // For example, with timeoutsFirst 2, two calls return K9_ERR_TIMEOUT and the third gets the
    // answer.
    if (m_timeoutsLeft > 0 || m_plan.kind == AnswerPlan::kNeverAnswer) {
        if (m_timeoutsLeft > 0) --m_timeoutsLeft;
        m_waiting = true;
        // Unlocks before sleeping, so tests can poll Waiting meanwhile. The sleep is capped at 20
        // ms, whatever timeoutMs says.
        hold.unlock();
        Sleep(std::min<unsigned>(timeoutMs, 20));
        return K9_ERR_TIMEOUT;
    }
    m_waiting = false;
    int code = 0;
    *result = BuildAnswer(m_requests.back(), m_plan, &code);
    return code;
}

int K9_CALL FakeConnection::SendBizMsg(int, IK9Packer*, int, int, int, int, int, int) { return K9_ERR_NOT_READY; }

int K9_CALL FakeConnection::Create(CCallbackInterface*) { return 0; }

// The caller holds the lock.
void* FakeConnection::BuildAnswer(const ChunkRequest& request, const AnswerPlan& plan, int* result) {
    if (plan.kind == AnswerPlan::kLinkLost) {
        *result = K9_ERR_LINK_LOST;
        return nullptr;
    }
    if (plan.kind == AnswerPlan::kErrorText) {
        m_errorText = plan.text;
        *result = K9_RESULT_ERROR_TEXT;
        // Points into m_errorText, valid until the text is set again.
        return const_cast<char*>(m_errorText.c_str());
    }
    m_answer = NewPacker(2);
    m_answer->AddRef();
    m_answer->BeginPack();
    if (plan.kind == AnswerPlan::kBusinessFailure) {
        m_answer->AddField("error_no", 'I', 255, 4);
        m_answer->AddField("error_info", 'S', 255, 4);
        m_answer->AddInt(-1);
        m_answer->AddStr(plan.text.c_str());
        m_answer->EndPack();
        *result = K9_RESULT_BIZ_FAILURE;
        return m_answer->UnPack();
    }
    auto file = m_files.find(request.serverPath + request.serverFile);
    // An unknown file is served as empty, so any request for it gets an empty slice marked last.
    const std::string bytes = file == m_files.end() ? std::string() : file->second;
    // The start is clamped to the file size, so substr never throws; for example, 1001 bytes with
    // startPosition 2000 give an empty slice that is marked last.
    size_t start = std::min<size_t>(request.startPosition, bytes.size());
    std::string slice = plan.emptyData ? std::string() : bytes.substr(start, request.dataLength);
    // emptyData never marks the piece as last, so the requester must notice that no bytes came.
    bool last = !plan.emptyData && start + slice.size() >= bytes.size();
    // endless fills the whole requested length and never marks last, so the file never ends.
    if (plan.endless) {
        slice.assign(static_cast<size_t>(std::max(request.dataLength, 0)), '\x5a');
        last = false;
    }
    m_answer->AddField("l_start_pos", 'I', 255, 4);
    if (!plan.omitData) {
        // The column width is at least 255.
        m_answer->AddField("vc_data", plan.dataType, static_cast<int>(std::max<size_t>(slice.size(), 255)), 4);
    }
    m_answer->AddField("l_last_piece", 'I', 255, 4);
    // startShift reports a wrong start position while the data still comes from the requested one.
    m_answer->AddInt(request.startPosition + plan.startShift);
    if (!plan.omitData) AddData(m_answer, plan.dataType, slice);
    m_answer->AddInt(last ? 1 : 0);
    m_answer->EndPack();
    *result = K9_RESULT_OK;
    return m_answer->UnPack();
}

}  // namespace fakemw
