// Resource ids of the main window (template in MainDialog.rc) and its command ids.
#pragma once

#define IDD_MAIN_DIALOG 103

// Buttons, tab buttons and status texts of the main window
#define IDC_BTN_HOME 1001
#define IDC_BTN_SETTING 1002
#define IDC_BTN_MORE 1003
#define IDC_BTN_MAX 1004
#define IDC_BTN_MIN 1006
#define IDC_BTN_TABBAR 1008
#define IDC_BTN_LOGIN 1010
#define IDC_BTN_CHANGE_SKIN 1012
#define IDC_BTN_LOGO 1014
#define IDC_BTN_CLOSE 1015
#define IDC_RADIO_INDEX 1016
#define IDC_RADIO_QUOTE 1017
#define IDC_RADIO_SOFTWAREMGR 1018
#define IDC_RADIO_IM 1019
#define IDC_RADIO_MOREFUNCTION 1020
#define IDC_RADIO_TRADE 1021
#define IDC_RADIO_PRODUCT 1025
#define IDC_RADIO_WEALTH 1029
#define IDC_RADIO_ZIXUN 1035
#define IDC_BTN_SOFTWARE 1042
#define IDC_BTN_IM 1043
#define IDC_BTN_SMALLLOGO 1046
#define IDC_BTN_REFLASH 1052
#define IDC_BTN_REGISTER 1058
#define IDC_STATIC_LOGINTIME 1076
#define IDC_STATIC_VERSION 1077

// Children of the page area
#define IDC_PAGE_INDEX 1000
#define IDC_PAGE_ZIXUN 1001
#define IDC_PAGE_WEALTH 1002
#define IDC_PAGE_PRODUCT 1003
#define IDC_PAGE_FORLOGIN 1004
#define IDC_PAGE_LOADING 1005
#define IDC_PROCESS_HOLDER 3005

// Menu commands
#define ID_TRAY_ABOUT 3001
#define ID_TRAY_SOFTWAREMGR 3002
#define ID_TRAY_SHOW 3003
#define ID_TRAY_EXIT 3004
#define ID_MORE_HELP 3006
#define ID_SOFTWARE_FIRST 5000
#define ID_SOFTWARE_LAST 6000

// The tray icon: its id and the program's icon resource it shows
#define ID_TRAY_ICON 128
#define IDI_TRAY_ICON 128
