// Archive bytes written out by hand for the spectrum record tests, and archive helpers.
#pragma once

#include "testsupport/ArchiveBytes.h"

#include "afx/Archive.h"
#include "afx/File.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

namespace spectrumtest {

using Bytes = testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;




}  // namespace spectrumtest
