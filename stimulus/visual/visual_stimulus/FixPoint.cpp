// The fixation mark: drawing in its three placements and its archive.
#include "stimulus/visual/visual_stimulus/FixPoint.h"

#include "stimulus/visual/visual_stimulus/DlgFixPointSetup.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/WndClass.h"

IMPLEMENT_DYNAMIC(CFixPoint, CObject)
IMPLEMENT_DYNAMIC(CFixPointqv, CFixPoint)

int CFixPoint::setupFixPoint() {
  CDlgFixPointSetup dlg;
  dlg.m_fixPoint = *this;
  if (dlg.DoModal() != IDOK) return 0;
  *this = dlg.m_fixPoint;
  return 1;
}

int CFixPoint::drawFixPoint(CDC* dc, int width, int height) {
  switch (m_nPlacement) {
    case kUserDefined: drawFixPointUserDefined(dc); break;
    case kScreenCenter: drawFixPointScreenCenter(dc); break;
    case kImageCenter: drawFixPointImageCenter(dc, width, height); break;
    default: break;
  }
  return 0;
}

void CFixPoint::drawEllipse(CDC* dc, int left, int top) const {
  CBrush brush(m_crColor);
  CBrush* old = dc->SelectObject(&brush);
  dc->Ellipse(left, top, left + m_nWidth, top + m_nHeight);
  dc->SelectObject(old);
}

int CFixPoint::drawFixPointUserDefined(CDC* dc) {
  if (!dc) return 1;
  if (m_nShape == 1) drawEllipse(dc, m_nX, m_nY);
  else dc->FillSolidRect(m_nX, m_nY, m_nWidth, m_nHeight, m_crColor);
  return 1;
}

int CFixPoint::drawFixPointScreenCenter(CDC* dc) {
  if (!dc) return 1;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - m_nWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - m_nHeight) / 2;
  drawEllipse(dc, left, top);
  return 1;
}

int CFixPoint::drawFixPointImageCenter(CDC* dc, int width, int height) {
  if (!dc) return 1;
  const int left = (width - m_nWidth) / 2;
  const int top = (height - m_nHeight) / 2;
  if (m_nShape != 0) drawEllipse(dc, left, top);
  else dc->FillSolidRect(left, top, m_nWidth, m_nHeight, m_crColor);
  return 1;
}

// ---- archive ----

namespace {
const char* const kWrongFormat = "CFixPointqv:: wrong file format!";
}

int CFixPointqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20070216;
    return serialize20070216(ar);
  }
  try {
    CString tag;
    ar >> tag;
    int version = 0;
    if (tag == CString(kTag)) ar >> version;
    if (tag != CString(kTag) || (version != kVersion20040322 && version != kVersion20070216)) {
      AfxMessageBox(CString(kWrongFormat));
      return 0;
    }
    return version == kVersion20070216 ? serialize20070216(ar) : serialize2004_3_22(ar);
  } catch (const CArchiveException&) {
    return 0;
  }
}

int CFixPointqv::serialize2004_3_22(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_bEnabled << static_cast<int>(m_crColor) << m_nHeight << m_nWidth << m_nX << m_nY << m_nShape;
    return 1;
  }
  int v[7];
  try {
    for (int& x : v) ar >> x;
  } catch (const CArchiveException&) {
    return 0;
  }
  m_bEnabled = v[0];
  m_crColor = static_cast<COLORREF>(v[1]);
  m_nHeight = v[2];
  m_nWidth = v[3];
  m_nX = v[4];
  m_nY = v[5];
  m_nShape = v[6];
  return 1;
}

int CFixPointqv::serialize20070216(CArchive& ar) {
  if (ar.IsStoring()) {
    serialize2004_3_22(ar);
    ar << m_nPlacement;
    return 1;
  }
  CFixPointqv loaded(*this);
  try {
    if (!loaded.serialize2004_3_22(ar)) return 0;
    ar >> loaded.m_nPlacement;
  } catch (const CArchiveException&) {
    return 0;
  }
  *this = loaded;
  return 1;
}
