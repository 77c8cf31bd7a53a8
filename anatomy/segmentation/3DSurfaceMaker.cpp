// The operations of C3DSurfaceMaker, C3DSurfaceMakerqv, answered as the header says.
#include "anatomy/segmentation/3DSurfaceMaker.h"

#include "anatomy/segmentation/3DPtB.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"

#include <memory>
#include <new>

C3DSurfaceMaker::~C3DSurfaceMaker() { delete m_p3DPtB; }

C3DPtBqv* C3DSurfaceMaker::initSurfaceMake() {
  if (m_p3DPtB == nullptr) m_p3DPtB = new (std::nothrow) C3DPtBqv;
  return m_p3DPtB;
}

int C3DSurfaceMaker::clean3DPts() {
  delete m_p3DPtB;
  m_p3DPtB = nullptr;
  return 1;
}

int C3DSurfaceMaker8File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("FACESEGAMENTDATA") << static_cast<INT32>(kVersion);
    serialize20101004(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag.CompareNoCase(CString("FACESEGAMENTDATA")) == 0) {
    INT32 version = 0;
    ar >> version;
    if (version == kVersion) return serialize20101004(ar);
  }
  AfxMessageBox("Face Segmentation:Wrong file format or version ");
  return 0;
}

int C3DSurfaceMaker8File::serialize20101004(CArchive& ar) {
  if (ar.IsStoring()) {
    if (m_p3DPtB == nullptr) {
      ar << static_cast<INT32>(0);
      return 1;
    }
    ar << static_cast<INT32>(1);
    return m_p3DPtB->serialize3DPtB6Filex(ar);
  }
  INT32 flag = 0;
  ar >> flag;
  if (flag == 0) {
    clean3DPts();
    return 1;
  }
  std::unique_ptr<C3DPtBqv> points(new (std::nothrow) C3DPtBqv);
  if (!points) return 0;
  if (!points->serialize3DPtB6Filex(ar)) return 0;
  delete m_p3DPtB;
  m_p3DPtB = points.release();
  return 1;
}

int C3DSurfaceMakerqv::show3DPtSegmentStd(CFaceAnaDataqv* anatomy, CWnd* parent, int (*refresh)(bool)) { return 0; }
int C3DSurfaceMakerqv::show3DPtSegmentProf(CFaceAnaDataqv* anatomy, CWnd* parent, int (*refresh)(bool)) { return 0; }
