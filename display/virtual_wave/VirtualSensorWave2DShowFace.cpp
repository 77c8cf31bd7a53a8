// The virtual sensor wave display facade and its archive.
#include "display/virtual_wave/VirtualSensorWave2DShowFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"

#include <new>

CVirtualSensorWave2DShowFace::~CVirtualSensorWave2DShowFace() { delete drawer; }

int CVirtualSensorWave2DShowFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("VIRTUALSENSORWAVE2DSHOWFACE") << static_cast<INT32>(kVersion);
    ar << static_cast<INT32>(drawer ? 1 : 0);
    if (drawer && !drawer->serializeqv(ar)) {
      AfxMessageBox("Virtual sensor wave show-face is corrupted or wrong!!!?");
      return 0;
    }
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("VIRTUALSENSORWAVE2DSHOWFACE")) {
    AfxMessageBox("Virtual sensor wave show-face is corrupted or wrong!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  int result = 0;
  if (version == kVersion) {
    delete drawer;
    drawer = nullptr;
    INT32 flag = 0;
    ar >> flag;
    if (!flag) return 1;
    drawer = new (std::nothrow) CDrawVirtSnsWaveqv;
    result = drawer ? drawer->serializeqv(ar) : 0;
  }
  if (!result) AfxMessageBox("Virtual sensor wave show-face is corrupted or wrong!!!?");
  return result;
}

int CVirtualSensorWave2DShowFaceqv::showDlgVirtSnsWave(int, CArrayMEDataSetqv*, CDocument* (*)(),
                                                       int (*)(CPtrArray*, CDocument*)) {
  return 0;
}

int CVirtualSensorWave2DShowFaceqv::setVirtualSensorAnalysis(CFaceVirtualSensorAnalysisqv*, int) { return 0; }
