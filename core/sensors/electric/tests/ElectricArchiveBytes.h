// Hand-built archive byte fixtures for the electric sensor tests, and helpers that store or
// load through a CArchive on memory.
#pragma once

#include "testsupport/ArchiveBytes.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/String.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace electric_test {

using Bytes = testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

}  // namespace electric_test
