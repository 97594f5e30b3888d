// Compiles an expression into a Path, replacing the placeholders $1..$9 by their texts.
// Anything outside the accepted forms (see XPath.h) is a syntax error.
#pragma once

#include <string>

#include "path_model.h"
#include "xpath/XPath.h"

namespace xpath {
namespace detail {

// False on a syntax error or a placeholder without a value; path is then unspecified.
bool ParseExpression(const std::string& expression, const Values& values, Path* path);

}  // namespace detail
}  // namespace xpath
