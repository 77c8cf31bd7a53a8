// Cross-channel spectral data facade: the tag and version check of its archive.
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

int CMEGSpctmCCDataFace09File::serializeSpctmFace(CArchive& ar) {
  if (ar.IsStoring()) return 0;
  CString tag;
  ar >> tag;
  if (tag != "SPCTM_CXC_FACEQV" && tag != "SPCTMFACEQV") {
    AfxMessageBox("The opened file is not trial data or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // Not even version 20110729 has a body reader yet, so every version is refused: the result
  // 0 stops the enclosing reader at this section instead of reading on from the wrong place.
  AfxMessageBox("Wrong spectral data face format!!?");
  return 0;
}
