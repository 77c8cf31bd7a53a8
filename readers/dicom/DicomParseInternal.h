// Bounded number readers that the DICOM header parser and the CSA reader share: they read only
// inside the span they are given, never past it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dicom_parse {

// The decimal real at the start of the span (leading blanks and a '+' skipped), as strtod
// would read it; 0 when there is none.
double leadingReal(const unsigned char* bytes, size_t length);
// The decimal integer at the start of the span (leading blanks skipped), as strtol would read
// it, clamped to int32; 0 when there is none.
int32_t leadingInt(const unsigned char* bytes, size_t length);

}  // namespace dicom_parse
