// The source image slice viewer facade and its settings record.
#include "outside/msi_2d_viewer/FaceMsi2DViewer.h"

#include "afx/Archive.h"

int CFaceMsi2DViewer::setSegmentTools(C3DSurfaceMakerqv*) { return 0; }

int CFaceMsi2DViewer::setMultiModalUtilityqv(CMultiModalUtilityqv*) { return 0; }

CDialog* CFaceMsi2DViewer::showDlgMsi2dViewAxial(CArrayMEDataSetqv*, CFaceAnaDataqv*, CAnaDatProcessqv*,
                                                 CMultiModalUtilityqv*) {
  return nullptr;
}

CDialog* CFaceMsi2DViewer::showDlgMsi2dViewCoronal(CArrayMEDataSetqv*, CFaceAnaDataqv*, CAnaDatProcessqv*,
                                                   CMultiModalUtilityqv*) {
  return nullptr;
}

CDialog* CFaceMsi2DViewer::showDlgMsi2dViewSagittal(CArrayMEDataSetqv*, CFaceAnaDataqv*, CAnaDatProcessqv*,
                                                    CMultiModalUtilityqv*) {
  return nullptr;
}

int CFaceMsi2DViewer09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("FACEMSI2DVIEWER") << static_cast<INT32>(kVersion) << static_cast<INT32>(kViewers);
    for (int i = 0; i < kViewers; ++i) ar << static_cast<INT32>(0);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("FACEMSI2DVIEWER")) return 0;
  INT32 version = 0, viewers = 0;
  ar >> version;
  if (version != kVersion) return 0;
  ar >> viewers;
  if (viewers != kViewers) return 0;
  for (int i = 0; i < kViewers; ++i) {
    INT32 present = 0;
    ar >> present;
    if (present) return 0;
  }
  return 1;
}
