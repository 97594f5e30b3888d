// ClickButton.exe: plays the customer in the sample run. It clicks a control of a top-level
// window whose title holds the given text, as a mouse click on that button would.
//   ClickButton.exe <title text> <control id>
// Exit code 0 when the button was found and clicked, 1 otherwise.
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

struct Search {
    const char* title;
    int control;
    HWND button;
};

BOOL CALLBACK FindButton(HWND window, LPARAM param) {
    Search* search = reinterpret_cast<Search*>(param);
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    if (!IsWindowVisible(window) || !strstr(title, search->title)) return TRUE;
    search->button = GetDlgItem(window, search->control);
    return search->button == nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 1;
    Search search = {argv[1], atoi(argv[2]), nullptr};
    EnumWindows(&FindButton, reinterpret_cast<LPARAM>(&search));
    if (!search.button) return 1;
    PostMessageA(search.button, BM_CLICK, 0, 0);
    return 0;
}
