// The software manager's settings: "config\MngConfig.xml" (middleware and file servers),
// "config\MngPrivateConfig.xml" (download folder, error address, pop-up stay times, hall
// configuration number; written back) and the proxy of the main program's "config\setting.xml".
#pragma once

#include <cstdint>
#include <string>

struct ManagerSettings {
    // Widths of the fixed fields: a text read from a file is cut to the width less one.
    static const size_t kShortWidth = 64;
    static const size_t kPathWidth = 260;

    std::string channelDescribe = "K9接入";
    std::string channelServers;
    uint32_t sendQueueSize = 0;
    std::string fileServers;
    std::string downloadFolder;
    std::string mainProgramFolder;
    std::string errorUrl;
    int32_t hallConfigNo = 0;
    int32_t proxyEnabled = 0;
    std::string proxyType;
    std::string proxyAddress;
    int32_t proxyPort = 0;
    std::string proxyUser;
    std::string proxyPassword;   // never logged or shown
    int32_t upgradeStayTime = 30;
    int32_t badSwitchStayTime = 999999;
    int32_t forceSetupStayTime = 15;
    int32_t hallUpgradeStayTime = 60;
};

// The firm's download page shown after a failed forced upgrade, unless the private file names one.
extern const char kDefaultErrorUrl[];

class CManagerConfig {
public:
    // programFolder ends with "\"; the files are read from its "config\" folder.
    explicit CManagerConfig(const std::string& programFolder);

    ManagerSettings& Settings() { return m_settings; }
    const ManagerSettings& Settings() const { return m_settings; }

    void LoadDefaults();
    // Private file, then MngConfig.xml, then the proxy: 1 when MngConfig.xml's block was found.
    int LoadConfig();
    // 1 when the private file's block was found.
    int LoadPrivateConfig();
    // Writes the download folder and the hall configuration number back into the private file; 1
    // when saved, 0 (logged) when the file cannot be read or saved: it then stays as it was,
    // unless a write into it while another program held it open failed midway, which may leave
    // new bytes and old ones mixed.
    int SavePrivateConfig();
    // Reads the proxy from that setting.xml, or from the remembered one when path is null.
    void LoadProxy(const char* path);
    // "socks4", "http", "socks5" or "" for the file transfer client and the SDK.
    std::string GetProxyTypeName() const;
    // The summary of both "loaded" log lines.
    std::string DescribeConfig() const;

    std::string PrivateConfigPath() const;
    std::string MainConfigPath() const;
    // The main program's setting.xml for a manager run from its "software" folder.
    static std::string MainSettingsPathFor(const std::string& programFolder);
    // host:port with the host resolved: 0 and the dotted address with the port part; -1 when
    // sockets cannot start; else the negated socket error.
    static int ResolveServer(const std::string& text, std::string* resolved);

    const std::string& SettingsPath() const { return m_settingsPath; }

private:
    std::string m_programFolder;
    std::string m_settingsPath;
    ManagerSettings m_settings;
};
