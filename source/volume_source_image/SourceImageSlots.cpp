// The head of the source image facades' archive.
#include "source/volume_source_image/SourceImageSlots.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

int serializeSourceFaceHead(CArchive& ar, const char* tagMessage, const char* versionMessage) {
  if (ar.IsStoring()) return 0;
  CString tag;
  ar >> tag;
  if (tag != "MESRCDATAFACE" && tag != "CTFSAMDATA") {
    AfxMessageBox(tagMessage);
    return 0;
  }
  int version = 0;
  ar >> version;
  // No version has a body reader yet, so every version is refused.
  if (versionMessage) AfxMessageBox(versionMessage);
  return 0;
}
