// How the update client's classes cross a module boundary. They are exported whole by Uplorn.dll
// and, as the same classes, by the programs that link the update helper library; a program that
// uses Uplorn.dll itself defines UPLORN_IMPORT before including the headers.
#pragma once

#if defined(UPLORN_IMPORT)
#define UPLORN_API __declspec(dllimport)
#else
#define UPLORN_API __declspec(dllexport)
#endif
