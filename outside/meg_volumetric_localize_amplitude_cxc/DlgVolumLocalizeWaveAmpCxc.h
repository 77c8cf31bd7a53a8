// CDlgVolumLocalizeWaveAmpCxc: the scan window of the MEG wave-amplitude cross-channel
// volumetric localisation (resource 6136, menu 3162): the wave amplitude CxC dialog on the MEG
// pipeline and engine, with the MEG fiducials in the settings image.
#pragma once

#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeAmpCxcTwin.h"

class CMEGAmpCxcSrcPrcsqv;
class CMEGVolumScanAmpCxcqv;

extern template class CDlgVolumLocalizeMagCxcTwin<CMEGAmpCxcSrcPrcsqv, CMEGVolumScanAmpCxcqv>;
extern template class CDlgVolumLocalizeAmpCxcTwin<CMEGAmpCxcSrcPrcsqv, CMEGVolumScanAmpCxcqv>;

class CDlgVolumLocalizeWaveAmpCxc : public CDlgVolumLocalizeAmpCxcTwin<CMEGAmpCxcSrcPrcsqv, CMEGVolumScanAmpCxcqv> {
 public:
  enum { IDD = 6136 };
  explicit CDlgVolumLocalizeWaveAmpCxc(CWnd* parent = nullptr);
};
