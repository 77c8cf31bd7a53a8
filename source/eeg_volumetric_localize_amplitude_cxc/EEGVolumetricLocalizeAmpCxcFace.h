// CEEGVolumetricLocalizeAmpCxcFace and CEEGVolumetricLocalizeAmpCxcFaceqv: the front end of the
// EEG/ECoG amplitude CxC volumetric source scan. The facade holds only the scan dialog (made on
// the first show), which owns its pipeline and engine.
#pragma once

#include "afx/Types.h"

#include <memory>

class CArrayMEDataSetqv;
class CDlgEVolumLocalizeWaveAmpCxc;
class CMEGDataProcFaceqv;
class CWnd;

class CEEGVolumetricLocalizeAmpCxcFace {
 public:
  CEEGVolumetricLocalizeAmpCxcFace();
  CEEGVolumetricLocalizeAmpCxcFace(const CEEGVolumetricLocalizeAmpCxcFace&) = delete;
  CEEGVolumetricLocalizeAmpCxcFace& operator=(const CEEGVolumetricLocalizeAmpCxcFace&) = delete;
  // Stops a running scan and waits for it, then destroys the dialog.
  virtual ~CEEGVolumetricLocalizeAmpCxcFace();

  CDlgEVolumLocalizeWaveAmpCxc* getDialog() const { return m_pDialog.get(); }
  // Stops a running scan and waits for its end.
  void cancelScans();

 protected:
  std::unique_ptr<CDlgEVolumLocalizeWaveAmpCxc> m_pDialog;
};

class CEEGVolumetricLocalizeAmpCxcFaceqv : public CEEGVolumetricLocalizeAmpCxcFace {
 public:
  // Shows the scan dialog (made on the first call) for the datasets; while a scan runs it asks
  // "Source scanning in progress..., update settings?!" before reloading. 1 when shown, 0 when
  // the dialog cannot be made.
  INT64 showVolumLocalizeWavAmpCxcDlg(CArrayMEDataSetqv* datasets, CWnd* parent, CMEGDataProcFaceqv* dataProcessing);
};
