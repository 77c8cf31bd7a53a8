// The pick, material and vertex-normal records.
#include "outside/common_analysis_data/AnalysisRecords.h"

#include "afx/Archive.h"
#include "afx/String.h"

namespace {

// Writes or checks the tag and version of a record; true when loading may go on.
bool head(CArchive& ar, const char* tag, INT32 version) {
  if (ar.IsStoring()) {
    ar << CString(tag) << version;
    return true;
  }
  CString readTag;
  ar >> readTag;
  if (readTag != CString(tag)) return false;
  INT32 readVersion = 0;
  ar >> readVersion;
  return readVersion == version;
}

}  // namespace

int C3DPickqv::serialize(CArchive& ar) {
  if (!head(ar, "3DPICKQV", kVersion)) return 0;
  // Read into a copy so that a record cut short leaves the pick as it was.
  C3DPickqv v = *this;
  exchange(ar, {&v.sliceX, &v.sliceY, &v.sliceZ, &v.sizeX, &v.sizeY, &v.sizeZ});
  exchange(ar, {&v.spaceX, &v.spaceY, &v.spaceZ});
  if (ar.IsLoading()) *this = v;
  return 1;
}

int CAMaterial9File::serialize(CArchive& ar) {
  if (!head(ar, "AMATERIAL", kVersion)) return 0;
  exchange(ar, transparency);
  return 1;
}

int CRawVtxNmls::serialize(CArchive& ar) { return head(ar, "RAWVTXNMLS", kVersion) ? 1 : 0; }
