// Reading the tag and version that open a stimulus record.
#pragma once

class CArchive;

// Reads a record's tag and, when it is `tag`, its version. False, after "<who>:: wrong file
// format!", unless both match.
bool readStimArchiveTag(CArchive& ar, const char* tag, int version, const char* who);
// The same, and also false (without the message) when the archive ends before them.
bool readStimArchiveTagWhole(CArchive& ar, const char* tag, int version, const char* who);
// Reads a record's tag and, when it is `tag`, its version into `version`; false, after
// "<who>:: wrong file format!", for another tag.
bool readStimArchiveTagVersion(CArchive& ar, const char* tag, const char* who, int& version);
// Reads a record's tag and, when it is `tag`, its version into `version` (0 after another tag);
// false, with `version` 0, when the archive ends before them.
bool readStimArchiveTagOrZero(CArchive& ar, const char* tag, int& version);
