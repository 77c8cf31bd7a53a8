// The dialogs of the MEG dipole fit: the time scan and the frequency scan (sample range, sphere,
// channel set, "Fit"), and the lead field of a chosen position.
#pragma once

#include "afxui/afxui.h"
#include "outside/meg_dipole_fit/MegFimaFaceqv.h"

class CDipoleFaceqv;
class CMEGDataqv;
class CMEGFwdInvDataqv;

// The time scan: fits one dipole per sample of the range on the getter's dataset and adds each
// fit to the seed set.
class CDlgMegFitTime : public CDialog {
 public:
  enum { IDD = 3101 };
  enum {
    IDC_FIRST = 3110, IDC_LAST = 3111, IDC_CX = 3112, IDC_CY = 3113, IDC_CZ = 3114, IDC_RADIUS = 3115,
    IDC_CHANNELS = 3116, IDC_FIT = 3118, IDC_RESULT = 3119, IDC_BAND_LOW = 3120, IDC_BAND_HIGH = 3121,
  };
  CDlgMegFitTime(CMEGFwdInvDataqv* package, CDipoleFaceqv* seed, CWnd* parent = nullptr);
  ~CDlgMegFitTime() override = default;

  // Copies the package's settings into the members (and the controls when open).
  void loadFromPackage();
  // Fits the members' settings on the getter's dataset and adds the dipoles to the seed set;
  // the number added, 0 with the reason in m_result. The settings go back to the package.
  virtual int runFit();

  MegFitDataGetter getter = nullptr;
  int m_first = 0, m_last = 0;                                  // samples, both included
  double m_cx = 0.0, m_cy = 0.0, m_cz = 0.0, m_radius = 90.0;   // sphere, mm
  CString m_channels;  // comma-separated channel name prefixes; blank for every MEG channel
  CString m_result;

 protected:
  CDlgMegFitTime(UINT templateId, CMEGFwdInvDataqv* package, CDipoleFaceqv* seed, CWnd* parent);
  // The fit on samples band-passed to [low, high] Hz (no band pass when low >= high).
  int fitWithBand(double low, double high);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnFit();
  DECLARE_MESSAGE_MAP()

  CMEGFwdInvDataqv* package;  // not owned
  CDipoleFaceqv* seed;        // not owned
};

// The frequency scan: the same fit on the band-passed recording (the bins outside the band of
// each channel's whole trial cleared, then the samples of the range).
class CDlgMegFitFrequency : public CDlgMegFitTime {
 public:
  enum { IDD = 3102 };
  CDlgMegFitFrequency(CMEGFwdInvDataqv* package, CDipoleFaceqv* seed, CWnd* parent = nullptr);

  int runFit() override;

  double m_bandLow = 1.0, m_bandHigh = 40.0;  // Hz

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// The lead field of one position: per channel its three components in fT/nAm.
class CDlgMegFitLeadfield : public CDialog {
 public:
  enum { IDD = 3103 };
  enum { IDC_PX = 3130, IDC_PY = 3131, IDC_PZ = 3132, IDC_COMPUTE = 3133, IDC_TABLE = 3134 };
  explicit CDlgMegFitLeadfield(CMEGFwdInvDataqv* package, CWnd* parent = nullptr);

  // Computes the lead field at the position with the package's sphere and fills m_table; 0
  // with the reason in it.
  int computeLeadfield();

  CMEGDataqv* dataset = nullptr;  // not owned
  double m_px = 0.0, m_py = 60.0, m_pz = 0.0;  // mm
  CString m_table;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnCompute();
  DECLARE_MESSAGE_MAP()

  CMEGFwdInvDataqv* package;  // not owned
};
