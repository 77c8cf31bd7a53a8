// Reading the tag and version that open an anatomy record.
#pragma once

#include "afx/Types.h"

class CArchive;

namespace anatomy {

// Reads a record's tag and, when it is `tag`, its version into `version`. False, after the
// message `badTag`, for another tag.
bool readRecordTag(CArchive& ar, const char* tag, const char* badTag, INT32& version);
// As readRecordTag, and false after the message `badVersion` when the version is not `expected`.
bool readRecordTagVersion(CArchive& ar, const char* tag, const char* badTag, INT32 expected, const char* badVersion);

}  // namespace anatomy
