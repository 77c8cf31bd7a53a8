// CAtmDta2DRnd6Setting: the renderer's entry points to its dialogs: the modeless "2D Display
// Settings" and image-information windows (made once, owned here), and the modal "Histogram",
// "Display Parameters", "Full Screen Settings" and plane-choice dialogs, each given this
// renderer and storing back what the user confirmed.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd4Special.h"

#include <memory>

class CButton;
class CDialog;
class CDlgAnaDat2DSetqv;
class CWnd;

class CAtmDta2DRnd6Setting : public CAtmDta2DRnd4Special {
 public:
  CAtmDta2DRnd6Setting();
  ~CAtmDta2DRnd6Setting() override;

  // Registers viewer with the volume as a 2D analysis viewer, makes the settings window once,
  // points it at this renderer, shows and refreshes it and brings it forward; 1, 0 when the
  // window cannot be made.
  int showAnaData2DRndSetDlg(CWnd* viewer);
  // Brings the second modeless window forward when there is one and it is visible; 1.
  int setSetDlgForeground(CWnd* window);
  // The modal histogram window drawing from this renderer: 1 closed with OK, 2 otherwise, 0
  // when show is false (no dialog).
  int showMIHistogramDlg(CWnd* parent, bool show);
  // The modal "Display Parameters" on the montage image border and the animation time; on OK
  // both are stored and viewer repainted. 1 on OK, else 0.
  int showShowParameterDlg(CWnd* viewer);
  // Makes the image-information window once (kept in infoControl), sets the window it
  // redraws, shows it and gives it the renderer's two show switches; 1, 0 when it cannot be
  // made.
  int showImgInfoShowCtl(CWnd* viewer);
  // The modal "Full Screen Settings" bound to this renderer, owner, button and plane; 1.
  int showFSSettings(CDialog* owner, CButton* button, int plane);
  // The modal plane chooser preset with the current plane; on OK the choice becomes current
  // and viewer is repainted. The current view plane afterwards.
  int show2DVeiwPlaneDlg(CWnd* viewer);

  CDlgAnaDat2DSetqv* settingsWindow() const { return m_settings.get(); }
  // A window that callers outside the renderer may place here for setSetDlgForeground; owned.
  std::unique_ptr<CWnd> secondWindow;

 private:
  std::unique_ptr<CDlgAnaDat2DSetqv> m_settings;
};
