// The S module's show layer and its complete renderer: at every show the settings come from
// the volume, then the display mode and the merge mode choose one S drawing procedure (or the
// box procedures of CVlmRnd1Rnd). CVlmRndSqv is held by value by the volume view.
#pragma once

#include "render3d/mri_render_3d_volume_gl/VlmRnd2S.h"

class CVlmRnd4SShow : public CVlmRnd3SSelect {
 public:
  CVlmRnd4SShow() = default;
  CVlmRnd4SShow(const CVlmRnd4SShow&) = default;
  CVlmRnd4SShow& operator=(const CVlmRnd4SShow&) = default;
  ~CVlmRnd4SShow() override = default;

  // Draws the volume into the current context (lights and transforms are the caller's): merge
  // mode 1 the source-image procedure, 2 the dipole procedure, otherwise the basic one. 1 when
  // a drawing procedure ran; 0 for a null volume, a volume that gives no coordinate lists, or
  // a display mode that draws nothing (110, anything outside 21 .. 111).
  int showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles);

 protected:
  // Mode 31 draws marks 1 to 3 and the selection's centre cross; 103 .. 106 one mark, 107 ..
  // 109 all but one (mark 4 included, as in the other modules).
  int showAllVR_better_basic();
  // 0 unless the merge mode is 2; without a dipole model "No dipole data?" and merge mode 0.
  int showAllVR_better_Dipole();
  // Without a source image "No SAM data?" and merge mode 0; 0 also unless the merge mode is 1.
  int showAllVR_better_SAM();
};

// The renderers are not stored: their settings live in the volume.
class CVlmRnd6SFile : public CVlmRnd4SShow {
 public:
  CVlmRnd6SFile() = default;
  CVlmRnd6SFile(const CVlmRnd6SFile&) = default;
  CVlmRnd6SFile& operator=(const CVlmRnd6SFile&) = default;
  ~CVlmRnd6SFile() override = default;
};

class CVlmRndSqv : public CVlmRnd6SFile {
 public:
  CVlmRndSqv() = default;
  CVlmRndSqv(const CVlmRndSqv&) = default;
  CVlmRndSqv& operator=(const CVlmRndSqv&) = default;
  ~CVlmRndSqv() override = default;
};
