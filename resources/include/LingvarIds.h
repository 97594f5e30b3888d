// Resource ids of the resource module Lingvar.dll that other modules ask for by number.
#pragma once

// "XML": built-in configuration documents.
#define IDR_XML_COLOR 3017
#define IDR_XML_FONT 3022
#define IDR_XML_SYSTEM 3023
#define IDR_XML_REPORTCOLUMN 3024
#define IDR_XML_DISPCOLUMN 3025
#define IDR_XML_REPORTTAB 3026
#define IDR_XML_SERVER 3027
#define IDR_XML_KEYBOARD 3042
#define IDR_XML_DOCK 3061
#define IDR_XML_TECHKLINE 3095
#define IDR_XML_MENUBAR 3125
#define IDR_XML_INFOSERVICE 3150

// Texts.
#define IDS_SELFBLOCK 4370  // base name of the own-selection blocks

// Menus.
#define IDR_MENU_CHART_PERIOD 3038
#define IDR_MENU_CHART_CONTEXT 3040

// Dialog templates used by the controls library.
#define IDD_FILTER_CONDITION 105
#define IDD_SOFT_KEYBOARD 6013
