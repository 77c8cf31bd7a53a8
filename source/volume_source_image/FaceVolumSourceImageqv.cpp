// The complete volume source image facade: its dialogs, created on first request and kept, the
// program-wide analysis dialog, and moving the images of another facade.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/DlgSrcImagAnalysis.h"
#include "source/volume_source_image/DlgSrcImagManager.h"
#include "source/volume_source_image/DlgSrcImagPeakSettings.h"
#include "source/volume_source_image/DlgSrcImagSettings.h"
#include "source/volume_source_image/DlgSrcImg6DSelect.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/DlgSrcImagColorScaleBar.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <new>

CDlgSrcImagAnalysis* CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv = nullptr;

namespace {

constexpr const char* kNoData = "No Source Imaging data";

// Makes the modeless window of a dialog object on its first use; false when it cannot be had.
template <class Dialog>
bool ensureDialog(Dialog*& field) {
  if (!field) field = new (std::nothrow) Dialog;
  if (!field) return false;
  if (!field->GetSafeHwnd() && !field->Create(Dialog::IDD, nullptr)) return false;
  return true;
}

void showAndRaise(CDialog& dialog, int state = SW_SHOWNORMAL) {
  dialog.ShowWindow(state);
}

// A colour-bar window, kept in its field as a plain dialog, shown for the facade and repainted.
template <class Bar>
int showColorBar(CDialog*& field, CFaceVolumSourceImageqv* face) {
  auto* bar = static_cast<Bar*>(field);
  if (!ensureDialog(bar)) return 0;
  field = bar;
  bar->m_pFaceVolSrcImg = face;
  showAndRaise(*bar);
  bar->Invalidate(TRUE);
  bar->SetForegroundWindow();
  return 1;
}

}  // namespace

CFaceVolumSourceImageqv::CFaceVolumSourceImageqv() = default;

CFaceVolumSourceImageqv::~CFaceVolumSourceImageqv() {
  delete dlgSettings;
  delete dlgTransform;
  delete dlgPeakSettings;
  delete dlgPeakAnalyze;
  delete dlgManager;
  delete dlg6DSelect;
  delete dlgColorBar;
  delete dlgColorBarMltVlm;
  // The shared analysis dialog stays, but not with this facade's images.
  if (m_pDlgSamAnalyzeqv) m_pDlgSamAnalyzeqv->forgetFacade(this);
}

int CFaceVolumSourceImageqv::holdsImage(const CVolumSourcImagqv* image) const {
  if (!image) return 0;
  for (int i = 0; i < totalSamFiles && i < kMaxImages; ++i)
    if (samFiles[i] == image) return 1;
  return 0;
}

int CFaceVolumSourceImageqv::upDateSAMSettings() {
  if (!dlgSettings || !dlgSettings->GetSafeHwnd() || !dlgSettings->IsWindowVisible()) return 0;
  dlgSettings->facade = this;
  dlgSettings->loadStep();
  return 1;
}

int CFaceVolumSourceImageqv::updateSameFileManager() {
  if (!dlgManager || !dlgManager->GetSafeHwnd()) return 0;
  dlgManager->facade = this;
  dlgManager->ShowWindow(SW_SHOWNORMAL);
  dlgManager->refresh();
  dlgManager->SetForegroundWindow();
  return 1;
}

CDialog* CFaceVolumSourceImageqv::showSamSettingDlg(CWnd* viewer, int (*updateViewers)(bool)) {
  if (!currentImage()) {
    AfxMessageBox(kNoData);
    return nullptr;
  }
  if (!ensureDialog(dlgSettings)) return nullptr;
  if (updateViewers) cbfUpdateViewers = updateViewers;
  if (viewer) viewerAnalyz2DAdd(viewer);
  dlgSettings->facade = this;
  dlgSettings->image = currentImage();
  dlgSettings->colorBarField = &dlgColorBar;
  showAndRaise(*dlgSettings);
  dlgSettings->focusStep();
  dlgSettings->loadStep();
  dlgSettings->SetForegroundWindow();
  return dlgSettings;
}

int CFaceVolumSourceImageqv::showSamTransformDlg(CWnd* viewer) {
  CVolumSourcImagqv* image = currentImage();
  if (!image) {
    AfxMessageBox(kNoData);
    return 0;
  }
  if (!ensureDialog(dlgTransform)) return 0;
  dlgTransform->facade = this;
  dlgTransform->image = image;
  dlgTransform->viewer = viewer;
  showAndRaise(*dlgTransform);
  dlgTransform->SetForegroundWindow();
  return 1;
}

CDlgSrcImagAnalysis* CFaceVolumSourceImageqv::sharedAnalysisDlg() {
  return ensureDialog(m_pDlgSamAnalyzeqv) ? m_pDlgSamAnalyzeqv : nullptr;
}

int CFaceVolumSourceImageqv::showSamAnalyzeDlg(CWnd* viewer) {
  CVolumSourcImagqv* image = currentImage();
  if (!image) {
    AfxMessageBox(kNoData);
    return 0;
  }
  CDlgSrcImagAnalysis* dialog = sharedAnalysisDlg();
  if (!dialog) return 0;
  dialog->facade = this;
  dialog->image = image;
  dialog->viewer = viewer;
  showAndRaise(*dialog);
  dialog->loadStep();
  dialog->SetForegroundWindow();
  return 1;
}

CDialog* CFaceVolumSourceImageqv::showPeakComputeDlg(CWnd*, C3DSelectqv*, int (*)(bool), int (*)(int)) {
  CVolumSourcImagqv* image = currentImage();
  if (!image) {
    AfxMessageBox(kNoData);
    return nullptr;
  }
  if (!ensureDialog(dlgPeakSettings)) return nullptr;
  dlgPeakSettings->facade = this;
  dlgPeakSettings->image = image;
  showAndRaise(*dlgPeakSettings);
  dlgPeakSettings->loadSettings();
  dlgPeakSettings->SetForegroundWindow();
  return dlgPeakSettings;
}

CDialog* CFaceVolumSourceImageqv::showPeakAnalyzeDlg(CWnd*, C3DSelectqv*, int (*)(bool), int (*)(int)) {
  if (!ensureDialog(dlgPeakAnalyze)) return nullptr;
  dlgPeakAnalyze->facade = this;
  dlgPeakAnalyze->peakList.facade = this;
  dlgPeakAnalyze->redraw = cbfUpdateViewers;
  showAndRaise(*dlgPeakAnalyze, SW_SHOW);
  dlgPeakAnalyze->refresh();
  dlgPeakAnalyze->peakList.fillPeaks();
  dlgPeakAnalyze->SetForegroundWindow();
  return nullptr;
}

int CFaceVolumSourceImageqv::show6DSelectorDlg(CWnd* viewer, C3DSelectqv* box) {
  if (!ensureDialog(dlg6DSelect)) return 0;
  if (box && box != &selectBox) selectBox.synLocation(box);
  if (viewer) viewer3DAdd(viewer);
  dlg6DSelect->facade = this;
  dlg6DSelect->box = &selectBox;
  showAndRaise(*dlg6DSelect);
  dlg6DSelect->refresh();
  dlg6DSelect->SetForegroundWindow();
  return 1;
}

int CFaceVolumSourceImageqv::showSrcImagColorBarDlg() {
  if (!currentImage()) {
    AfxMessageBox(kNoData);
    return 0;
  }
  return showColorBar<CDlgSrcImagColorScaleBar>(dlgColorBar, this);
}

int CFaceVolumSourceImageqv::showSrcImagColorBarMltVlmDlg() {
  return showColorBar<CDlgSrcImagColorScaleBarMltVlm>(dlgColorBarMltVlm, this);
}

CDialog* CFaceVolumSourceImageqv::showSamManagerDlg(CWnd* viewer, C3DSelectqv* box, int (*updateViewers)(bool),
                                                    int (*refresh3D)(int)) {
  for (int i = 0; i < totalSamFiles && i < kMaxImages; ++i)
    if (samFiles[i]) samFiles[i]->select3D = box ? box : &selectBox;
  if (!ensureDialog(dlgManager)) return nullptr;
  dlgManager->facade = this;
  if (updateViewers) {
    dlgManager->updateViewers = updateViewers;
    cbfUpdateViewers = updateViewers;
  } else if (!dlgManager->updateViewers) {
    dlgManager->updateViewers = cbfUpdateViewers;
  }
  if (refresh3D) dlgManager->secondCallback = refresh3D;
  dlgManager->viewer = viewer;
  dlgManager->ShowWindow(SW_SHOWNORMAL);
  dlgManager->refresh();
  ensureDialog(dlgSettings);
  if (dlgSettings) {
    dlgSettings->facade = this;
    dlgSettings->colorBarField = &dlgColorBar;
  }
  sharedAnalysisDlg();
  ensureDialog(dlgPeakAnalyze);
  dlgManager->settingsDlg = dlgSettings;
  dlgManager->analysisDlg = m_pDlgSamAnalyzeqv;
  dlgManager->peakAnalyzeDlg = dlgPeakAnalyze;
  dlgManager->SetForegroundWindow();
  return dlgManager;
}

int CFaceVolumSourceImageqv::setCbfUpdateViewers(int (*updateViewers)(bool)) {
  cbfUpdateViewers = updateViewers;
  return 1;
}

CDialog* CFaceVolumSourceImageqv::getSamManager() const { return dlgManager; }

CDialog* CFaceVolumSourceImageqv::getSam3DSelector() const { return dlg6DSelect; }

int CFaceVolumSourceImageqv::sendAnalyzeResults(CString text, CFaceVolumSourceImageqv* facade,
                                                CVolumSourcImagqv* image) {
  if (!ensureDialog(m_pDlgSamAnalyzeqv)) return 0;
  CDlgSrcImagAnalysis* dialog = m_pDlgSamAnalyzeqv;
  if (facade && image) {
    dialog->facade = facade;
    dialog->image = image;
  }
  dialog->appendResult(text);
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->loadStep();
  dialog->SetForegroundWindow();
  return 1;
}

int CFaceVolumSourceImageqv::addFaceVolumeSourceImageqv(CFaceVolumSourceImageqv* other) { return takeImagesOf(other); }
