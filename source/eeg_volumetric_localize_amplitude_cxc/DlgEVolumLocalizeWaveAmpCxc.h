// CDlgEVolumLocalizeWaveAmpCxc: the scan dialog of the EEG/ECoG amplitude CxC volumetric
// localisation (resource 6137, menu 3162): the wave amplitude CxC dialog on the electrode
// pipeline and engine, with the EEG working fiducials in the settings image.
#pragma once

#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeAmpCxcTwin.h"

class CEEGAmpCxcSrcPrcsqv;
class CEEGVolumScanAmpCxcqv;

extern template class CDlgVolumLocalizeMagCxcTwin<CEEGAmpCxcSrcPrcsqv, CEEGVolumScanAmpCxcqv>;
extern template class CDlgVolumLocalizeAmpCxcTwin<CEEGAmpCxcSrcPrcsqv, CEEGVolumScanAmpCxcqv>;

class CDlgEVolumLocalizeWaveAmpCxc : public CDlgVolumLocalizeAmpCxcTwin<CEEGAmpCxcSrcPrcsqv, CEEGVolumScanAmpCxcqv> {
 public:
  enum { IDD = 6137 };
  explicit CDlgEVolumLocalizeWaveAmpCxc(CWnd* parent = nullptr);

 protected:
  // The electrode fiducials, not the MEG ones: without them the image keeps those it had.
  void storeImage(CVolumSourcImagqv* image) override;
};
