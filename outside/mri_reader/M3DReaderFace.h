// CM3DReaderFaceqv: the reader of medical image files into a new anatomical volume, and the DICOM
// file inspectors. It is not built yet: every import answers 0 and fills nothing.
#pragma once

#include "afx/String.h"

class CAnaDatProcessqv;
class CAnaDataqv;

class CM3DReaderFaceqv {
 public:
  CM3DReaderFaceqv() = default;
  CM3DReaderFaceqv(const CM3DReaderFaceqv&) = delete;
  CM3DReaderFaceqv& operator=(const CM3DReaderFaceqv&) = delete;
  virtual ~CM3DReaderFaceqv() = default;

  int import3DDataX(CString path, CAnaDataqv* volume, CAnaDatProcessqv* processing, int imageFlag, int flag);
  int import3DDataStd(CAnaDataqv* volume, CAnaDatProcessqv* processing, int flag);
  int import3DDataPro(CAnaDataqv* volume, CAnaDatProcessqv* processing, int flag);
  int showDicomFileInspector1();
  int showDicomFileInspector2();
};
