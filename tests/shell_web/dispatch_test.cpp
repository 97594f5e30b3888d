// The dispatch map behind window.external, called as a script engine calls it, and the request
// headers every navigation carries.
#include <gtest/gtest.h>

#include <regex>

#include "BrowserFakes.h"
#include "WebRequestHeaders.h"
#include "fw/DispatchMap.h"

using namespace webtest;

namespace {

// Looks up the method's id by name, then calls it the way IDispatch expects, with the arguments
// last-first; a failed lookup is answered unchanged. The argument values are owned here and
// cleared after the call.
HRESULT Invoke(CDispatchMap& map, const char* name, std::vector<VARIANT> args, VARIANT* result = nullptr,
               UINT* argError = nullptr) {
    std::wstring wide = Wide(name);
    // GetIDsOfNames wants a writable pointer; wide lives until the end, so the pointer stays
    // valid.
    LPOLESTR names[1] = {&wide[0]};
    DISPID id = 0;
    HRESULT found = map.GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(found)) return found;
    std::reverse(args.begin(), args.end());
    // No named arguments are passed.
    DISPPARAMS params = {args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    HRESULT called = map.Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, argError);
    for (VARIANT& value : args) VariantClear(&value);
    return called;
}

}  // namespace

TEST(DispatchMap, CoercesArgumentsAndAnswersTextsInTheAnsiCodePage) {
    // Made with new and ended with Release rather than delete.
    CDispatchMap* map = new CDispatchMap;
    std::string seen;
    map->AddMethod({"Echo", {FW_ARG_I4, FW_ARG_UI4, FW_ARG_R8, FW_ARG_BOOL, FW_ARG_TEXT}, true,
                    [&](const FwDispatchArgs& a) {
                        char text[200];
                        snprintf(text, sizeof(text), "%ld|%lu|%.2f|%d|%s", a.Int(0), a.UInt(1), a.Double(2),
                                 a.Bool(3), a.Text(4).GetString());
                        seen = text;
                        return CString("答复");
                    }});
    VARIANT result;
    VariantInit(&result);
    // Numbers arrive as doubles or texts from script and are coerced; the text stays GBK.
    EXPECT_EQ(S_OK, Invoke(*map, "echo", {Real(-3), Text("7"), Int(2), Int(1), Text("中文")}, &result));
    // -3.0 becomes the int -3, "7" the unsigned 7, the int 2 prints as 2.00 and the int 1 as a
    // bool prints 1.
    EXPECT_EQ("-3|7|2.00|1|中文", seen);
    ASSERT_EQ(VT_BSTR, result.vt);
    EXPECT_EQ("答复", Narrow(result.bstrVal));
    VariantClear(&result);

    // Starts at 99 so the test can see that Invoke wrote it.
    UINT argError = 99;
    EXPECT_EQ(DISP_E_TYPEMISMATCH, Invoke(*map, "Echo", {Text("x"), Int(1), Int(1), Int(1), Text("")}, nullptr, &argError));
    EXPECT_EQ(4u, argError);   // the first argument is the last one in the engine's order
    // One argument where five are declared.
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, Invoke(*map, "Echo", {Int(1)}));
    EXPECT_EQ(DISP_E_UNKNOWNNAME, Invoke(*map, "Missing", {}));

    map->Disconnect();   // its owner went: later calls find nothing
    EXPECT_EQ(DISP_E_UNKNOWNNAME, Invoke(*map, "Echo", {}));
    map->Release();
}

// The GUID maker runs once for the whole run, however often the text is asked for or rebuilt.
TEST(RequestHeaders, EveryNavigationOfARunCarriesTheSameSessionLine) {
    int made = 0;
    CWebRequestHeaders headers([&](GUID* guid) {
        ++made;
        *guid = {0x0A1B2C3D, 0xABCD, 0xEF01, {0x01, 0x02, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8}};
        return S_OK;
    });
    // Upper case except the third part, which is lower case.
    EXPECT_STREQ("SESSION_ID:0A1B2C3D-ABCD-ef01-0102-A3B4C5D6E7F8\n", headers.GetHeaderText());
    // Asking twice answers the same text.
    EXPECT_STREQ(headers.GetHeaderText(), headers.GetHeaderText());
    EXPECT_EQ(0, headers.SetHeader("X-A", "1"));
    // Headers that are set come before the session line.
    EXPECT_STREQ("X-A:1\nSESSION_ID:0A1B2C3D-ABCD-ef01-0102-A3B4C5D6E7F8\n", headers.GetHeaderText());
    CString before = headers.GetHeaderText();
    EXPECT_EQ(0, headers.SetHeader("X-A", "1"));      // same value: unchanged
    EXPECT_EQ(0, headers.SetHeader("X-B", nullptr));  // removing an absent header: nothing
    EXPECT_STREQ(before, headers.GetHeaderText());
    // An empty name is refused with -1.
    EXPECT_EQ(-1, headers.SetHeader("", "1"));
    EXPECT_EQ(1, made);

    // The program-wide instance uses real GUIDs, so only the shape of its line is checked.
    std::regex line("SESSION_ID:[0-9A-F]{8}-[0-9A-F]{4}-[0-9a-f]{4}-[0-9A-F]{4}-[0-9A-F]{12}\n");
    EXPECT_TRUE(std::regex_match(CWebRequestHeaders::GetInstance().GetHeaderText().GetString(), line));
}

// While the GUID cannot be made the text is empty; the next change rebuilds it and tries again.
TEST(RequestHeaders, WithoutAGuidNoHeaderUntilARebuildMakesIt) {
    bool fail = true;
    CWebRequestHeaders headers([&](GUID* guid) {
        if (fail) return E_FAIL;
        *guid = GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
        return S_OK;
    });
    EXPECT_STREQ("", headers.GetHeaderText());
    fail = false;
    headers.SetHeader("A", "b");
    EXPECT_STREQ("A:b\nSESSION_ID:00000001-0002-0003-0405-060708090A0B\n", headers.GetHeaderText());
}

// Cookie "a" is set and then removed with a null value, so only "b" and "c" are written, in name
// order.
TEST(RequestHeaders, CookiesAreWrittenForTheAddressInNameOrder) {
    CWebRequestHeaders headers([](GUID* guid) { return CoCreateGuid(guid); });
    std::vector<std::string> written;
    headers.SetCookieWriter([&](const char* url, const char* name, const char* value) {
        written.push_back(std::string(url) + " " + name + "=" + value);
    });
    headers.SetCookie("b", "2");
    headers.SetCookie("a", "1");
    headers.SetCookie("a", nullptr);
    headers.SetCookie("c", "3");
    EXPECT_EQ(0, headers.ApplyCookies("https://h/"));
    std::vector<std::string> expected = {"https://h/ b=2", "https://h/ c=3"};
    EXPECT_EQ(expected, written);
    // A null name is refused with -1.
    EXPECT_EQ(-1, headers.SetCookie(nullptr, "x"));
}
