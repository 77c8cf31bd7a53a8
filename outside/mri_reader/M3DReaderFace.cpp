// The operations of CM3DReaderFaceqv, answered as the header says.
#include "outside/mri_reader/M3DReaderFace.h"

int CM3DReaderFaceqv::import3DDataX(CString path, CAnaDataqv* volume, CAnaDatProcessqv* processing, int imageFlag,
                                    int flag) {
  return 0;
}
int CM3DReaderFaceqv::import3DDataStd(CAnaDataqv* volume, CAnaDatProcessqv* processing, int flag) { return 0; }
int CM3DReaderFaceqv::import3DDataPro(CAnaDataqv* volume, CAnaDatProcessqv* processing, int flag) { return 0; }
int CM3DReaderFaceqv::showDicomFileInspector1() { return 0; }
int CM3DReaderFaceqv::showDicomFileInspector2() { return 0; }
