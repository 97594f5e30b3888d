// Helpers of the trade-side tests: XML texts as the files write them, and a scratch program
// folder with its config\ files.
#pragma once

#include <string>

#include <testsupport/ScratchFolder.h>

#include "fw/String.h"

namespace tradetest {

// The body under the declaration the configuration files carry.
std::string Xml(const std::string& body);

// A program folder of its own for one test.
class ProgramFolder {
public:
    ProgramFolder() : scratch("trade-config") {}
    CString Path() const { return scratch.Path().c_str(); }
    // Writes config\<name>.
    std::string Config(const std::string& name, const std::string& body) const {
        return scratch.WriteFile("config\\" + name, Xml(body));
    }
    std::string ConfigPath(const std::string& name) const { return scratch.Path() + "config\\" + name; }
    std::string Read(const std::string& name) const;
    testsupport::ScratchFolder scratch;
};

// A CString out parameter read into a std::string (for readable expectations).
template <class Getter>
std::string Text(Getter getter) {
    CString out;
    getter(out);
    return out.GetString();
}

}  // namespace tradetest
