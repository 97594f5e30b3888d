/*
 * Exposes two script-callable methods to the page through the bridge table built in the
 * constructor. MivCallbackFunction sends ids above 1000 to the owner callback. It runs the others
 * through Coded, which turns a thrown CodedFailure or any other exception into a negative code,
 * and answers that code as {"result":n}. The built-in handlers parse with ParseOrFail and apply
 * size or title to TargetWindow. FuncAdapter answers nothing.
 */
#include "FunctionalBrowser.h"

#include <stdexcept>

#include "JsonText.h"
#include "WebAddress.h"

namespace {

// A failure that answers its own code.
struct CodedFailure {
    int code;
};

Json::Value ParseOrFail(const char* json) {
    // Both failures leave by exception so each handler reads as a straight line; Coded turns them
    // back into -1 and -2.
    if (!json || !*json) throw CodedFailure{-1};
    Json::Value root;
    if (!ParseJsonText(json, root)) throw CodedFailure{-2};
    return root;
}

// Runs a function of the bridge: its own code for a coded failure, -1000 for any other.
template <class Function>
int Coded(Function function) {
    // For example, id 2 with the text "{" throws CodedFailure{-2}, so the page gets {"result":-2};
    // any other exception, such as one from a JSON conversion, becomes -1000.
    try {
        return function();
    } catch (const CodedFailure& failure) {
        return failure.code;
    } catch (...) {
        return -1000;
    }
}

}  // namespace

CString ResultJson(int value) {
    Json::Value root(Json::objectValue);
    // For example, value 0 gives {"result":0} followed by a line feed.
    root["result"] = value;
    return CString((WriteCompactJson(root) + "\n").c_str());
}

CFunctionalBrowser::CFunctionalBrowser() : m_owner(nullptr) {
    ModifyControlFlags(WCF_EXTERNAL_DISPATCH, 0);
    // Each lambda captures this, so the bridge entries must not outlive the browser.
    AddBridgeMethod({"MivCallbackFunction", {FW_ARG_I4, FW_ARG_TEXT}, true,
                     [this](const FwDispatchArgs& args) {
                         return MivCallbackFunction(static_cast<int>(args.Int(0)), args.Text(1));
                     }});
    AddBridgeMethod({"callDating_FuncAdapter", {FW_ARG_UI4, FW_ARG_TEXT}, false,
                     [this](const FwDispatchArgs& args) {
                         FuncAdapter(args.UInt(0), args.Text(1));
                         return CString();
                     }});
}

CString CFunctionalBrowser::MivCallbackFunction(int id, const char* json) {
    // Custom ids skip Coded, so their answer is whatever the owner writes into the result text,
    // which is empty when there is no owner.
    if (id > 1000) return OnCustomFunction(id, json);
    int result = Coded([&] {
        switch (id) {
        case 1: return SetStyleFromJson(json);
        case 2: return SetSizeFromJson(json);
        case 3: return SetTitleFromJson(json);
        // -100 marks an unknown built-in id, such as 0 or 4.
        default: return -100;
        }
    });
    return ResultJson(result);
}

void CFunctionalBrowser::FuncAdapter(unsigned int, const char* json) {
    if (!json || !*json) return;
    Json::Value root;
    if (!ParseJsonText(json, root) || !root.isObject()) return;
    const Json::Value& extend = root["extend"];
    // For example, {"extend":[{"url":"x"}]} opens x; an empty array, or a first element that is
    // not an object, opens nothing.
    if (!extend.isArray() || extend.empty() || !extend[0].isObject()) return;
    OpenInSystemBrowser(MemberText(extend[0], "url").c_str());
}

CString CFunctionalBrowser::OnCustomFunction(int id, const char* json) {
    CString result;
    if (m_owner) m_owner->OnBrowserFunction(result, id, json, this);
    return result;
}

CWnd* CFunctionalBrowser::TargetWindow() {
    HWND parent = ::GetParent(m_hWnd);
    // A browser with no parent resizes and retitles itself.
    return parent ? CWnd::FromHandle(parent) : this;
}

int CFunctionalBrowser::SetStyleFromJson(const char* json) {
    Json::Value root = ParseOrFail(json);
    // The value is converted and then thrown away, so a valid style changes nothing.
    root["style"].asInt();   // read; the window keeps its style
    return 0;
}

int CFunctionalBrowser::SetSizeFromJson(const char* json) {
    Json::Value root = ParseOrFail(json);
    // Missing members read as 0, so a text without width sizes the window to zero width.
    unsigned int width = root["width"].asUInt();
    unsigned int height = root["height"].asUInt();
    CWnd* target = TargetWindow();
    if (target && target->IsWindow()) {
        target->SetWindowPos(nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Centering comes after resizing so it uses the new size; it happens only when center is
        // present and nonzero.
        if (root.isMember("center") && root["center"].asInt() != 0) target->CenterWindow();
    }
    return 0;
}

int CFunctionalBrowser::SetTitleFromJson(const char* json) {
    Json::Value root = ParseOrFail(json);
    std::string title = root["title"].asString();
    CWnd* target = TargetWindow();
    if (target && target->IsWindow()) target->SetWindowText(title.c_str());
    return 0;
}
