// Runs a peer's timing script with /usr/bin/python3 (where NumPy, SciPy and MNE live) and reads
// what it prints, for the benchmarks that time their peer in the same run.
#pragma once

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace bench {

// The script's standard output; false when it could not be started or did not exit with 0.
inline bool runPython(const std::string& script, std::string& output) {
  std::string escaped;
  for (char ch : script) {
    if (ch == '"' || ch == '\\' || ch == '$' || ch == '`') escaped += '\\';
    escaped += ch;
  }
  FILE* pipe = popen(("/usr/bin/python3 -c \"" + escaped + "\" 2>/dev/null").c_str(), "r");
  if (!pipe) return false;
  output.clear();
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  return pclose(pipe) == 0;
}

// The "<key> <seconds>" lines of a script's output.
template <class Key = std::string>
std::map<Key, double> namedSeconds(const std::string& output) {
  std::map<Key, double> out;
  std::istringstream in(output);
  Key key;
  double s = 0;
  while (in >> key >> s) out[key] = s;
  return out;
}

}  // namespace bench
