// Runs a peer's timing script with /usr/bin/python3 (where NumPy, SciPy and MNE live) and reads
// what it prints, for the benchmarks that time their peer in the same run.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// The lines of a peer's output as (first word, rest of the line), without its "skip <reason>"
// lines; false with the reason when the peer could not be run, skipped, or printed nothing.
inline bool peerLines(const std::string& script, std::map<std::string, std::string>& lines,
                      std::string& reason) {
  std::string output;
  if (!runPython(script, output)) {
    reason = "the peer could not be run with /usr/bin/python3";
    return false;
  }
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key, rest;
    words >> key;
    std::getline(words >> std::ws, rest);
    if (key == "skip")
      reason = rest;
    else if (!key.empty())
      lines[key] = rest;
  }
  if (lines.empty() && reason.empty()) reason = "the peer printed no figures";
  return !lines.empty();
}

// The median seconds of one call of work over `batches` batches, each batch of as many calls as
// take at least 5 ms: the figure the benchmarks set beside their peer's.
template <class Work>
double medianSeconds(Work&& work, int batches = 31) {
  int reps = 1;
  for (;;) {
    const auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) work();
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count() > 5e-3) break;
    reps *= 2;
  }
  std::vector<double> times;
  for (int b = 0; b < batches; ++b) {
    const auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) work();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count() / reps);
  }
  std::nth_element(times.begin(), times.begin() + batches / 2, times.end());
  return times[batches / 2];
}

}  // namespace bench
