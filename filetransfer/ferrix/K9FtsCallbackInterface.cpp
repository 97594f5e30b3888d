#include "K9FtsCallbackInterface.h"

#include "library_state.h"

namespace ferrix {

// The connection calls these on its own threads: nothing thrown may go back into it.

void K9_CALL K9FtsCallbackInterface::OnConnect(IK9Connection*) {
    try {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, k9 tcp连接成功\n", m_jobId);
    } catch (...) {
    }
}

void K9_CALL K9FtsCallbackInterface::OnRegister(IK9Connection*) {
    try {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, k9通道注册成功\n", m_jobId);
    } catch (...) {
    }
}

void K9_CALL K9FtsCallbackInterface::OnClose(IK9Connection*) {
    try {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, k9连接断开\n", m_jobId);
    } catch (...) {
    }
}

void K9_CALL K9FtsCallbackInterface::OnReceivedBiz(IK9Connection*, int, void*, int) {
    try {
        WriteLog(FTS_LOG_INFO, "JOBID=%d, 接收到了异步非法的数据，该数据被丢弃\n", m_jobId);
    } catch (...) {
    }
}

}  // namespace ferrix
