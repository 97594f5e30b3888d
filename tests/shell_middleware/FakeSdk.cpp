/*
 * Stands in for the SDK's exports. The factory functions find the live FakeSdk through a
 * file-scope pointer that its constructor sets and its destructor clears, so one FakeSdk should
 * exist at a time. Configurations and connections made through it stay owned by that FakeSdk and
 * record what they are asked. Packers and the unpackers behind MakeAnswer come from the real
 * library, which RealSdk loads once. Connection counters sit behind a mutex because the centre's
 * reconnect thread calls Connect and Release while the test thread reads them.
 */
#include "FakeSdk.h"

#include "TestHost.h"

namespace mwtest {

namespace {

// Null outside a FakeSdk's lifetime, and then both factories return null.
FakeSdk* g_current = nullptr;

IK9Config* K9_EXPORT_CALL FakeNewConfig() {
    // A null result is what the centre sees as the SDK giving no configuration.
    if (!g_current || g_current->refuseConfig) return nullptr;
    g_current->configs.emplace_back(new FakeConfig);
    return g_current->configs.back().get();
}

IK9Connection* K9_EXPORT_CALL FakeNewConnection(IK9Config* config) {
    if (!g_current || !config) return nullptr;
    // A connection prepared in nextConnection is used once, since the move empties it; otherwise a
    // default one is made. Ownership stays with the FakeSdk, so the returned pointer lives until
    // that object is destroyed.
    std::unique_ptr<FakeConnection> connection = std::move(g_current->nextConnection);
    if (!connection) connection.reset(new FakeConnection);
    g_current->connections.push_back(std::move(connection));
    return g_current->connections.back().get();
}

IK9Packer* K9_EXPORT_CALL RealNewPacker(int version) { return RealSdk().NewPacker(version); }

}  // namespace

CK9SDKWrapper& RealSdk() {
    // The library is loaded from the test host's folder on first use and never deleted, so it
    // stays loaded for every test.
    static CK9SDKWrapper* sdk = [] {
        CK9SDKWrapper* loaded = new CK9SDKWrapper;
        loaded->Initialize(testhost::Folder().c_str());
        return loaded;
    }();
    return *sdk;
}

k9wire::PackTable Table(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows) {
    k9wire::PackTable table;
    // Every column is typed 'S'. Tests change a column's type afterwards where they need another.
    for (const std::string& name : columns) table.columns.push_back(k9wire::PackColumn{name, 'S'});
    table.rows = rows;
    return table;
}

IK9UnPacker* MakeAnswer(const std::vector<k9wire::PackTable>& tables) {
    std::string pack;
    if (!k9wire::BuildPack(tables, &pack)) return nullptr;
    IK9UnPacker* unpacker = RealSdk().NewUnPacker(pack.data(), static_cast<int>(pack.size()));
    // The added reference belongs to the caller, who releases it as Deliver does.
    if (unpacker) unpacker->AddRef();
    return unpacker;
}

// These only count. Release never frees the object, because the FakeSdk owns it.
unsigned long K9_CALL FakeConfig::AddRef() { return ++references; }
unsigned long K9_CALL FakeConfig::Release() { return --references; }

int K9_CALL FakeConfig::SetString(const char* section, const char* key, const char* value) {
    // A null value is recorded as "(null)" instead of being appended.
    settings.push_back(std::string(section) + "/" + key + "=" + (value ? value : "(null)"));
    return 0;
}

int K9_CALL FakeConfig::SetInt(const char* section, const char* key, int value) {
    settings.push_back(std::string(section) + "/" + key + "=" + std::to_string(value));
    return 0;
}

std::string SentRequest::Field(const std::string& name) const {
    for (const auto& field : fields)
        if (field.first == name) return field.second;
    // "(missing)" tells an absent field apart from one sent empty.
    return "(missing)";
}

unsigned long K9_CALL FakeConnection::AddRef() {
    std::lock_guard<std::mutex> hold(m_lock);
    return ++m_references;
}

unsigned long K9_CALL FakeConnection::Release() {
    std::lock_guard<std::mutex> hold(m_lock);
    return --m_references;
}

int K9_CALL FakeConnection::Connect(unsigned int) {
    std::lock_guard<std::mutex> hold(m_lock);
    ++m_connects;
    return connectResult;
}

int K9_CALL FakeConnection::Close() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_closed = true;
    return 0;
}

const char* K9_CALL FakeConnection::GetServerAddress(int* port) {
    if (port) *port = 9000;
    return "10.9.8.7";
}

int K9_CALL FakeConnection::SendBizMsg(int function, IK9Packer* packer, int a, int b, int c, int d, int e, int f) {
    SentRequest request;
    request.function = function;
    request.arguments = std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
                        std::to_string(d) + "," + std::to_string(e) + "," + std::to_string(f);
    // Only the first record set's first row is kept, and cells missing from that row become empty
    // strings. A request is recorded even when its pack cannot be read.
    std::vector<k9wire::PackTable> tables;
    if (packer && packer->GetPackBuf() &&
        k9wire::ReadPack(std::string(static_cast<const char*>(packer->GetPackBuf()), packer->GetPackLen()), &tables) &&
        !tables.empty()) {
        const k9wire::PackTable& table = tables[0];
        for (size_t i = 0; i < table.columns.size(); ++i) {
            std::string value = !table.rows.empty() && i < table.rows[0].size() ? table.rows[0][i] : "";
            request.fields.emplace_back(table.columns[i].name, value);
            request.types += table.columns[i].type;
        }
    }
    // The lock covers only storing the request, since decoding touches no shared state.
    std::lock_guard<std::mutex> hold(m_lock);
    m_sent.push_back(request);
    return sendResult;
}

int K9_CALL FakeConnection::Create(CCallbackInterface* given) {
    // The callback is stored so tests can drive it like the SDK. A nonzero createResult makes the
    // centre's build fail.
    callback = given;
    return createResult;
}

std::vector<SentRequest> FakeConnection::Sent() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_sent;
}

long FakeConnection::References() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_references;
}

int FakeConnection::Connects() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_connects;
}

bool FakeConnection::Closed() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_closed;
}

FakeSdk::FakeSdk() {
    m_functions.getVersionInfo = nullptr;
    m_functions.newConfig = &FakeNewConfig;
    m_functions.newConnection = &FakeNewConnection;
    // Packers come from the real library, so sent packs have the real encoding and ReadPack can
    // decode them.
    m_functions.newPacker = &RealNewPacker;
    g_current = this;
}

FakeSdk::~FakeSdk() {
    // The pointer is cleared only if it still points here, so a newer FakeSdk stays current.
    if (g_current == this) g_current = nullptr;
}

}  // namespace mwtest
