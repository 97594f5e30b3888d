// Wexgrid.dll exports its classes whole; plug-ins that link its import library import them.
#pragma once

#if defined(WEXGRID_EXPORTS)
#define WEXGRID_API __declspec(dllexport)
#else
#define WEXGRID_API __declspec(dllimport)
#endif
