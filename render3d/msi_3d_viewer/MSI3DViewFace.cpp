// The MSI 3D viewer facade and its record.
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

int CMSI3DViewFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MSI3DVIEWFACE") << static_cast<INT32>(kVersion) << static_cast<INT32>(0);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("MSI3DVIEWFACE")) {
    AfxMessageBox("MSI3DView File format error");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version != kVersion) return 0;
  INT32 present = 0;
  ar >> present;
  return present ? 0 : 1;
}

CDialog* CMSI3DViewFaceqv::showDlgMSI3DView(CArrayMEDataSetqv*, CFaceAnaDataqv*, CAnaDatProcessqv*,
                                            CMultiModalUtilityqv*) {
  return nullptr;
}

int CMSI3DViewFaceqv::setFaceAnaDataqv(CFaceAnaDataqv*) { return 0; }

int CMSI3DViewFaceqv::setSegmentTools(C3DSurfaceMakerqv*) { return 0; }
