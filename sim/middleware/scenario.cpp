/*
 * Reads the scenario XML into plain structures: register settings, login accounts, scripted
 * answers and pushes, each carrying record sets built by ReadTables. The parsed document stays
 * owned by the Scenario, so handlers can read further elements through Root() after Load. Load
 * must finish before any handler uses the scenario.
 */
#include "scenario.h"

#include <stdlib.h>

#include "tinyxml.h"

namespace middlewaresim {

namespace {

// A missing attribute gives the fallback; one written empty stays empty.
std::string Attribute(const TiXmlElement* element, const char* name, const char* fallback = "") {
    const char* value = element->Attribute(name);
    return value ? value : fallback;
}

// atoi turns text that is no number into 0, not the fallback: delay_ms="abc" gives 0.
int IntAttribute(const TiXmlElement* element, const char* name, int fallback) {
    const char* value = element->Attribute(name);
    return value ? atoi(value) : fallback;
}

// Finds a column by name or appends it as type 'S', so a row may bring a column never declared.
int ColumnOf(k9wire::PackTable& table, const std::string& name) {
    for (size_t column = 0; column < table.columns.size(); ++column) {
        if (table.columns[column].name == name) return static_cast<int>(column);
    }
    table.columns.push_back(k9wire::PackColumn{name, 'S'});
    return static_cast<int>(table.columns.size() - 1);
}

// Columns and rows written directly under the element.
k9wire::PackTable ReadTable(const TiXmlElement* element) {
    k9wire::PackTable table;
    table.name = Attribute(element, "name");
    for (const TiXmlElement* column = element->FirstChildElement("column"); column;
         column = column->NextSiblingElement("column")) {
        int index = ColumnOf(table, Attribute(column, "name"));
        std::string type = Attribute(column, "type", "S");
        // An empty type falls back to 'S' and only the first character counts; declaring a name
        // twice keeps one column with the later type.
        table.columns[index].type = type.empty() ? 'S' : type[0];
    }
    for (const TiXmlElement* row = element->FirstChildElement("row"); row;
         row = row->NextSiblingElement("row")) {
        std::vector<std::pair<int, std::string>> values;
        for (const TiXmlAttribute* field = row->FirstAttribute(); field; field = field->Next()) {
            values.emplace_back(ColumnOf(table, field->Name()), field->Value());
        }
        // Sized after this row's attributes were added as columns, so earlier rows can be shorter:
        // row a="1" then row b="2" give cells ["1"] and ["", "2"].
        std::vector<std::string> cells(table.columns.size());
        for (const auto& value : values) cells[value.first] = value.second;
        table.rows.push_back(cells);
    }
    return table;
}

}  // namespace

// The element's own rows always make the first record set, even without rows, and its name is
// dropped; datasets follow in document order.
Tables ReadTables(const TiXmlElement* element) {
    Tables tables;
    k9wire::PackTable first = ReadTable(element);
    first.name.clear();
    tables.push_back(first);
    for (const TiXmlElement* dataset = element->FirstChildElement("dataset"); dataset;
         dataset = dataset->NextSiblingElement("dataset")) {
        tables.push_back(ReadTable(dataset));
    }
    return tables;
}

const TiXmlElement* Scenario::Root() const {
    // Null until Load has created the document.
    return m_document ? m_document->RootElement() : nullptr;
}

// The lists are appended to, not cleared, so a second Load adds to them; problem must point at a
// string when the load fails.
bool Scenario::Load(const std::string& path, std::string* problem) {
    m_document = std::make_shared<TiXmlDocument>();
    if (!m_document->LoadFile(path.c_str())) {
        *problem = std::string("scenario unreadable: ") + m_document->ErrorDesc();
        return false;
    }
    const TiXmlElement* root = m_document->RootElement();
    if (!root) {
        *problem = "scenario has no root element";
        return false;
    }
    // Set before reading <login> so that the login element and every account without error_text
    // inherit it; only the first <register> and <login> elements are read.
    loginErrorText = "用户名或密码错误";
    if (const TiXmlElement* reg = root->FirstChildElement("register")) {
        refuseRegister = IntAttribute(reg, "refuse", 0) != 0;
        refusalText = Attribute(reg, "text");
        registerDelayMs = IntAttribute(reg, "delay_ms", 0);
    }
    if (const TiXmlElement* login = root->FirstChildElement("login")) {
        loginErrorText = Attribute(login, "error_text", loginErrorText.c_str());
        for (const TiXmlElement* element = login->FirstChildElement("account"); element;
             element = element->NextSiblingElement("account")) {
            LoginAccount account;
            account.name = Attribute(element, "name");
            account.password = Attribute(element, "password");
            account.inputContent = Attribute(element, "input_content");
            account.errorText = Attribute(element, "error_text", loginErrorText.c_str());
            account.rows = ReadTables(element);
            accounts.push_back(account);
        }
    }
    // Answers keep document order, which FindScriptedAnswer relies on when the first match wins.
    for (const TiXmlElement* element = root->FirstChildElement("answer"); element;
         element = element->NextSiblingElement("answer")) {
        ScriptedAnswer answer;
        answer.function = IntAttribute(element, "function", 0);
        answer.result = IntAttribute(element, "result", 0);
        answer.errorText = Attribute(element, "error_text");
        answer.delayMs = IntAttribute(element, "delay_ms", 0);
        for (const TiXmlElement* when = element->FirstChildElement("when"); when;
             when = when->NextSiblingElement("when")) {
            answer.conditions.emplace_back(Attribute(when, "field"), Attribute(when, "value"));
        }
        answer.rows = ReadTables(element);
        answers.push_back(answer);
    }
    for (const TiXmlElement* element = root->FirstChildElement("push"); element;
         element = element->NextSiblingElement("push")) {
        ScriptedPush push;
        push.name = Attribute(element, "name");
        push.function = IntAttribute(element, "function", 62002);
        push.rows = ReadTables(element);
        pushes.push_back(push);
    }
    return true;
}

}  // namespace middlewaresim
