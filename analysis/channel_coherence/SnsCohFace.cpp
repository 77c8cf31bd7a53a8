// Waveform channel coherence facade: kind selection and the tag and version check of its archive.
#include "analysis/channel_coherence/SnsCohFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

CSnsCohFace::~CSnsCohFace() {
  for (CSnsCohDataqv*& data : cohData) {
    delete data;
    data = nullptr;
  }
}

CSnsCohDataqv* CSnsCohFace::getCoherenceData(int kind) {
  if (kind == -1) {
    if (currentKind == -1) {
      AfxMessageBox("This is no data!");
      return nullptr;
    }
    kind = currentKind;
  } else if (kind >= 0 && kind <= 2) {
    currentKind = kind;
  }
  if (kind < 0 || kind > 2) return nullptr;
  return cohData[kind];
}

int CSnsCohFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) return 0;
  CString tag;
  ar >> tag;
  if (tag != "SNSCOHFACE") {
    AfxMessageBox("Unknown Coherence file!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // Neither 20080721 nor 20121016 has a body reader yet, so every version is refused: the
  // result 0 stops the enclosing reader at this section instead of reading on from the wrong
  // place.
  AfxMessageBox("Coherence data format error!");
  return 0;
}

int CSnsCohFaceqv::showDlgSnsCohManager(CWnd*) { return 0; }
