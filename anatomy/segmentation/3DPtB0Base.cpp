// The point set's base: its renderer and its volume list, and the grey window rule.
#include "anatomy/segmentation/3DPtB0Base.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "afx/Archive.h"

#include <algorithm>
#include <new>

void segword::greyWindow(int seed, int tolerance, int& low, int& high) {
  const long long s = seed, t = tolerance;
  low = static_cast<int>(std::clamp<long long>(s - t, 0, kWindowTop));
  high = static_cast<int>(std::clamp<long long>(s + t, 0, kWindowTop));
  if (low >= high) {
    if (high == 0) high = 1;
    low = high - 1;
  }
}

int C3DDilationqv::serialize(CArchive& ar) {
  C3DDilationqv v = *this;
  exchange(ar, {&v.m_nSeedX, &v.m_nSeedY, &v.m_nSeedZ, &v.m_nGreyMax, &v.m_nGreyMin});
  if (ar.IsLoading()) *this = v;
  return 1;
}

C3DPtB::C3DPtB() : m_pAnaDataRnd(new (std::nothrow) CAtmDta2DRndqv) {}

C3DPtB::~C3DPtB() {
  delete m_pAnaDataRnd;
  m_pAnaDataRnd = nullptr;
}

CAtmDta2DRndqv* C3DPtB::getAnaDataRnd(bool create) {
  if (create && m_pAnaDataRnd == nullptr) m_pAnaDataRnd = new (std::nothrow) CAtmDta2DRndqv;
  return m_pAnaDataRnd;
}

int C3DPtB::setFaceAna(CFaceAnaDataqv* faceAna) {
  m_pFaceAna = faceAna;
  if (faceAna != nullptr) m_pAnaData = faceAna->getAnaData(-1);
  if (m_pAnaDataRnd != nullptr) m_pAnaDataRnd->anaData = m_pAnaData;
  return 1;
}

int C3DPtB::initSegmentExtract(CString name, int tissueCode) {
  if (m_pFaceAna == nullptr) return 0;
  if (!m_pFaceAna->initSegmentItem(name, static_cast<unsigned>(tissueCode))) return 0;
  CAtmDta2DRndqv* renderer = getAnaDataRnd(true);
  if (renderer == nullptr) return 0;
  renderer->anaData = m_pAnaData;
  renderer->update3PlaneDisplay(true, true);
  return 1;
}
