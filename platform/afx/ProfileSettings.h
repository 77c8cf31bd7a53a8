// The program's settings (in place of the registry's and the profile's values): text values by
// section and key in an INI file under the user's configuration folder.
#pragma once

#include "afx/String.h"

#include <string>

namespace afx::profile {
// Uses this INI file instead of the user's one (tests point it into a temporary folder);
// empty goes back to the user's file.
void setFile(const std::string& iniPath);
// The stored value, or `fallback` when there is none.
CString getString(const CString& section, const CString& key, const CString& fallback = CString());
int getInt(const CString& section, const CString& key, int fallback);
bool setString(const CString& section, const CString& key, const CString& value);
}  // namespace afx::profile
