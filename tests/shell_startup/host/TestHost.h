// The test host: a test program built as "Tavlen.exe" (tavlen_add_host_test) that carries the main
// program's two exports over a real registry and plug-in loader, so that plug-ins and libraries
// under test find it exactly as they find the main program.
#pragma once

#include <string>
#include <vector>

#include "ObjectManager.h"
#include "PluginManager.h"
#include "fw/String.h"

namespace testhost {

// The registry and plug-in manager behind QvtGetObject and QvtGetModuleHandle.
CObjectManager& Registry();
CModulePluginMgr& Plugins();

// A name without a dot answers object (names compared without case); NULL removes it.
void SetObject(const CString& name, void* object);
// Names without a dot that SetObject does not know go here (NULL: they answer NULL).
void SetAppObjects(AppObjectResolver resolver);

// Adds a line to the record (what TestHostRecord does for plug-ins); tests' fakes use it too.
void Record(const char* call);
// What was recorded, in order; the record is emptied.
std::vector<std::string> TakeCalls();

// Folder of the test host with a trailing "\".
std::string Folder();

}  // namespace testhost
