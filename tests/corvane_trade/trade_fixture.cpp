/*
 * Wraps a body in the XML declaration the configuration files carry and reads a test folder's
 * config files back whole.
 */
#include "trade_fixture.h"

#include <testsupport/Files.h>

namespace tradetest {

// The body follows directly after the newline, so Xml("<root/>") is the declaration line followed
// by <root/>.
std::string Xml(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n" + body; }

std::string ProgramFolder::Read(const std::string& name) const {
    return testsupport::ReadWholeFile(ConfigPath(name));
}

}  // namespace tradetest
