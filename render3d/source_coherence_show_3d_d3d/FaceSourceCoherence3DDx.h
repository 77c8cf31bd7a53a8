// CFaceSourceCoherence3DDx to CFaceSourceCoherence3DDxqv: the main program's facade of the
// source coherence viewer. It makes the viewer window on first use, keeps it (hidden when
// closed) and destroys it with itself.
#pragma once

class CArrayMEDataSetqv;
class CDlgSourcCoherence;

class CFaceSourceCoherence3DDx {
 public:
  CFaceSourceCoherence3DDx() = default;
  // One owner of the window: copies would destroy it twice.
  CFaceSourceCoherence3DDx(const CFaceSourceCoherence3DDx&) = delete;
  CFaceSourceCoherence3DDx& operator=(const CFaceSourceCoherence3DDx&) = delete;
  // Destroys and deletes the window, if any.
  ~CFaceSourceCoherence3DDx();

  // The viewer window; null until first shown.
  CDlgSourcCoherence* window() const { return dlgSrcCoh; }

 protected:
  CDlgSourcCoherence* dlgSrcCoh = nullptr;  // owned
};

class CFaceSourceCoherence3DDx08Show : public CFaceSourceCoherence3DDx {
 public:
  // The window made (modeless, without parent) when missing, the list bound to its control,
  // shown and its panel loaded. 1; 0 when the window cannot be made.
  int showDlgSrcCoh3D(CArrayMEDataSetqv* list);
};

class CFaceSourceCoherence3DDx09File : public CFaceSourceCoherence3DDx08Show {};

class CFaceSourceCoherence3DDxqv : public CFaceSourceCoherence3DDx09File {};
