/*
 * Records every callback the library makes as a RecordedEvent. The event is stamped with the
 * calling thread's id and appended under a mutex. Link callbacks keep only their kind. Answer
 * callbacks go through AnswerEvent, which copies either the error text or the current row's
 * columns out of the unpacker before it goes away. The optional hooks run after the event is
 * recorded. The waiters poll snapshots from Events through testsupport::WaitUntil, while Count
 * scans in place under the lock.
 */
#include "recording_callback.h"

#include "testsupport/Files.h"

void K9_CALL RecordingCallback::OnConnect(IK9Connection*) {
    RecordedEvent event;
    event.kind = "connect";
    Record(event);
}

void K9_CALL RecordingCallback::OnRegister(IK9Connection* connection) {
    RecordedEvent event;
    event.kind = "register";
    Record(event);
    // The hook runs after Record, so code inside it already sees the register event.
    if (onRegister) onRegister(connection);
}

void K9_CALL RecordingCallback::OnClose(IK9Connection*) {
    RecordedEvent event;
    event.kind = "close";
    Record(event);
}

// When result is K9_RESULT_ERROR_TEXT the pointer is read as a C string, and null is recorded as
// "(null)". Any other non-null pointer is read as an unpacker. With a null pointer and any other
// result, rowCount stays 0 and fields stays empty.
RecordedEvent RecordingCallback::AnswerEvent(const char* kind, int function, int handle,
                                             int packetType, void* lpUnPackerOrStr, int result) {
    RecordedEvent event;
    event.kind = kind;
    event.function = function;
    event.handle = handle;
    event.packetType = packetType;
    event.result = result;
    if (result == K9_RESULT_ERROR_TEXT) {
        event.text = lpUnPackerOrStr ? static_cast<const char*>(lpUnPackerOrStr) : "(null)";
    } else if (IK9UnPacker* unpacker = static_cast<IK9UnPacker*>(lpUnPackerOrStr)) {
        event.rowCount = unpacker->GetRowCount();
        for (int column = 0; column < unpacker->GetColCount(); ++column) {
            if (!event.fields.empty()) event.fields += " ";
            // For example, columns a and b holding "1" and "" give "a=[1] b=[]".
            event.fields += std::string(unpacker->GetColName(column)) + "=[" +
                            unpacker->GetStrByIndex(column) + "]";
        }
    }
    return event;
}

void K9_CALL RecordingCallback::OnReceivedBiz(IK9Connection* connection, int sendHandle,
                                              void* lpUnPackerOrStr, int result) {
    // This callback has no head, so function and packetType stay 0 and WaitForAnswer can only
    // match it by asking for function 0.
    RecordedEvent event = AnswerEvent("biz", 0, sendHandle, 0, lpUnPackerOrStr, result);
    Record(event);
    if (onAnswer) onAnswer(connection, event);
}

void K9_CALL RecordingCallback::OnReceivedBizEx(IK9Connection* connection, int sendHandle,
                                                const K9_BIZ_HEAD* bizHead, void* lpUnPackerOrStr,
                                                int result) {
    RecordedEvent event =
        AnswerEvent("bizex", bizHead ? bizHead->nFunction : -1, sendHandle,
                    bizHead ? bizHead->nPacketType : -1, lpUnPackerOrStr, result);
    Record(event);
    if (onAnswer) onAnswer(connection, event);
}

void RecordingCallback::Record(const RecordedEvent& recorded) {
    // The event is copied so the thread id can be set, and the stamp is taken before the lock.
    RecordedEvent event = recorded;
    event.threadId = GetCurrentThreadId();
    std::lock_guard<std::mutex> hold(m_lock);
    m_events.push_back(event);
}

std::vector<RecordedEvent> RecordingCallback::Events() {
    std::lock_guard<std::mutex> hold(m_lock);
    // A copy is returned, so callers iterate without holding the lock while callbacks go on
    // appending.
    return m_events;
}

// Counted in place: copying every event (a 4 MB answer among them) at each poll costs much on a
// busy machine.
int RecordingCallback::Count(const std::string& kind) {
    std::lock_guard<std::mutex> hold(m_lock);
    int count = 0;
    for (const RecordedEvent& event : m_events) count += event.kind == kind ? 1 : 0;
    return count;
}

// Each poll scans a fresh snapshot and takes the first match in recording order. *event is written
// only when a match is found.
bool RecordingCallback::WaitForAnswer(int function, RecordedEvent* event, DWORD timeoutMs) {
    return testsupport::WaitUntil(
        [&] {
            for (const RecordedEvent& recorded : Events()) {
                if ((recorded.kind == "bizex" || recorded.kind == "biz") &&
                    recorded.function == function) {
                    *event = recorded;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
}

bool RecordingCallback::WaitForHandle(int handle, RecordedEvent* event, DWORD timeoutMs) {
    return testsupport::WaitUntil(
        [&] {
            for (const RecordedEvent& recorded : Events()) {
                if ((recorded.kind == "bizex" || recorded.kind == "biz") &&
                    recorded.handle == handle) {
                    *event = recorded;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
}

bool RecordingCallback::WaitForCount(const std::string& kind, int count, DWORD timeoutMs) {
    // The test is at least count, not exactly count, so extra events of that kind still satisfy
    // the wait.
    return testsupport::WaitUntil([&] { return Count(kind) >= count; }, timeoutMs);
}

std::string RecordingCallback::LinkStory() {
    std::string story;
    for (const RecordedEvent& event : Events()) {
        // Answers and pushes are skipped.
        if (event.kind != "connect" && event.kind != "register" && event.kind != "close") continue;
        if (!story.empty()) story += " ";
        story += event.kind;
    }
    return story;
}

// Declares every field as 'S' of width 255, adds all names first and then all values, which gives
// one row. For example, {{"a","1"}} gives column a holding "1". The results of AddField and AddStr
// are not checked.
IK9Packer* PackRow(const std::vector<std::pair<std::string, std::string>>& fields) {
    IK9Packer* packer = NewPacker(2);
    packer->AddRef();
    packer->BeginPack();
    for (const auto& field : fields) packer->AddField(field.first.c_str(), 'S', 255, 4);
    for (const auto& field : fields) packer->AddStr(field.second.c_str());
    packer->EndPack();
    return packer;
}
