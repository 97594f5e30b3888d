// Drives the fake resource module (Lingvar.dll in the test host's folder) that the built-in
// layer reads from, and its copy as the trade-side text module (Marvent.dll) that the trade
// defaults come from.
#pragma once

#include <windows.h>

#include <string>

namespace corvanetest {

// Gives the fake the built-in document of id (loads the fake when it is not loaded yet).
void SetBuiltinXml(UINT id, const std::string& text);
void RemoveBuiltinXml(UINT id);
// Buffers the fake handed out that nobody gave back.
int OutstandingBuiltinBuffers();
// Buffers the fake handed out in all.
int HandedOutBuiltinBuffers();

// The same for the trade-side text module.
void SetTradeSideXml(UINT id, const std::string& text);
void RemoveTradeSideXml(UINT id);
int OutstandingTradeSideBuffers();
int HandedOutTradeSideBuffers();

}  // namespace corvanetest
