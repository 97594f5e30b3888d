// A middleware connection inside the test process that answers function 65023 like a file
// server, with switches for every fault a job must survive; jobs reach it through their SDK
// entries. Packs are made by the real k9sdk.dll's packer, so requests and answers are real.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "k9sdk.h"
#include "k9sdk_entries.h"

namespace fakemw {

// The fields of one chunk request as the job packed them.
struct ChunkRequest {
    int function = 0;
    std::string serverPath;
    std::string serverFile;
    std::string zipChunk;
    int startPosition = 0;
    int dataLength = 0;
};

// How the fake answers one request (its index counts from 0).
struct AnswerPlan {
    enum Kind { kChunk, kBusinessFailure, kErrorText, kLinkLost, kNeverAnswer };
    Kind kind = kChunk;
    int timeoutsFirst = 0;     // receive waits that end without an answer before it comes
    int startShift = 0;        // added to the answered l_start_pos
    bool omitData = false;     // no vc_data field
    bool emptyData = false;    // vc_data of no bytes, not the last piece
    bool endless = false;      // a full chunk of filler bytes, never the last piece, wherever asked
    char dataType = 'R';       // the column type vc_data is sent as ('S', 'C', 'I', 'F': not bytes)
    std::string text;          // error_info of the failure row, or the error text
};

class FakeConfig : public IK9Config {
public:
    unsigned long K9_CALL QueryInterface(const char*, IKnown** ppv) override;
    unsigned long K9_CALL AddRef() override;
    unsigned long K9_CALL Release() override;
    int K9_CALL SetString(const char* section, const char* key, const char* value) override;
    int K9_CALL SetInt(const char* section, const char* key, int value) override;
    const char* K9_CALL GetString(const char* section, const char* key, const char* defaultValue) override;
    int K9_CALL GetInt(const char* section, const char* key, int defaultValue) override;

    // "section/key" -> value as text.
    std::map<std::string, std::string> Settings();
    bool Released();

private:
    std::mutex m_lock;
    std::map<std::string, std::string> m_settings;
    long m_references = 0;
    bool m_taken = false;
};

class FakeConnection : public IK9Connection {
public:
    FakeConnection();
    ~FakeConnection();

    // --- set before the job starts
    // Files served, by server path followed by server name.
    void Serve(const std::string& serverPath, const std::string& serverName, const std::string& bytes);
    void SetConnectResult(int result) { m_connectResult = result; }
    // Called for every request with its index; changes how it is answered.
    void SetPlanner(std::function<void(int index, AnswerPlan* plan)> planner) { m_planner = planner; }

    // --- read by the test
    std::vector<ChunkRequest> Requests();
    // True once the job gave back its reference (the job is gone).
    bool Released();
    bool Closed();
    // True once the job has connected; its name check comes next.
    bool Connected();
    // True while a receive call waits without an answer (a job that never gets one).
    bool Waiting();

    unsigned long K9_CALL QueryInterface(const char*, IKnown** ppv) override;
    unsigned long K9_CALL AddRef() override;
    unsigned long K9_CALL Release() override;
    int K9_CALL CreateForReceive(CCallbackInterface* callback) override;
    int K9_CALL Connect(unsigned int timeoutMs) override;
    int K9_CALL Close() override;
    const char* K9_CALL GetServerAddress(int* port) override;
    int K9_CALL GetStatus() override;
    const char* K9_CALL GetErrorText(int errorCode) override;
    int K9_CALL SendBiz(int function, IK9Packer* packer, int, int, int) override;
    int K9_CALL ReceiveBiz(int sendHandle, void** result, unsigned int timeoutMs, int) override;
    int K9_CALL SendBizMsg(int, IK9Packer*, int, int, int, int, int, int) override;
    int K9_CALL Create(CCallbackInterface* callback) override;

private:
    void* BuildAnswer(const ChunkRequest& request, const AnswerPlan& plan, int* result);

    std::mutex m_lock;
    std::map<std::string, std::string> m_files;
    int m_connectResult = 0;
    std::function<void(int, AnswerPlan*)> m_planner;
    std::vector<ChunkRequest> m_requests;
    AnswerPlan m_plan;
    int m_timeoutsLeft = 0;
    bool m_waiting = false;
    long m_references = 0;
    bool m_taken = false;
    bool m_closed = false;
    bool m_connected = false;
    IK9Packer* m_answer = nullptr;  // keeps the last answer alive until the next receive
    std::string m_errorText;
};

// Entries that hand out these fakes (one of each at a time) and k9sdk.dll's real packer.
const ferrix::K9SdkEntries& FakeEntries(FakeConfig* config, FakeConnection* connection);

}  // namespace fakemw
