// The requests the program sends over the connection: one record set of one row, every field
// declared as text of width 255.
#include "BusinessProcessCenter.h"

#include "HostBinding.h"
#include "LogClient.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/MD5.h"

// One column of a request: kind chooses whether text or number is packed, and a character is kept
// in number.
struct CBusinessProcessCenter::RequestField {
    enum Kind { kText, kNumber, kCharacter };
    const char* name;
    Kind kind;
    CString text;
    int number;

    static RequestField Text(const char* name, const CString& value) { return RequestField{name, kText, value, 0}; }
    static RequestField Number(const char* name, int value) { return RequestField{name, kNumber, CString(), value}; }
    static RequestField Character(const char* name, char value) {
        // The unsigned char cast keeps a byte above 127 as 128 to 255 rather than negative;
        // SendRequest casts it back to char.
        return RequestField{name, kCharacter, CString(), static_cast<unsigned char>(value)};
    }
};

namespace {

const int kBinaryPackFormat = 2;
// What the quote client's login dialog shows when the login request could not leave.
const char kLoginSendFailedText[] = "登录请求发送失败，请检查网络连接后重试。";

}  // namespace

// Builds a one-row dataset with all field declarations first, then the values in the same order,
// since the packer matches values to fields by position. Returns -1 when no packer can be made,
// else what SendBiz returns; the packed buffer is freed and the packer released whatever that
// result is.
int CBusinessProcessCenter::SendRequest(int function, const std::vector<RequestField>& fields) {
    IK9Packer* packer = m_sdk.NewPacker(kBinaryPackFormat);
    if (!packer) return -1;
    packer->AddRef();
    packer->BeginPack();
    for (const RequestField& field : fields) packer->AddField(field.name, 'S', 255, 4);
    for (const RequestField& field : fields) {
        switch (field.kind) {
        case RequestField::kText: packer->AddStr(field.text); break;
        case RequestField::kNumber: packer->AddInt(field.number); break;
        case RequestField::kCharacter: packer->AddChar(static_cast<char>(field.number)); break;
        }
    }
    packer->EndPack();
    // A non-negative result is the send handle that SendPacket_LoginMIV passes to LoginSent.
    int result = SendBiz(0, function, packer);
    packer->FreeMem(packer->GetPackBuf());
    packer->Release();
    return result;
}

// Type 1 sends three fields, with the password as its MD5 hex digest; every other type sends seven
// fields, with the password as given. Either way the dialog gets exactly one outcome: a failed
// send is reported here, and a sent one is tracked until its answer comes or the link is lost.
int CBusinessProcessCenter::SendPacket_LoginMIV(int businessType, CString account, CString password, CString wstgt,
                                                CString clientId) {
    int result;
    if (businessType == 1) {
        // The hall login carries the password only as its digest.
        result = SendRequest(710200, {RequestField::Character("input_content", '1'),
                                      RequestField::Text("account_content", account),
                                      RequestField::Text("password", MD5HexOfString(password))});
    } else {
        // Type 3 sends '3' and any other type but 1 sends '2', so types 0, 2 or 7 all send '2'.
        result = SendRequest(710200, {RequestField::Character("input_content", businessType == 3 ? '3' : '2'),
                                      RequestField::Text("account_content", account),
                                      RequestField::Text("password", password),
                                      RequestField::Text("wstgt", wstgt),
                                      RequestField::Text("client_id", clientId),
                                      RequestField::Text("branch_no", "071"),
                                      RequestField::Text("op_entrust_way", "")});
    }
    if (result < 0) {
        LogLine(LOG_ERROR, __LINE__, "CBusinessProcessCenter::SendPacket_LoginMIV", "K9登录失败，清空本地登录数据");
        // The quote client's login dialog waits for an answer: it gets the failure, as it does
        // for an error answer, and the records go.
        ReportLoginFailure(kLoginSendFailedText);
    } else {
        // If the answer already came on the callback thread, LoginSent drops it from the early
        // answers instead of adding it to the waiting logins.
        LoginSent(result);
    }
    return result;
}

int CBusinessProcessCenter::SendPacket_HeartPacket(CString account, CString onlineId) {
    LogLine(LOG_INFO, __LINE__, "CBusinessProcessCenter::SendPacket_HeartPacket", "发送主推心跳包：user_account：%s",
            account.GetString());
    return SendRequest(62003, {RequestField::Text("user_account", account), RequestField::Text("user_onlineid", onlineId)});
}

// OnRegister calls this with account "vistor", online id "1" and type 4.
int CBusinessProcessCenter::SendPacket_AutoPushRegister(CString account, CString onlineId, int userType) {
    LogLine(LOG_INFO, __LINE__, "CBusinessProcessCenter::SendPacket_AutoPushRegister", "发送主推订阅包：user_account：%s",
            account.GetString());
    return SendRequest(62004, {RequestField::Text("user_account", account), RequestField::Text("user_onlineid", onlineId),
                               RequestField::Number("user_type", userType)});
}

int CBusinessProcessCenter::SendPacket_62005(CString account, CString onlineId) {
    return SendRequest(62005, {RequestField::Text("user_account", account), RequestField::Text("user_onlineid", onlineId)});
}

int CBusinessProcessCenter::SendPacket_PushDetailQuery(int serialNo) {
    return SendRequest(52811, {RequestField::Number("l_serial_no", serialNo)});
}

int CBusinessProcessCenter::SendPacket_MinVersionQuery(int softId) {
    return SendRequest(790005, {RequestField::Number("soft_id", softId)});
}
