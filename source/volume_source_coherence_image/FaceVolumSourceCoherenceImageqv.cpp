// The complete network image set: its windows, the merge of another set and the entries that
// answer for windows this set does not open.
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"

#include "source/volume_source_coherence_image/SrcCohImgWindowHooks.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"

// Static, so one pointer is shared by all sets; the destructor below leaves it alone.
CDialog* CFaceVolumSourceCoherenceImageqv::m_pDlgSamAnalyzeqv = nullptr;

CFaceVolumSourceCoherenceImageqv::CFaceVolumSourceCoherenceImageqv() = default;

// A destructor's body runs before its members and base classes are torn down, so whatever they
// hold still exists while the windows end. Each pointer is cleared at once, so nothing reached
// while a later window ends can find one that is already gone.
CFaceVolumSourceCoherenceImageqv::~CFaceVolumSourceCoherenceImageqv() {
  // The windows first, while the images they show are still there.
  srccohimgwindows::destroy(dlgNetDrawSetting);
  dlgNetDrawSetting = nullptr;
  srccohimgwindows::destroy(dlgSamSetting);
  dlgSamSetting = nullptr;
  delete dlgUnusedB;
  dlgUnusedB = nullptr;
  delete dlgUnusedA;
  dlgUnusedA = nullptr;
  srccohimgwindows::destroy(dlgSamManager);
  dlgSamManager = nullptr;
  delete dlg3DSelector;
  dlg3DSelector = nullptr;
}

// Stores whatever it gets, null included, whereas showSamManagerDlg keeps the present callback
// when it is handed null.
int CFaceVolumSourceCoherenceImageqv::setCbfUpdateViewers(int (*update)(bool)) {
  cbfUpdateViewers = update;
  return 1;
}

int CFaceVolumSourceCoherenceImageqv::addFaceVolumeSourceCoherenceImageqv(CFaceVolumSourceCoherenceImageqv* other) {
  return takeImagesOf(other);
}

// Creates the manager on the first call and reuses it afterwards. The result is null even when the
// window is shown, so callers cannot take it as the window or as a sign of failure.
CDialog* CFaceVolumSourceCoherenceImageqv::showSamManagerDlg(CWnd* parent, C3DSelectqv* box, int (*update)(bool),
                                                            int (*second)(int)) {
  if (totalSamFiles > 0) set3DSelect(box);
  if (!dlgSamManager) dlgSamManager = srccohimgwindows::createManager(this);
  // Stored before the window is shown, because showManager falls back on the set's callback when
  // the window has none.
  if (update) cbfUpdateViewers = update;
  if (dlgSamManager) srccohimgwindows::showManager(dlgSamManager, this, parent, update, second);
  return nullptr;
}

int CFaceVolumSourceCoherenceImageqv::sendAnalyzeResults(CString, CFaceVolumSourceCoherenceImageqv*,
                                                         CVolumSourcImagqv*) {
  return 1;
}

// Shared answer of the three entries below: 1 means only that a current image exists, not that a
// window was opened; without one the user gets the message and the caller 0.
int CFaceVolumSourceCoherenceImageqv::needCurrentImage() {
  if (getCurrentSam3Dqv()) return 1;
  AfxMessageBox("No Source Imaging data");
  return 0;
}

int CFaceVolumSourceCoherenceImageqv::showSamAnalyzeDlg(CWnd*) { return needCurrentImage(); }

int CFaceVolumSourceCoherenceImageqv::showSamMarkPeakDlg(CWnd*) { return needCurrentImage(); }

int CFaceVolumSourceCoherenceImageqv::showSamTransformDlg(CWnd*) { return needCurrentImage(); }
