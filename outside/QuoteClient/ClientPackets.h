// The quote client's side of the packet format it shares with the shell: a function id and
// named, typed fields, laid out by name, and a packet read back into them. Written from the
// format alone, so that the shell's codec is checked against an independent reader and writer.
#pragma once

#include <map>
#include <string>

namespace standin {

struct ClientField {
    int type = 0;  // 1 int, 2 double, 3 text, 4 bytes
    int intValue = 0;
    double doubleValue = 0;
    std::string bytes;  // text without its NUL, or the bytes
};

struct ClientPacket {
    int functionId = 0;
    std::map<std::string, ClientField> fields;  // in wire order (byte order of the names)

    void AddInt(const std::string& name, int value);
    void AddDouble(const std::string& name, double value);
    void AddText(const std::string& name, const std::string& text);
    void AddBytes(const std::string& name, const std::string& bytes);
};

// The bytes of a packet: the 16-byte head, the fields, and the zero bytes the length rule adds.
std::string WritePacket(const ClientPacket& packet);
// false when the bytes are not a whole packet of known field types.
bool ReadPacket(const std::string& bytes, ClientPacket& packet);
// One line: the function id, then TAB name=type:value per field (i: int, d: double, s: text with
// \\, \t, \r and \n escaped, b: upper-case hexadecimal bytes).
std::string DescribePacket(const ClientPacket& packet);

// The 1317-byte trading login block of packet 1006, each text cut to its place.
std::string MakeTradeLoginBlock(int loginType, const std::string& account, const std::string& extra,
                                const std::string& password, const std::string& clientId);

}  // namespace standin
