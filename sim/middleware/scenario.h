// The simulator's scenario: what it answers, read once from an XML file at start.
//
//   <scenario>
//     <register refuse="0" text="..." delay_ms="0"/>
//     <login error_text="...">
//       <account name="..." password="..." input_content="1"> rows of the answer </account>
//     </login>
//     <answer function="790005" result="0" error_text="..." delay_ms="0">
//       <when field="soft_id" value="0"/>    every condition must hold (first request row)
//       rows of the answer
//     </answer>
//     <push name="..." function="62002"> rows </push>
//   </scenario>
//
// Rows: <row field="value" .../> elements, after optional <column name="..." type="R"/>
// declarations (type 'S' by default); <dataset name="..."> elements hold further record sets.
// A login account without rows answers one row with its account_content only. Declare the file
// encoding="GB2312" so that GBK texts pass through byte for byte.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pack_codec.h"

class TiXmlDocument;
class TiXmlElement;

namespace middlewaresim {

typedef std::vector<k9wire::PackTable> Tables;

struct LoginAccount {
    std::string name;
    std::string password;     // compared as its MD5 digest for a hall login
    std::string inputContent; // empty: any login kind
    std::string errorText;    // for a wrong password
    Tables rows;
};

struct ScriptedAnswer {
    int function = 0;
    std::vector<std::pair<std::string, std::string>> conditions;
    int result = 0;
    std::string errorText;
    int delayMs = 0;
    Tables rows;
};

struct ScriptedPush {
    std::string name;
    int function = 62002;
    Tables rows;
};

class Scenario {
public:
    // False with a reason when the file cannot be read.
    bool Load(const std::string& path, std::string* problem);

    bool refuseRegister = false;
    std::string refusalText;
    int registerDelayMs = 0;
    std::string loginErrorText;
    std::vector<LoginAccount> accounts;
    std::vector<ScriptedAnswer> answers;
    std::vector<ScriptedPush> pushes;

    // The document's root, for handlers that read elements of their own.
    const TiXmlElement* Root() const;

private:
    std::shared_ptr<TiXmlDocument> m_document;
};

// The record sets written under an element (see above).
Tables ReadTables(const TiXmlElement* element);

}  // namespace middlewaresim
