// The head of the acquisition archives: a tag string and a 32-bit version.
#pragma once

#include <cstdint>

class CArchive;

// Reads the tag and, when it is `tag`, the version: true when both are this record's. A wrong
// tag shows `wrongTag` and reads nothing more; another version shows `wrongVersion`.
bool acqReadTagVersion(CArchive& ar, const char* tag, int32_t version, const char* wrongTag, const char* wrongVersion);

// Reads the tag only: true when it is `tag`, otherwise false after `wrongTag`.
bool acqReadTag(CArchive& ar, const char* tag, const char* wrongTag);
