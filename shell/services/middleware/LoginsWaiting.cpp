// Logins sent to the middleware and not yet answered. The quote client's login dialog waits for
// exactly one answer per login: the middleware's, or the failure when none can come (the
// request could not leave, the link closed under it, or the middleware refused it in a way that
// carries no login result).
#include <algorithm>

#include "BusinessProcessCenter.h"
#include "HostBinding.h"
#include "LogClient.h"
#include "shell/IMIVLoginInterface.h"

namespace {

const int kHallLogin = 710200;
const char kLinkLostText[] = "与服务器的连接已断开，登录未完成，请稍后重试。";
const char kRefusedText[] = "服务器拒绝了登录请求，请稍后重试。";
// How many answers that came before their send returned are remembered.
const size_t kAnsweredEarlyKept = 16;

bool TakeOne(std::deque<int>& handles, int handle) {
    auto found = std::find(handles.begin(), handles.end(), handle);
    if (found == handles.end()) return false;
    handles.erase(found);
    return true;
}

}  // namespace

void CBusinessProcessCenter::LoginSent(int sendHandle) {
    std::lock_guard<std::mutex> hold(m_loginsLock);
    if (TakeOne(m_answeredEarly, sendHandle)) return;
    m_loginsWaiting.push_back(sendHandle);
}

void CBusinessProcessCenter::LoginAnswered(int sendHandle) {
    std::lock_guard<std::mutex> hold(m_loginsLock);
    if (TakeOne(m_loginsWaiting, sendHandle)) return;
    m_answeredEarly.push_back(sendHandle);
    if (m_answeredEarly.size() > kAnsweredEarlyKept) m_answeredEarly.pop_front();
}

void CBusinessProcessCenter::ReportLoginFailure(const char* text) {
    if (IMIVLoginInterface* login = static_cast<IMIVLoginInterface*>(HostGetObject("ILoginInterface", ""))) {
        login->OnLoginResult(0, "", "", "", text);
        login->ClearAll();
    }
}

void CBusinessProcessCenter::DispatchRefusedPacket(int function, IK9UnPacker* unpacker) {
    if (function != kHallLogin) return;
    // A refusal's rows may say why; the dialog shows that, else a text of our own.
    CString reason;
    if (unpacker && unpacker->GetDatasetCount() > 0 && unpacker->SetCurrentDatasetByIndex(0) &&
        unpacker->GetRowCount() > 0) {
        const char* info = unpacker->GetStr("error_info");
        if (info) reason = info;
    }
    LogLine(LOG_ERROR, __LINE__, "CBusinessProcessCenter::DispatchRefusedPacket", "K9登录被拒绝，清空本地登录数据");
    ReportLoginFailure(reason.IsEmpty() ? kRefusedText : reason.GetString());
}

void CBusinessProcessCenter::OnLinkLost() {
    size_t waiting = 0;
    {
        std::lock_guard<std::mutex> hold(m_loginsLock);
        waiting = m_loginsWaiting.size();
        m_loginsWaiting.clear();
    }
    if (waiting == 0) return;
    LogLine(LOG_ERROR, __LINE__, "CBusinessProcessCenter::OnLinkLost", "K9连接断开，%d个登录请求未得到应答",
            static_cast<int>(waiting));
    for (size_t i = 0; i < waiting; ++i) ReportLoginFailure(kLinkLostText);
}
