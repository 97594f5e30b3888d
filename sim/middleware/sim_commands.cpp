/*
 * Runs the commands of a folder polled by its caller: RunPending collects the *.cmd files present,
 * runs their lines in file name order through RunLine, and deletes each file after its lines.
 * RunLine maps each verb onto a call of CSimServer and logs the line as ok or refused. A quit
 * stops after the file that holds it and leaves later files in the folder.
 */
#include "sim_commands.h"

#include <windows.h>

#include <stdlib.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace middlewaresim {

namespace {

// An unopenable file reads as empty text, so nothing of it runs and RunPending still deletes it.
std::string ReadFileText(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read) text.append(buffer, read);
    CloseHandle(file);
    return text;
}

// Whitespace anywhere is dropped, so "0A 0b\t1c" gives three bytes; an odd number of digits or a
// pair strtol cannot read in full, such as "0g", refuses the whole line.
bool HexToBytes(const std::string& hex, std::string* bytes) {
    std::string digits;
    for (char c : hex) {
        if (!isspace(static_cast<unsigned char>(c))) digits.push_back(c);
    }
    if (digits.size() % 2) return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
        char pair[3] = {digits[i], digits[i + 1], 0};
        char* end = nullptr;
        long value = strtol(pair, &end, 16);
        if (end != pair + 2) return false;
        bytes->push_back(static_cast<char>(value));
    }
    return true;
}

}  // namespace

bool CCommandFolder::RunPending() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // The folder is joined to names directly, so it must end in a separator; a missing folder or
    // no match keeps the simulator running.
    HANDLE search = FindFirstFileA((m_folder + "*.cmd").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // Names sort by bytes, so "10.cmd" runs before "9.cmd".
    std::sort(names.begin(), names.end());

    bool keepRunning = true;
    for (const std::string& name : names) {
        std::string path = m_folder + name;
        std::istringstream lines(ReadFileText(path));
        std::string line;
        while (std::getline(lines, line)) {
            // Lines ending in CRLF lose the '\r'; blank lines are skipped without a log line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            // Lines after a quit in the same file still run before the file is deleted.
            if (!RunLine(line)) keepRunning = false;
        }
        DeleteFileA(path.c_str());
        if (!keepRunning) break;
    }
    return keepRunning;
}

bool CCommandFolder::RunLine(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    bool known = true;
    if (verb == "quit") {
        // Logged here because quit returns before the common log line below.
        m_log.Write("command [" + line + "] ok");
        return false;
    } else if (verb == "push") {
        std::string name;
        words >> name;
        // Logged as refused when Push returns false.
        known = m_server.Push(name);
    } else if (verb == "drop") {
        m_server.DropAll();
    } else if (verb == "drop_on") {
        int function = 0;
        // A missing or non-numeric argument refuses the line without calling the server.
        known = static_cast<bool>(words >> function);
        if (known) m_server.DropOn(function);
    } else if (verb == "delay") {
        int function = 0;
        int delayMs = 0;
        known = static_cast<bool>(words >> function >> delayMs);
        if (known) m_server.SetDelay(function, delayMs);
    } else if (verb == "mute" || verb == "unmute") {
        int function = 0;
        known = static_cast<bool>(words >> function);
        if (known) m_server.Mute(function, verb == "mute");
    } else if (verb == "refuse_register") {
        int refuse = 0;
        known = static_cast<bool>(words >> refuse);
        if (known) m_server.SetRefuseRegister(refuse != 0);
    } else if (verb == "raw") {
        std::string hex;
        // Takes the rest of the line, spaces included, which HexToBytes drops.
        std::getline(words, hex);
        std::string bytes;
        known = HexToBytes(hex, &bytes);
        if (known) m_server.SendRaw(bytes);
    } else {
        known = false;
    }
    m_log.Write("command [" + line + "] " + (known ? "ok" : "refused"));
    // True even for a refused line, so only quit ends the simulator.
    return true;
}

}  // namespace middlewaresim
