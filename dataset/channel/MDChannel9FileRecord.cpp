// The acquired channel archive "ACQMECHANNELQV".
#include "dataset/channel/MDChannel9FileRecord.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

namespace {
const char* const kAcqTag = "ACQMECHANNELQV";
const int kAcqVersion = 20200727;
}  // namespace

int CMDChannel9FileRecord::serializeAcqqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kAcqTag) << kAcqVersion;
    return serializeAcq20200727(ar) ? 1 : 0;
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kAcqTag)) {
    AfxMessageBox("The opened file is not channel file or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // The version is read only after the tag matches, and a single number is accepted: both 20200726
  // and 20200728 end here, before any section is read.
  if (version != kAcqVersion) {
    AfxMessageBox("Wrong channel file format!!?");
    return 0;
  }
  return serializeAcq20200727(ar);
}

int CMDChannel9FileRecord::serializeAcq20200727(CArchive& ar) {
  // Loading and storing share this sequence, so its order is the file layout; the first section
  // that returns 0 skips the rest.
  if (!_01serializeAcqChnlInfo(ar) || !_02serializeAcqGeomHwx(ar) || !_03serializeAcqTimeData(ar)) return 0;
  serializeInfoBlockB(ar);
  return 1;
}
