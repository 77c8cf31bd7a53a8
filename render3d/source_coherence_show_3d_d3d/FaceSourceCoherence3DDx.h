// CFaceSourceCoherence3DDxqv: the facade of the source coherence 3D view. Its window is not built
// yet: showing answers 0.
#pragma once

class CArrayMEDataSetqv;

class CFaceSourceCoherence3DDxqv {
 public:
  CFaceSourceCoherence3DDxqv() = default;
  CFaceSourceCoherence3DDxqv(const CFaceSourceCoherence3DDxqv&) = delete;
  CFaceSourceCoherence3DDxqv& operator=(const CFaceSourceCoherence3DDxqv&) = delete;
  virtual ~CFaceSourceCoherence3DDxqv() = default;

  int showDlgSrcCoh3D(CArrayMEDataSetqv* list);
};
