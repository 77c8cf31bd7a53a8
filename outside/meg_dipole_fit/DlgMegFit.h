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
    IDC_ALL_CHANNELS = 3116, IDC_SELECTED_CHANNELS = 3117, IDC_FIT = 3118, IDC_RESULT = 3119,
    IDC_BAND_LOW = 3120, IDC_BAND_HIGH = 3121,
  };
  CDlgMegFitTime(CMEGFwdInvDataqv* package, CDipoleFaceqv* seed, CWnd* parent = nullptr);
  ~CDlgMegFitTime() override = default;

  MegFitDataGetter getter = nullptr;
  // Reads the controls, fits on the getter's dataset and adds the dipoles; the number added,
  // 0 with the reason in the result text.
  virtual int runFit();

  int m_first = 0, m_last = 0;
  double m_cx = 0.0, m_cy = 0.0, m_cz = 40.0, m_radius = 90.0;
  int m_channelSet = 0;  // 0 every MEG channel, 1 the selected ones
  CString m_result;

 protected:
  CDlgMegFitTime(const afxui::DialogTemplate& dialogTemplate, CMEGFwdInvDataqv* package, CDipoleFaceqv* seed,
                 CWnd* parent);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnFit();
  DECLARE_MESSAGE_MAP()

  CMEGFwdInvDataqv* package;  // not owned
  CDipoleFaceqv* seed;        // not owned
};

// The frequency scan: the same fit on the band-passed recording (FFT band pass of the
// channels' whole trial, then the samples of the range).
class CDlgMegFitFrequency : public CDlgMegFitTime {
 public:
  enum { IDD = 3102 };
  CDlgMegFitFrequency(CMEGFwdInvDataqv* package, CDipoleFaceqv* seed, CWnd* parent = nullptr);

  int runFit() override;

  double m_bandLow = 1.0, m_bandHigh = 40.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// The lead field of one position: the two tangential columns per channel, in fT/nAm.
class CDlgMegFitLeadfield : public CDialog {
 public:
  enum { IDD = 3103 };
  enum { IDC_PX = 3130, IDC_PY = 3131, IDC_PZ = 3132, IDC_COMPUTE = 3133, IDC_TABLE = 3134 };
  CDlgMegFitLeadfield(CMEGFwdInvDataqv* package, CWnd* parent = nullptr);

  CMEGDataqv* dataset = nullptr;  // not owned
  // Computes the lead field at the position and fills the table; 0 with the reason in it.
  int computeLeadfield();

  double m_px = 30.0, m_py = 20.0, m_pz = 80.0;
  CString m_table;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnCompute();
  DECLARE_MESSAGE_MAP()

  CMEGFwdInvDataqv* package;  // not owned
};
