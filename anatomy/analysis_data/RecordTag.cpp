// Reading the tag and version that open an anatomy record.
#include "anatomy/analysis_data/RecordTag.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

namespace anatomy {

// Reads the tag before the version, so a foreign tag ends the read early; readRecordTagVersion
// builds on this and adds the version comparison.
bool readRecordTag(CArchive& ar, const char* tag, const char* badTag, INT32& version) {
  CString read;
  ar >> read;
  if (read != CString(tag)) {
    AfxMessageBox(badTag);
    return false;
  }
  // Reached only when the tag matched; after a foreign tag the caller's version is untouched.
  version = 0;
  ar >> version;
  return true;
}

bool readRecordTagVersion(CArchive& ar, const char* tag, const char* badTag, INT32 expected, const char* badVersion) {
  INT32 version = 0;
  if (!readRecordTag(ar, tag, badTag, version)) return false;
  if (version != expected) {
    AfxMessageBox(badVersion);
    return false;
  }
  return true;
}

}  // namespace anatomy
