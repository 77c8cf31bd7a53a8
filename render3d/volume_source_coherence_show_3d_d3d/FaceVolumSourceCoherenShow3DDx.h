// CFaceVolumSourceCoherenShow3DDx to CFaceVolumSourceCoherenShow3DDxqv: the main program's facade
// of the "3D Neural Network Viewer". It makes the viewer window on first use, keeps it (hidden
// when closed) and destroys it with itself. Nothing of the viewer is saved.
#pragma once

class CArrayMEDataSetqv;
class CDlgVolumSourcCoherenShow3DDx;
class CWnd;

class CFaceVolumSourceCoherenShow3DDx {
 public:
  CFaceVolumSourceCoherenShow3DDx() = default;
  // One owner of the window: copies would destroy it twice.
  CFaceVolumSourceCoherenShow3DDx(const CFaceVolumSourceCoherenShow3DDx&) = delete;
  CFaceVolumSourceCoherenShow3DDx& operator=(const CFaceVolumSourceCoherenShow3DDx&) = delete;
  // Destroys and deletes the window, if any.
  ~CFaceVolumSourceCoherenShow3DDx();

  // The window made (modeless, without parent) when missing, the list bound to its drawing
  // control, `owner` kept as the control's owner window, shown and its panel loaded. 1; 0 when
  // the window cannot be made.
  int showDlgVlmSrcCohShow3DDx(CArrayMEDataSetqv* list, CWnd* owner);

  // The viewer window; null until first shown.
  CDlgVolumSourcCoherenShow3DDx* window() const { return m_pDlg; }

 protected:
  CDlgVolumSourcCoherenShow3DDx* m_pDlg = nullptr;  // owned
};

class CFaceVolumSourceCoherenShow3DDx09File : public CFaceVolumSourceCoherenShow3DDx {};

class CFaceVolumSourceCoherenShow3DDxqv : public CFaceVolumSourceCoherenShow3DDx09File {};
