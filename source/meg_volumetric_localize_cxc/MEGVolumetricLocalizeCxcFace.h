// CMEGVolumetricLocalizeCxcFace and CMEGVolumetricLocalizeCxcFaceqv: the front end of the
// volumetric localisation of waveform cross-channel data. The facade holds only the scan dialog
// (made on the first show), which owns its pipeline and engine; the program calls
// showVolumLocalizeTimeCxcDlg and, when the document closes, cancelScans.
#pragma once

#include "afx/Types.h"

#include <memory>

class CArrayMEDataSetqv;
class CDlgVolumLocalizeTimeCxC;
class CMEGDataProcFaceqv;
class CWnd;

class CMEGVolumetricLocalizeCxcFace {
 public:
  CMEGVolumetricLocalizeCxcFace();
  CMEGVolumetricLocalizeCxcFace(const CMEGVolumetricLocalizeCxcFace&) = delete;
  CMEGVolumetricLocalizeCxcFace& operator=(const CMEGVolumetricLocalizeCxcFace&) = delete;
  // Stops a running scan and waits for it, then destroys the dialog.
  virtual ~CMEGVolumetricLocalizeCxcFace();

  CDlgVolumLocalizeTimeCxC* getDialog() const { return m_pDialog.get(); }
  // Stops a running scan and waits for its end (the document calls it when it closes).
  void cancelScans();

 protected:
  std::unique_ptr<CDlgVolumLocalizeTimeCxC> m_pDialog;
};

class CMEGVolumetricLocalizeCxcFaceqv : public CMEGVolumetricLocalizeCxcFace {
 public:
  // Shows the scan dialog (made on the first call) for the document's datasets and reloads its
  // settings, also while a scan runs; parent hears 33666 when a scan has made its images; the
  // data-processing facade is not used. 1 when shown, 0 when the dialog cannot be made.
  INT64 showVolumLocalizeTimeCxcDlg(CArrayMEDataSetqv* datasets, CWnd* parent, CMEGDataProcFaceqv* dataProcessing);
};
