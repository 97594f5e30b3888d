// What the configuration tests share: files in the test host's own config\ folder (the program
// folder the configuration objects read from), a debug configuration the tests switch, and the
// Squeezel stand-in bound by full path for packing and for its call record.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include <shellfakes/PlainFilesDebugConfig.h>

namespace configtest {

// Files written under "<program folder>config\", all removed again when it goes.
class ProgramConfigFiles {
public:
    ProgramConfigFiles();
    ~ProgramConfigFiles();
    ProgramConfigFiles(const ProgramConfigFiles&) = delete;
    ProgramConfigFiles& operator=(const ProgramConfigFiles&) = delete;

    // Full path of config\<name>.
    std::string PathOf(const std::string& name) const;
    std::string Write(const std::string& name, const std::string& content);
    // Writes the packed form of content as config\<name>.data (through the stand-in's Squeezel).
    std::string WritePacked(const std::string& name, const std::string& content);
    void Remove(const std::string& name);

private:
    std::string m_folder;
    std::vector<std::string> m_written;
};

// "MIVDebugConfig" in the test host's registry while it lives, with the secured form as asked.
class RegisteredDebugConfig : public shellfakes::PlainFilesDebugConfig {
public:
    explicit RegisteredDebugConfig(BOOL secured);
    ~RegisteredDebugConfig() override;

    BOOL GetEnableConfigSecrity() override { return m_secured; }

private:
    BOOL m_secured;
};

// The stand-in loaded from the program folder and kept loaded, so its call record survives the
// reader's own load and unload.
class SqueezelStandIn {
public:
    SqueezelStandIn();
    ~SqueezelStandIn();
    SqueezelStandIn(const SqueezelStandIn&) = delete;
    SqueezelStandIn& operator=(const SqueezelStandIn&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    // Squeezel(source, target) of the library.
    int Pack(const std::string& source, const std::string& target);
    // FileDecompressToString in its two calls; the result of the failing call or 0.
    int DecompressToString(const std::string& file, std::string& text);
    // The recorded calls since the last take, one "<export>\t<file>\t<result>" line each.
    std::vector<std::string> TakeCalls();

private:
    HMODULE m_module;
};

// The packed form of content, made by the stand-in through a scratch file.
std::string PackedBytes(SqueezelStandIn& squeezel, const std::string& content);

}  // namespace configtest
