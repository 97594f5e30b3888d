// Drives the fake resource module (Lingvar.dll in the test host's folder) that the built-in
// layer reads from.
#pragma once

#include <windows.h>

#include <string>

namespace corvanetest {

// Gives the fake the built-in document of id (loads the fake when it is not loaded yet).
void SetBuiltinXml(UINT id, const std::string& text);
void RemoveBuiltinXml(UINT id);
// Buffers the fake handed out that nobody gave back.
int OutstandingBuiltinBuffers();

}  // namespace corvanetest
