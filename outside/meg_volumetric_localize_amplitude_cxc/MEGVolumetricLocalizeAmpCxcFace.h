// CMEGVolumetricLocalizeAmpCxcFaceqv: the front end of the MEG wave-amplitude cross-channel
// source scan. The facade holds only the scan dialog (made on the first show), which owns the
// amplitude CxC pipeline and its scan engine.
#pragma once

#include "afx/Types.h"

#include <memory>

class CArrayMEDataSetqv;
class CDlgVolumLocalizeWaveAmpCxc;
class CMEGDataProcFaceqv;
class CWnd;

class CMEGVolumetricLocalizeAmpCxcFace {
 public:
  CMEGVolumetricLocalizeAmpCxcFace();
  CMEGVolumetricLocalizeAmpCxcFace(const CMEGVolumetricLocalizeAmpCxcFace&) = delete;
  CMEGVolumetricLocalizeAmpCxcFace& operator=(const CMEGVolumetricLocalizeAmpCxcFace&) = delete;
  // Stops a running scan and waits for it, then destroys the dialog.
  virtual ~CMEGVolumetricLocalizeAmpCxcFace();

  CDlgVolumLocalizeWaveAmpCxc* getDialog() const { return m_pDialog.get(); }
  // Stops a running scan and waits for its end.
  void cancelScans();

 protected:
  std::unique_ptr<CDlgVolumLocalizeWaveAmpCxc> m_pDialog;
};

class CMEGVolumetricLocalizeAmpCxcFaceqv : public CMEGVolumetricLocalizeAmpCxcFace {
 public:
  // Shows the scan window (made on the first call) for the datasets; while a scan runs it asks
  // "Source scanning in progress..., update settings?!" before reloading. 1 when shown, 0 when
  // the window cannot be made.
  INT64 showVolumLocalizeWavAmpCxcDlg(CArrayMEDataSetqv* datasets, CWnd* parent, CMEGDataProcFaceqv* dataProcessing);
};
