// Resource ids of Tavlen.exe.
#pragma once

#define IDR_MAINFRAME 128
