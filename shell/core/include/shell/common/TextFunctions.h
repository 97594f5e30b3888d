// Small text helpers shared by the modules.
#pragma once

#include <string>

#include "fw/Collections.h"
#include "fw/String.h"

// Empties out and appends the tokens of text between any of the delimiter characters
// (runs of delimiters count as one, so no token is empty); returns the count of out.
int SplitString(CString text, const char* delimiters, CStringArray* out);
// The text with one character appended.
CString AppendChar(const CString& text, char ch);
// The text (code page of the system) as UTF-16, for GDI+ and other wide-character calls; empty
// for NULL, empty or unconvertible text.
std::wstring AnsiToWide(const char* text);
