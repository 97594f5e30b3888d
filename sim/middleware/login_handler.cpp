// 710200, the hall and trading login: a hall login (input_content "1") carries the MD5 digest of
// the password, the trading logins carry the password itself.
#include <string.h>

#include "request_handlers.h"
#include "shell/MD5.h"

namespace middlewaresim {

namespace {

// A hall login (input "1") compares the MD5 digest of the stored password with the sent text
// ignoring case, so a digest in upper or lower case matches; any other login kind compares the
// plain password exactly.
bool PasswordMatches(const LoginAccount& account, const std::string& input,
                     const std::string& sent) {
    if (input == "1") {
        std::string digest = MD5OfBytes(account.password.data(),
                                        static_cast<unsigned>(account.password.size()), FALSE);
        return _stricmp(digest.c_str(), sent.c_str()) == 0;
    }
    return account.password == sent;
}

}  // namespace

Reply HandleLogin(const Request& request, const Scenario& scenario) {
    std::string input = request.Field("input_content");
    std::string name = request.Field("account_content");
    // Accounts are tried in scenario order and the first one of that name and kind decides, so a
    // wrong password returns its own error text instead of trying later entries.
    for (const LoginAccount& account : scenario.accounts) {
        if (account.name != name) continue;
        if (!account.inputContent.empty() && account.inputContent != input) continue;
        if (!PasswordMatches(account, input, request.Field("password"))) {
            return ErrorReply(account.errorText);
        }
        Reply reply;
        // ReadTables always yields at least the element's own record set, so an empty first set
        // means the account wrote no rows.
        bool hasRows = !account.rows.empty() && !account.rows[0].rows.empty();
        reply.rows = hasRows ? account.rows : OneRow({{"account_content", account.name}});
        return reply;
    }
    // No account matched the name and kind: the scenario-wide login error.
    return ErrorReply(scenario.loginErrorText);
}

}  // namespace middlewaresim
