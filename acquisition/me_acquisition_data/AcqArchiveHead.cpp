// The head of the acquisition archives.
#include "acquisition/me_acquisition_data/AcqArchiveHead.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"

// Checks the head of an archive in stored order, tag before version. The first mismatch shows the
// caller's message and gives false, with the archive left just after the value that was read.
bool acqReadTag(CArchive& ar, const char* tag, const char* wrongTag) {
  CString read;
  ar >> read;
  if (read == CString(tag)) return true;
  AfxMessageBox(CString(wrongTag), MB_OK);
  return false;
}

bool acqReadTagVersion(CArchive& ar, const char* tag, int32_t version, const char* wrongTag, const char* wrongVersion) {
  if (!acqReadTag(ar, tag, wrongTag)) return false;
  int32_t read = 0;
  ar >> read;
  if (read == version) return true;
  AfxMessageBox(CString(wrongVersion), MB_OK);
  return false;
}
