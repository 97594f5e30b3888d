// Resource ids of the prompt dialogs (templates in PromptDialogs.rc).
#pragma once

// Exit prompt
#define IDD_MIN_PROMPT 143
#define IDC_BTN_WARNING 140
#define IDC_CHECK_NO_PROMPT 1056
#define IDC_RADIO_MINIMIZE 1078
#define IDC_RADIO_EXIT 1079
#define IDC_STATIC_PROMPT 1080

// Skin chooser: nine radios in three rows of three
#define IDD_CHANGE_SKIN 129
#define IDC_RADIO_SKIN_11 1019
#define IDC_RADIO_SKIN_22 1022
#define IDC_RADIO_SKIN_33 1026
#define IDC_RADIO_SKIN_44 1030
#define IDC_RADIO_SKIN_55 1036
#define IDC_RADIO_SKIN_66 1043
#define IDC_RADIO_SKIN_77 1047
#define IDC_RADIO_SKIN_88 1053
#define IDC_RADIO_SKIN_99 1061

// Message dialog
#define IDD_MESSAGE_PROMPT 315
#define IDC_STATIC_MESSAGE 1003
