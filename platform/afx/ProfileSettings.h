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
// Removes the value; true when the file was written (also when there was no such value).
bool removeValue(const CString& section, const CString& key);
// The INI file in use (its folder holds the program's other per-user files).
std::string filePath();
}  // namespace afx::profile
