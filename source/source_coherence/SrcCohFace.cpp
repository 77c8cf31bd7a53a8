// Source coherence facade: the tag and version check of its archive.
#include "source/source_coherence/SrcCohFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

int CSrcCohFace9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) return 0;
  CString tag;
  ar >> tag;
  if (tag != "SRCCOHFACE") {
    AfxMessageBox("Unknown source coherence face file!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // Neither 20120222 nor 20160429 has a body reader yet, so every version is refused: the
  // result 0 stops the enclosing reader at this section instead of reading on from the wrong
  // place.
  AfxMessageBox("Source coherence face format error!");
  return 0;
}

int CSrcCohFaceqv::showDlgSrcCoherenceManager(CWnd*, CSrcCohFace9File* (*)(int)) { return 0; }
