// The operations of C3DSurfaceMaker, C3DSurfaceMakerqv, answered as the header says.
#include "anatomy/segmentation/3DSurfaceMaker.h"

#include "anatomy/segmentation/3DPtB.h"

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

int C3DSurfaceMakerqv::show3DPtSegmentStd(CFaceAnaDataqv* anatomy, CWnd* parent, int (*refresh)(bool)) { return 0; }
int C3DSurfaceMakerqv::show3DPtSegmentProf(CFaceAnaDataqv* anatomy, CWnd* parent, int (*refresh)(bool)) { return 0; }
