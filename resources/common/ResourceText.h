// Reading a module's text resources the way the resource interface hands them out: "XML"
// documents as zero-terminated copies and string-table texts. Shared by Lingvar and Marvent.
#pragma once

#include <windows.h>

#include "fw/String.h"

// A copy of the "XML" resource's bytes with one zero byte after them (allocated with new[]), or
// NULL when the module has no such resource or it does not load.
char* CopyXmlResource(HINSTANCE module, UINT id);

// Releases a buffer of CopyXmlResource (isArray true) or one made with scalar new; NULL is ignored.
void FreeResourceBuffer(void* buffer, bool isArray);

// The string-table text of id, cut to 259 characters; empty when missing.
CString LoadResourceText(HINSTANCE module, UINT id);
