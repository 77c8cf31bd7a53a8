// Builds archive byte fixtures by hand, value by value, and runs serialize operations on
// them, for the record tests of this library.
#pragma once

#include "testsupport/ArchiveBytes.h"

#include "afx/Archive.h"
#include "afx/File.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace handbytes {

using Bytes = testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

// The bytes that obj.*fn writes to a storing archive.
template <class T, class F>
std::vector<BYTE> store(T& obj, F fn, int* result = nullptr) {
  return storeWith([&](CArchive& ar) { return (obj.*fn)(ar); }, result);
}

// Loads obj from bytes; `left` receives the bytes that were not read.
template <class T, class F>
int load(T& obj, F fn, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return loadWith(bytes, [&](CArchive& ar) { return (obj.*fn)(ar); }, left);
}

}  // namespace handbytes
