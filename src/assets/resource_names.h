// The check for resource and file names built from outside values (index lines, table rows,
// server ids): only the characters such a name can hold pass, so a name can never leave its
// folder, name a scheme or carry a query.
#pragma once

#include <string_view>

namespace assets {

// Letters, digits, '_', '-', '.' and '/' between non-empty segments that are not "." or "..";
// no leading '/'. Logs "Refused <what> '<name>'" and answers false for anything else.
bool checkResourceName(std::string_view name, std::string_view what);

}  // namespace assets
