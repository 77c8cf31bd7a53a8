// The facade of the OpenGL 3D contour maps: an embedded map for programs that draw it into
// their own context (C3DRendDlgFace), and the time-domain, frequency, spectral and modeling
// windows (C3DRendDlgFaceqv), created at their first show and hidden, not destroyed, on close.
#pragma once

#include <memory>

class CDlg3DContourMapFrq;
class CDlg3DContourmapSpctm;
class CDlgContMap3DTimedomain;
class CDlgContmap3DModeling;
class CMEGDataqv;
class CShow3DCntMapqv;
class CWnd;

class C3DRendDlgFace {
 public:
  C3DRendDlgFace();
  C3DRendDlgFace(const C3DRendDlgFace&) = delete;
  C3DRendDlgFace& operator=(const C3DRendDlgFace&) = delete;
  virtual ~C3DRendDlgFace();

  // The embedded map, made on request; null (with "Initializing m_pShow3DCntMapqvZQW error!")
  // when it cannot be made.
  CShow3DCntMapqv* getShow3DCntMapqv(bool create);
  // Binds the embedded map in the time domain and switches its autofits and colours off. 1; 0
  // without a map.
  int setZqwMEGData(CMEGDataqv* data);
  // The time-domain map into the caller's current context; 0 without a map.
  int showZQWSensor();

 private:
  std::unique_ptr<CShow3DCntMapqv> m_map;
};

class C3DRendDlgFaceqv : public C3DRendDlgFace {
 public:
  C3DRendDlgFaceqv();
  ~C3DRendDlgFaceqv() override;

  // Opens (or switches) the window on the dataset. The parents are not used: the windows are
  // top-level. 1.
  int show3DContMapTimeDomain(CMEGDataqv* data, int (*callback)(int, int), CWnd* parent);
  int show3DContMapFrqc(CMEGDataqv* data, CWnd* parent);
  int show3DContMapSpctm(CMEGDataqv* data, CWnd* parent);
  int show3DContMapModeling();

  // Re-check and repaint a shown window; 0 while it is missing or hidden.
  int updateContourMap();
  // As updateContourMap, but only with "Mark Selection" set; 1 whenever the window is shown.
  int updateContourMapSelectChannel();
  int updateContourMapFrqc();
  int updateContourMapSpctm(CWnd* parent);

  CDlgContMap3DTimedomain* timeDomainDialog() const { return m_timeDomain.get(); }
  CDlg3DContourMapFrq* frequencyDialog() const { return m_frequency.get(); }
  CDlg3DContourmapSpctm* spectralDialog() const { return m_spectral.get(); }
  CDlgContmap3DModeling* modelingDialog() const { return m_modeling.get(); }

 private:
  std::unique_ptr<CDlgContMap3DTimedomain> m_timeDomain;
  std::unique_ptr<CDlg3DContourMapFrq> m_frequency;
  std::unique_ptr<CDlg3DContourmapSpctm> m_spectral;
  std::unique_ptr<CDlgContmap3DModeling> m_modeling;
};
