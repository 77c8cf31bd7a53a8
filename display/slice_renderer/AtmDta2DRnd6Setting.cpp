// The dialog entry points of the slice renderer.
#include "display/slice_renderer/AtmDta2DRnd6Setting.h"

#include "display/slice_renderer/AtmDta2DRnd.h"
#include "display/slice_renderer/Dlg2DVeiwPlane.h"
#include "display/slice_renderer/DlgAnaDat2DSet.h"
#include "display/slice_renderer/DlgFullScreenSettingsOpen.h"
#include "display/slice_renderer/DlgImgInfoShowCntrl.h"
#include "display/slice_renderer/DlgMIHistogram.h"

#include "afxui/afxui.h"
#include "anatomy/analysis_data/AnaData9File.h"

namespace {

// The dialogs work on the complete renderer; a layer that is not part of one gives none.
CAtmDta2DRndqv* completeRenderer(CAtmDta2DRnd6Setting* layer) { return dynamic_cast<CAtmDta2DRndqv*>(layer); }

}  // namespace

CAtmDta2DRnd6Setting::CAtmDta2DRnd6Setting() { fullScreenOn = 0; }

// Defined here, where the settings dialog's type is complete: the header only forward-declares it,
// and unique_ptr needs the full type to delete it. The explicit resets also drop secondWindow
// first; plain member destruction runs in reverse order of declaration and would start with
// m_settings.
CAtmDta2DRnd6Setting::~CAtmDta2DRnd6Setting() {
  secondWindow.reset();
  m_settings.reset();
}

int CAtmDta2DRnd6Setting::showAnaData2DRndSetDlg(CWnd* viewer) {
  CDlgAnaDat2DSetqv* window = m_settings.get();
  const int shown = CDlgAnaDat2DSetqv::showFor(window, completeRenderer(this), this, viewer);
  // A window made by showFor comes back through the raw pointer and is owned from here on,
  // whatever shown says. One already owned must not be reset to itself: that would delete it and
  // keep a dangling pointer.
  if (window && !m_settings) m_settings.reset(window);
  return shown;
}

int CAtmDta2DRnd6Setting::setSetDlgForeground(CWnd*) {
  if (secondWindow && secondWindow->GetSafeHwnd() && secondWindow->IsWindowVisible()) secondWindow->SetForegroundWindow();
  return 1;
}

int CAtmDta2DRnd6Setting::showMIHistogramDlg(CWnd* parent, bool show) {
  return CDlgMIHistogram::showFor(completeRenderer(this), this, parent, show);
}

int CAtmDta2DRnd6Setting::showShowParameterDlg(CWnd* viewer) {
  // Edited as a local copy, so a cancelled dialog leaves imageBorder as it was; animationTime is
  // handed over directly.
  int border = imageBorder;
  if (!CDlgShowParameters::editFor(border, animationTime, viewer)) return 0;
  imageBorder = border;
  return 1;
}

int CAtmDta2DRnd6Setting::showImgInfoShowCtl(CWnd* viewer) {
  CDlgImgInfoShowCntrl* layout = imageInfoLayout();
  // The layout object can exist before its window does, so the window is made only while there is
  // no handle.
  if (!layout->GetSafeHwnd() && !layout->Create(CDlgImgInfoShowCntrl::IDD, nullptr)) return 0;
  layout->setRedrawWindow(viewer);
  layout->renderer = this;
  layout->ShowWindow(SW_SHOWNORMAL);
  layout->showImageInfo = static_cast<int>(showSubjectInfo);
  layout->showImageOrientation = showOrientation ? 1 : 0;
  if (layout->IsWindowVisible()) layout->UpdateData(FALSE);
  return 1;
}

int CAtmDta2DRnd6Setting::showFSSettings(CDialog* owner, CButton* button, int plane) {
  openFullScreenSettings(*this, owner, button, plane);
  return 1;
}

int CAtmDta2DRnd6Setting::show2DVeiwPlaneDlg(CWnd* viewer) { return CDlg2DVeiwPlane::chooseFor(*this, viewer); }
