// A k9sdk.dll of the test's own for the centre: configurations and connections that record
// what they were asked (a connection keeps the requests sent to it, read back from their packs),
// with the real library's packers and unpackers.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "K9SDKWrapper.h"
#include "pack_codec.h"

namespace mwtest {

// The real k9sdk.dll beside the test program, loaded once.
CK9SDKWrapper& RealSdk();

// An unpacker of the real library over record sets, standing on the first row; the caller
// releases it.
IK9UnPacker* MakeAnswer(const std::vector<k9wire::PackTable>& tables);
// One record set of text columns.
k9wire::PackTable Table(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows);

class FakeConfig : public IK9Config {
public:
    unsigned long K9_CALL QueryInterface(const char*, IKnown**) override { return 1; }
    unsigned long K9_CALL AddRef() override;
    unsigned long K9_CALL Release() override;
    int K9_CALL SetString(const char* section, const char* key, const char* value) override;
    int K9_CALL SetInt(const char* section, const char* key, int value) override;
    const char* K9_CALL GetString(const char*, const char*, const char* defaultValue) override { return defaultValue; }
    int K9_CALL GetInt(const char*, const char*, int defaultValue) override { return defaultValue; }

    // "section/key=value" in the order they were set.
    std::vector<std::string> settings;
    long references = 0;
};

// A request as the connection received it.
struct SentRequest {
    int function = 0;
    std::string arguments;                                   // the six numbers after the packer
    std::vector<std::pair<std::string, std::string>> fields; // first row, in declaration order
    std::string types;                                       // the fields' type characters
    std::string Field(const std::string& name) const;
};

class FakeConnection : public IK9Connection {
public:
    std::atomic<int> createResult{0};
    std::atomic<int> connectResult{0};
    std::atomic<int> sendResult{1};

    unsigned long K9_CALL QueryInterface(const char*, IKnown**) override { return 1; }
    unsigned long K9_CALL AddRef() override;
    unsigned long K9_CALL Release() override;
    int K9_CALL CreateForReceive(CCallbackInterface*) override { return 0; }
    int K9_CALL Connect(unsigned int timeoutMs) override;
    int K9_CALL Close() override;
    const char* K9_CALL GetServerAddress(int* port) override;
    int K9_CALL GetStatus() override { return 0; }
    const char* K9_CALL GetErrorText(int) override { return ""; }
    int K9_CALL SendBiz(int, IK9Packer*, int, int, int) override { return -1; }
    int K9_CALL ReceiveBiz(int, void**, unsigned int, int) override { return -1; }
    int K9_CALL SendBizMsg(int function, IK9Packer* packer, int a, int b, int c, int d, int e, int f) override;
    int K9_CALL Create(CCallbackInterface* callback) override;

    std::vector<SentRequest> Sent();
    long References();
    int Connects();
    bool Closed();
    CCallbackInterface* callback = nullptr;

private:
    std::mutex m_lock;
    std::vector<SentRequest> m_sent;
    long m_references = 0;
    int m_connects = 0;
    bool m_closed = false;
};

// The exports the centre is given; objects made through them are kept here for the test.
class FakeSdk {
public:
    FakeSdk();
    ~FakeSdk();
    const K9SdkFunctions* Functions() const { return &m_functions; }

    // Made by the next NewConnection; a default one when NULL.
    std::unique_ptr<FakeConnection> nextConnection;
    bool refuseConfig = false;
    std::vector<std::unique_ptr<FakeConfig>> configs;
    std::vector<std::unique_ptr<FakeConnection>> connections;

private:
    K9SdkFunctions m_functions;
};

}  // namespace mwtest
