// The COM alias table: which device path a name "COMn" stands for (/dev/serial/by-id/...,
// /dev/ttyUSB0, ...), kept in the program's settings (section "COM_ALIASES").
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <string>
#include <utility>
#include <vector>

namespace comm {

constexpr int kMaxComNumber = 255;

// The number n of "COMn", "\\.\COMn" (any case, 1 ... 255), else 0.
int comNumberOf(const CString& name);
// The device path of COMn; "" when the table has none.
std::string comAliasPath(int number);
// Stores COMn -> path. Refuses numbers outside 1 ... 255 and paths that are not absolute; the
// device need not be present now (opening it later accepts only a tty).
bool setComAlias(int number, const std::string& devicePath);
bool removeComAlias(int number);
// Every alias in number order.
std::vector<std::pair<int, std::string>> comAliases();
// The number whose alias is `devicePath`, else 0.
int comNumberForPath(const std::string& devicePath);
// The device path a CreateFileW name means: an alias for a COM name, the name itself for an
// absolute path under /dev; "" otherwise.
std::string resolveComName(const CString& name);

}  // namespace comm
