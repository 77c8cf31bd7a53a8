// CFaceVolumSourceCoherenProcess ... CFaceVolumSourceCoherenProcessqv: the facade of the
// conversion of volume source images into network images. It is itself the converter and owns
// the conversion settings dialog, made on first use and kept hidden between uses.
#pragma once

#include "source/volume_source_coherence_process/VlmSrc2CohImgPrc.h"

class CArrayMEDataSetqv;
class CDlgSetSrcImg2CohImg;
class CWnd;

class CFaceVolumSourceCoherenProcess : public CVlmSrc2CohImgPrcqv {};
class CFaceVolumSourceCoherenProcess09File : public CFaceVolumSourceCoherenProcess {};

class CFaceVolumSourceCoherenProcessqv : public CFaceVolumSourceCoherenProcess09File {
 public:
  CFaceVolumSourceCoherenProcessqv();
  CFaceVolumSourceCoherenProcessqv(const CFaceVolumSourceCoherenProcessqv&) = delete;
  CFaceVolumSourceCoherenProcessqv& operator=(const CFaceVolumSourceCoherenProcessqv&) = delete;
  // Deletes the dialog, a conversion under way stopped and awaited first.
  ~CFaceVolumSourceCoherenProcessqv() override;

  // Makes the settings dialog once (modeless, no parent), gives it the datasets, this converter
  // and the notify window, shows it, fills it and brings it to the front; 1. While a conversion
  // runs the dialog is only brought to the front.
  int showDlgVlmSrc2VlmSrcCoh(CArrayMEDataSetqv* list, CWnd* parent);
  // Asks a conversion under way to stop and waits for its end (for a document that closes).
  int stopConversion();

  CDlgSetSrcImg2CohImg* dlgSetSrcImg2CohImg = nullptr;  // owned
};
