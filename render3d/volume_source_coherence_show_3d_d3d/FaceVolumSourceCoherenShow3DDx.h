// CFaceVolumSourceCoherenShow3DDxqv: the facade of the volume source coherence 3D view. Its window
// is not built yet: showing answers 0.
#pragma once

class CArrayMEDataSetqv;
class CWnd;

class CFaceVolumSourceCoherenShow3DDxqv {
 public:
  CFaceVolumSourceCoherenShow3DDxqv() = default;
  CFaceVolumSourceCoherenShow3DDxqv(const CFaceVolumSourceCoherenShow3DDxqv&) = delete;
  CFaceVolumSourceCoherenShow3DDxqv& operator=(const CFaceVolumSourceCoherenShow3DDxqv&) = delete;
  virtual ~CFaceVolumSourceCoherenShow3DDxqv() = default;

  int showDlgVlmSrcCohShow3DDx(CArrayMEDataSetqv* list, CWnd* parent);
};
