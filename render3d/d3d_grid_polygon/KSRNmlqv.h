// CKSRNmlqv, the complete normals object of the polygonisers: gradient normals, triangle normals
// and winding, and normal smoothing, with the construction defaults of the whole chain.
#pragma once

#include "render3d/d3d_grid_polygon/KSRNml04SmoothNorm.h"

class CWnd;
class CDlgTriNmlSet;
class CDlgNmlGradientThreshold;

class CKSRNmlqv : public CKSRNml04SmoothNorm {
 public:
  CKSRNmlqv() = default;
  // A copy has its own settings and no dialogs.
  CKSRNmlqv(const CKSRNmlqv& other) : CKSRNml04SmoothNorm(other) {}
  CKSRNmlqv& operator=(const CKSRNmlqv& other) {
    CKSRNml04SmoothNorm::operator=(other);
    return *this;
  }
  ~CKSRNmlqv();

  // Open the modeless normal settings ("Normal Settings for Polygon Grid") and smoothing
  // threshold ("Smooth Settings") dialogs on this object, made on the first call and repainting
  // `parent` after a change. 1.
  int showDlgTriNmlSet(CWnd* parent);
  int setVolumeNmlGradientThreshold(CWnd* parent);

  // The two modeless settings dialogs, made on first request and owned; null until then.
  CDlgTriNmlSet* m_pDlgTriNmlSet = nullptr;
  CDlgNmlGradientThreshold* m_pDlgNmlGradientThreshold = nullptr;
};
