// A callback for the tests that records every call it gets, with copies of the answers' first
// rows, and lets a test act from inside OnRegister or on an answer.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "k9callback.h"

struct RecordedEvent {
    std::string kind;  // "connect", "register", "close", "biz", "bizex"
    int function = 0;
    int handle = 0;
    int packetType = 0;
    int result = 0;
    std::string text;  // error text for result 2
    // field=value of every column of the first row, "name=[value]" joined by spaces.
    std::string fields;
    int rowCount = 0;
    DWORD threadId = 0;
};

class RecordingCallback final : public CK9CallbackBase {
public:
    void K9_CALL OnConnect(IK9Connection* connection) override;
    void K9_CALL OnRegister(IK9Connection* connection) override;
    void K9_CALL OnClose(IK9Connection* connection) override;
    void K9_CALL OnReceivedBiz(IK9Connection* connection, int sendHandle, void* lpUnPackerOrStr,
                               int result) override;
    void K9_CALL OnReceivedBizEx(IK9Connection* connection, int sendHandle,
                                 const K9_BIZ_HEAD* bizHead, void* lpUnPackerOrStr,
                                 int result) override;

    // Run on the callback thread after the call is recorded.
    std::function<void(IK9Connection*)> onRegister;
    std::function<void(IK9Connection*, const RecordedEvent&)> onAnswer;

    std::vector<RecordedEvent> Events();
    int Count(const std::string& kind);
    // The first recorded answer or push of the function (kinds "biz" and "bizex"), waiting for it.
    bool WaitForAnswer(int function, RecordedEvent* event, DWORD timeoutMs = 15000);
    // The answer to the send handle, waiting for it.
    bool WaitForHandle(int handle, RecordedEvent* event, DWORD timeoutMs = 15000);
    bool WaitForCount(const std::string& kind, int count, DWORD timeoutMs = 15000);
    // Kinds of the link events only ("connect", "register", "close") in order, joined by spaces.
    std::string LinkStory();

private:
    void Record(const RecordedEvent& event);
    RecordedEvent AnswerEvent(const char* kind, int function, int handle, int packetType,
                              void* lpUnPackerOrStr, int result);

    std::mutex m_lock;
    std::vector<RecordedEvent> m_events;
};

// A packer made by the library with one row of text fields, ended; the caller releases it.
IK9Packer* PackRow(const std::vector<std::pair<std::string, std::string>>& fields);
