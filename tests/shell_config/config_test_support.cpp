#include "config_test_support.h"

#include <algorithm>
#include <sstream>

#include "Squeezel.h"
#include "TestHost.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace configtest {

ProgramConfigFiles::ProgramConfigFiles() : m_folder(testhost::Folder() + "config\\") {
    CreateDirectoryA(m_folder.c_str(), nullptr);
}

ProgramConfigFiles::~ProgramConfigFiles() {
    for (const std::string& path : m_written) DeleteFileA(path.c_str());
    RemoveDirectoryA(m_folder.c_str());  // only when nothing else is left in it
}

std::string ProgramConfigFiles::PathOf(const std::string& name) const { return m_folder + name; }

std::string ProgramConfigFiles::Write(const std::string& name, const std::string& content) {
    std::string path = PathOf(name);
    testsupport::WriteWholeFile(path, content);
    if (std::find(m_written.begin(), m_written.end(), path) == m_written.end()) m_written.push_back(path);
    return path;
}

std::string ProgramConfigFiles::WritePacked(const std::string& name, const std::string& content) {
    SqueezelStandIn squeezel;
    return Write(name + ".data", PackedBytes(squeezel, content));
}

void ProgramConfigFiles::Remove(const std::string& name) { DeleteFileA(PathOf(name).c_str()); }

RegisteredDebugConfig::RegisteredDebugConfig(BOOL secured) : m_secured(secured) {
    testhost::SetObject("MIVDebugConfig", static_cast<IMIVDebugConfig*>(this));
}

RegisteredDebugConfig::~RegisteredDebugConfig() { testhost::SetObject("MIVDebugConfig", nullptr); }

SqueezelStandIn::SqueezelStandIn() {
    m_module = LoadLibraryExA((testhost::Folder() + "Squeezel.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

SqueezelStandIn::~SqueezelStandIn() {
    if (m_module) FreeLibrary(m_module);
}

int SqueezelStandIn::Pack(const std::string& source, const std::string& target) {
    auto pack = reinterpret_cast<decltype(&Squeezel)>(GetProcAddress(m_module, "Squeezel"));
    return pack ? pack(source.c_str(), target.c_str()) : -1000;
}

int SqueezelStandIn::DecompressToString(const std::string& file, std::string& text) {
    text.clear();
    auto decompress = reinterpret_cast<decltype(&FileDecompressToString)>(GetProcAddress(m_module, "FileDecompressToString"));
    if (!decompress) return -1000;
    int length = 0;
    int result = decompress(file.c_str(), nullptr, &length);
    if (result != 0) return result;
    std::string storage(length + 1, '\0');
    char* buffer = &storage[0];
    result = decompress(file.c_str(), &buffer, &length);
    if (result == 0) text.assign(storage.data(), length);
    return result;
}

std::vector<std::string> SqueezelStandIn::TakeCalls() {
    auto take = reinterpret_cast<decltype(&SqueezelTakeCalls)>(GetProcAddress(m_module, "SqueezelTakeCalls"));
    if (!take) return {};
    std::string record(take(nullptr, 0) + 1, '\0');
    int length = take(&record[0], static_cast<int>(record.size()));
    record.resize(std::min<size_t>(length, record.size() - 1));
    std::vector<std::string> lines;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string PackedBytes(SqueezelStandIn& squeezel, const std::string& content) {
    testsupport::ScratchFolder scratch("squeezel-pack");
    std::string plain = scratch.WriteFile("plain.xml", content);
    if (squeezel.Pack(plain, plain + ".data") != 0) return std::string();
    return testsupport::ReadWholeFile(plain + ".data");
}

}  // namespace configtest
