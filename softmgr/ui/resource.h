// Resource ids of Kitharn.exe.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_TOOLS_DIALOG 102
#define IDR_MAINFRAME 144
#define IDC_BTN_CLOSE 1000
#define IDC_BTN_MAX 1003
#define IDC_BTN_MIN 1004
#define IDC_BTN_MENU 1005
#define IDC_SHOW_SOFT_LIST 1006
// CDlgUpgrade appends this about command to its system menu, with string IDS_ABOUTBOX as its text.
#define IDM_ABOUTBOX 16
#define IDM_TRAY_OPEN 1125
#define IDM_TRAY_EXIT 1126
