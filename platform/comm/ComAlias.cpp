// The COM alias table in the program's settings: key "NUMBERS" lists the numbers in use
// ("3,7"), key "COMn" holds each one's device path.
#include "comm/ComAlias.h"

#include "afx/ProfileSettings.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace comm {
namespace {

// Keeps a persistent map from COM numbers to device paths in the settings, as one list of numbers
// plus one key per number. Changes update both parts under one mutex, and listing goes through the
// number list, skipping entries without a path. Opening a port by name goes through
// resolveComName, which parses the name and then looks up its path.
const CString kSection("COM_ALIASES");
const CString kNumbers("NUMBERS");
// Makes the list and the path keys change together. It is not recursive: the functions ending in
// "Locked" expect it held and must not take it again.
std::mutex g_mutex;

CString keyOf(int n) { return CString(("COM" + std::to_string(n)).c_str()); }

std::vector<int> numbersLocked() {
  std::vector<int> out;
  std::stringstream in(afx::profile::getString(kSection, kNumbers).toUtf8());
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    const long n = std::strtol(item.c_str(), &end, 10);
    // Drops items that are not wholly a number in range: "3,x,300,7,3" gives 3 and 7 once the
    // duplicate is removed below.
    if (end != item.c_str() && *end == 0 && n >= 1 && n <= kMaxComNumber) out.push_back(static_cast<int>(n));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool storeNumbersLocked(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
  return afx::profile::setString(kSection, kNumbers, CString(text.c_str()));
}

}  // namespace

int comNumberOf(const CString& name) {
  std::u16string s = name.str();
  if (s.rfind(u"\\\\.\\", 0) == 0) s = s.substr(4);
  // "COM1" has 4 characters and "COM255" has 6, so at most three digits follow and n cannot
  // overflow.
  if (s.size() < 4 || s.size() > 6) return 0;
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
  if (upper(s[0]) != u'C' || upper(s[1]) != u'O' || upper(s[2]) != u'M') return 0;
  // Refuses "COM0" and also "COM07", so a number has one spelling only.
  if (s[3] == u'0') return 0;
  int n = 0;
  for (size_t i = 3; i < s.size(); ++i) {
    if (s[i] < u'0' || s[i] > u'9') return 0;
    n = n * 10 + (s[i] - u'0');
  }
  return n >= 1 && n <= kMaxComNumber ? n : 0;
}

std::string comAliasPath(int number) {
  if (number < 1 || number > kMaxComNumber) return {};
  std::lock_guard lock(g_mutex);
  return afx::profile::getString(kSection, keyOf(number)).toUtf8();
}

bool setComAlias(int number, const std::string& devicePath) {
  if (number < 1 || number > kMaxComNumber || devicePath.empty() || devicePath[0] != '/') return false;
  std::lock_guard lock(g_mutex);
  // The path is written before the number is listed, so a failure here leaves the list without a
  // number that has no path.
  if (!afx::profile::setString(kSection, keyOf(number), CString(devicePath.c_str()))) return false;
  std::vector<int> numbers = numbersLocked();
  if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
    numbers.push_back(number);
    std::sort(numbers.begin(), numbers.end());
  }
  return storeNumbersLocked(numbers);
}

bool removeComAlias(int number) {
  std::lock_guard lock(g_mutex);
  std::vector<int> numbers = numbersLocked();
  auto it = std::find(numbers.begin(), numbers.end(), number);
  if (it == numbers.end()) return false;
  numbers.erase(it);
  afx::profile::setString(kSection, keyOf(number), CString());
  return storeNumbersLocked(numbers);
}

std::vector<std::pair<int, std::string>> comAliases() {
  std::lock_guard lock(g_mutex);
  std::vector<std::pair<int, std::string>> out;
  for (int n : numbersLocked()) {
    std::string path = afx::profile::getString(kSection, keyOf(n)).toUtf8();
    if (!path.empty()) out.emplace_back(n, std::move(path));
  }
  return out;
}

int comNumberForPath(const std::string& devicePath) {
  // Takes no lock itself, since comAliases() does. With two numbers on one path the lower one
  // wins.
  for (const auto& [n, path] : comAliases())
    if (path == devicePath) return n;
  return 0;
}

std::string resolveComName(const CString& name) {
  // A COM name without an alias ends here with "" and is not tried as a path.
  if (const int n = comNumberOf(name)) return comAliasPath(n);
  std::string path = name.toUtf8();
  if (path.rfind("/dev/", 0) == 0) return path;
  return {};
}

}  // namespace comm
