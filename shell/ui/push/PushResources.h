// Dialog templates and controls of the server-push notices.
#pragma once

#define IDD_PUSH_TOAST 4015
#define IDD_PUSH_DETAIL 318
#define IDC_PUSH_TITLE 1039
#define IDC_PUSH_TEXT 1034
#define IDC_PUSH_BUTTON_MAIN 1024
#define IDC_PUSH_BUTTON_OK 1028
#define IDC_PUSH_DETAIL_TEXT 1060
#define IDC_PUSH_DETAIL_CLOSE 1015
