/*
 * Gives the tests the hall account, its password and the simulator scenario. SdkConnection owns a
 * config and a connection built from it. The constructor sets the servers and then registers the
 * callback with Create, where answers reach OnReceivedBizEx, or with CreateForReceive, where they
 * are fetched with ReceiveBiz. Send and SendForReceive pack a single row with PackRow, send it,
 * then free the buffer and release the packer before returning the handle.
 */
#include <gtest/gtest.h>

#include "sdk_fixture.h"

const char* const kHallAccount = "13800000001";
const char* const kHallPassword = "hall-pass";

// The hall account's password is stored here in plain form, while the login tests send its digest.
const char* const kTestScenario = R"(<?xml version="1.0" encoding="GB2312"?>
<scenario>
  <login error_text="用户名或密码错误">
    <account name="13800000001" password="hall-pass" input_content="1">
      <row account_content="13800000001" appclienttrans='[{"fund_account":"880001","sysnode_id":2}]'
           last_login_date="20140305" last_login_time="93015"/>
    </account>
    <account name="880001" password="trade-pass" error_text="交易密码错误"/>
  </login>
  <answer function="790005">
    <when field="soft_id" value="0"/>
    <row soft_id="0" soft_min_version="2.1.0"/>
  </answer>
  <answer function="52811">
    <when field="l_serial_no" value="12"/>
    <row vc_content="详情十二"/>
  </answer>
  <push name="notice" function="62002">
    <row title="t" content="c" msg_id="7" biz_type="1"/>
  </push>
</scenario>
)";

SdkConnection::SdkConnection(const std::string& servers, bool answersToBizEx) {
    m_config = NewConfig();
    m_config->AddRef();
    // The config is given its servers before the connection is made from it.
    m_config->SetString("k9sdk", "servers", servers.c_str());
    m_connection = NewConnection(m_config);
    m_connection->AddRef();
    if (answersToBizEx) {
        m_connection->Create(&callback);
    } else {
        m_connection->CreateForReceive(&callback);
    }
}

SdkConnection::~SdkConnection() {
    // The connection is released before the config it was made from.
    m_connection->Release();
    m_config->Release();
}

int SdkConnection::Send(int function,
                        const std::vector<std::pair<std::string, std::string>>& fields) {
    IK9Packer* packer = PackRow(fields);
    int handle = m_connection->SendBizMsg(function, packer, 0, 1, 0, 1, 0, 0);
    packer->FreeMem(packer->GetPackBuf());
    packer->Release();
    return handle;
}

int SdkConnection::SendForReceive(int function,
                                  const std::vector<std::pair<std::string, std::string>>& fields) {
    IK9Packer* packer = PackRow(fields);
    // SendBiz is used here, matching connections made with CreateForReceive.
    int handle = m_connection->SendBiz(function, packer, 0, 0, 1);
    packer->FreeMem(packer->GetPackBuf());
    packer->Release();
    return handle;
}
