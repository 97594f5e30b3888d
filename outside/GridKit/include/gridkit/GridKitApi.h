// The grid kit is compiled into the library that ships it and exported from there whole; users
// of that library import its classes.
#pragma once

#if defined(GRIDKIT_EXPORTS)
#define GRIDKIT_API __declspec(dllexport)
#elif defined(GRIDKIT_IMPORTS)
#define GRIDKIT_API __declspec(dllimport)
#else
#define GRIDKIT_API
#endif
