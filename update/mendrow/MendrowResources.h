// Resource ids of the patch installer.
#pragma once

#define IDR_MAINFRAME 128
#define IDB_BACKGROUND 129
#define IDD_MENDROW 102
#define IDC_PROGRESS 1000
#define IDS_ABOUTBOX 101
#define IDS_APP_TITLE 57344
#define IDM_ABOUTBOX 16
