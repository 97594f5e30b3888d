// The "版本:a.b.c.d" text of a file's fixed version, or "" when it has none.
#pragma once

#include <string>

std::string GetFileVersionText(const std::string& path);
