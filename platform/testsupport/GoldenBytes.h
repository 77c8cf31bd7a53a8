// Kept archives in the tests' data folders: their bytes written as hex text in C++ include
// files, read back into bytes, and written anew into a folder on request.
#pragma once

#include "afx/Types.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The bytes of a kept archive, written as two lower-case hex digits a byte.
template <size_t N>
std::vector<BYTE> keptBytes(const char (&hex)[N]) {
  auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  std::vector<BYTE> out;
  for (size_t i = 0; i + 1 < N; i += 2) out.push_back(static_cast<BYTE>(digit(hex[i]) * 16 + digit(hex[i + 1])));
  return out;
}

// With SORAVEX_WRITE_GOLDENS=<folder> set, writes the arrays as the include file `name` in that
// folder, for a deliberate change of a layout; `what` and `writer` go into its heading.
inline void writeKeptBytes(const std::string& name, const std::vector<std::pair<std::string, std::vector<BYTE>>>& arrays,
                           const char* what, const char* writer) {
  const char* folder = std::getenv("SORAVEX_WRITE_GOLDENS");
  if (!folder || !*folder) return;
  std::ofstream out(std::string(folder) + "/" + name);
  out << "// " << what << "\n// Written by " << writer << " (SORAVEX_WRITE_GOLDENS); not edited by hand.\n";
  for (const auto& [id, bytes] : arrays) {
    out << "const char " << id << "[] =";
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i % 48 == 0) out << (i ? "\"\n    \"" : "\n    \"");
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
      out << hex;
    }
    out << (bytes.empty() ? " \"\";\n" : "\";\n");
  }
}

}  // namespace testsupport
