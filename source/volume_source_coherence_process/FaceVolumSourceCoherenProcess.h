// CFaceVolumSourceCoherenProcessqv: the facade of the volume-source to volume-source coherence.
// Its dialog is not built yet: opening it answers 0.
#pragma once

class CArrayMEDataSetqv;
class CWnd;

class CFaceVolumSourceCoherenProcessqv {
 public:
  CFaceVolumSourceCoherenProcessqv() = default;
  CFaceVolumSourceCoherenProcessqv(const CFaceVolumSourceCoherenProcessqv&) = delete;
  CFaceVolumSourceCoherenProcessqv& operator=(const CFaceVolumSourceCoherenProcessqv&) = delete;
  virtual ~CFaceVolumSourceCoherenProcessqv() = default;

  int showDlgVlmSrc2VlmSrcCoh(CArrayMEDataSetqv* list, CWnd* parent);
};
