// The top layer of the volume processor: its operator dialogs, made on first use.
#include "anatomy/analysis_data_process/AnaDatProcess.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/DlgAnaDataProcess.h"
#include "anatomy/analysis_data_process/DlgAnaVlmOperator.h"
#include "afx/MessageBox.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <algorithm>
#include <cmath>

#include <new>

namespace {

// Makes a modeless dialog on first use; null when its window cannot be made.
template <class Dialog>
Dialog* made(Dialog*& dialog) {
  // The pointer is the caller's member, so the dialog object outlives a failed Create, and the
  // next call only tries the window again.
  if (!dialog) dialog = new (std::nothrow) Dialog();
  if (!dialog) return nullptr;
  if (!dialog->GetSafeHwnd() && !dialog->Create(Dialog::IDD, nullptr)) return nullptr;
  return dialog;
}

template <class Dialog>
void destroy(Dialog*& dialog) {
  if (!dialog) return;
  // The window goes before its object, and the pointer is cleared afterwards so that made could
  // start afresh.
  if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
  delete dialog;
  dialog = nullptr;
}

}  // namespace

// The dialogs keep a pointer to this processor, so they must not outlive it. Those never opened
// are null and are skipped.
CAnaDatProcessqv::~CAnaDatProcessqv() {
  destroy(dlgDimensionScale);
  destroy(dlgGrayScale);
  destroy(dlgXYZTransform);
  destroy(dlg3DPtSpace);
  destroy(dlgVlmOperator);
}

int CAnaDatProcessqv::showMultiVolumeOperator(CFaceAnaDataqv* listA, CFaceAnaDataqv* listB, CWnd* parent) {
  // Stored before the dialog is made, so the lists stay set on the processor even when this
  // returns 0.
  volumeListA = listA;
  volumeListB = listB;
  CDlgAnaVlmOperator* dialog = made(dlgVlmOperator);
  if (!dialog) return 0;
  dialog->processor = this;
  dialog->parentWnd.set(parent);
  dialog->ShowWindow(SW_SHOW);
  dialog->fillVolumeLists();
  dialog->selectOperation();
  dialog->resultName = dialog->makeDefaultName();
  dialog->pushValues();
  return 1;
}

int CAnaDatProcessqv::showXYZTransformDlg(CWnd* parent) {
  CDlgXYZTransform* dialog = made(dlgXYZTransform);
  if (!dialog) return 0;
  // The dialog object is reused between calls, so what an earlier use left in it is reset before
  // it is shown again.
  dialog->secondWnd.set(nullptr);
  dialog->processor = this;
  dialog->parentWnd.set(parent);
  dialog->ShowWindow(SW_SHOW);
  return 1;
}

int CAnaDatProcessqv::showXYZSpaceDlg(CWnd* parent) {
  CDlg3DPtSpace* dialog = made(dlg3DPtSpace);
  if (!dialog) return 0;
  dialog->flag = 0;
  dialog->processor = this;
  dialog->parentWnd.set(parent);
  dialog->ShowWindow(SW_SHOW);
  dialog->loadSpacings();
  return 1;
}

int CAnaDatProcessqv::showDimensionScaleDlg(CWnd* parent) {
  CDlgAnaDataProcessqv* dialog = made(dlgDimensionScale);
  if (!dialog) return 0;
  dialog->processor = this;
  dialog->parentWnd.set(parent);
  dialog->ShowWindow(SW_SHOW);
  dialog->SetForegroundWindow();
  return 1;
}

int CAnaDatProcessqv::showProcessGrayScaleDlg(CWnd*) { return 1; }

int CAnaDatProcessqv::_transferDicom2qvCoordinates() {
  if (!anaData) return 0;
  // Any one of the three conditions is enough. 512 x 512 x 200 counts as thick because 512 / 2 =
  // 256 is at least 200, and so does a z spacing of 5 against 0.5 in the plane. The data is
  // doubled only if the user answers yes.
  CAnaDataqv& v = *anaData;
  // A series of few or thick slices is offered a doubling along z first.
  const bool thick = std::max(v.dimX, v.dimY) / 2 >= v.dimZ || v.spaceZ >= 2 * std::min(v.spaceX, v.spaceY) ||
                     v.dimZ <= 10;
  if (thick && AfxMessageBox("Do you like to format the raw DICOM data?", MB_YESNO) == IDYES) doubleZ();
  // Has to come before the cosines are read: the plane choice and the sign tests below rely on the
  // exchanged components.
  flipY2Z();  // also exchanges the y and z components of the cosines
  // The cosines as each reversal leaves them: row in orientation[0..2], column in [3..5].
  const double* o = v.orientation;
  const float ax = std::fabs(static_cast<float>(o[0])) + std::fabs(static_cast<float>(o[3]));
  const float ay = std::fabs(static_cast<float>(o[1])) + std::fabs(static_cast<float>(o[4]));
  const float az = std::fabs(static_cast<float>(o[2])) + std::fabs(static_cast<float>(o[5]));
  // For an image lying along the axes, only one of row and column has a part on a given in-plane
  // axis, so the sum carries that vector's sign.
  auto sum = [&](int a) { return o[a] + o[3 + a]; };
  int plane = kPlaneCoronal;
  // The axis with the smallest share of row and column is the slice normal, and only the two
  // in-plane axes may be reversed. An axial row (1, 0, 0) and column (0, 1, 0) become (1, 0, 0)
  // and (0, 0, 1) after the exchange: ay is 0, the plane is axial and nothing is reversed.
  if (ay > ax && ax < az) {
    plane = kPlaneSagittal;
    if (sum(1) > 0) reverseY();
    if (sum(2) < 0) reverseZ();
  } else if (ay < ax && ay < az) {
    plane = kPlaneAxial;
    if (sum(0) < 0) reverseX();
    if (sum(2) < 0) reverseZ();
  } else {
    // Ties for the smallest share also end here. All-zero cosines therefore give the coronal plane
    // without a reversal.
    if (sum(0) < 0) reverseX();
    if (sum(1) > 0) reverseY();
  }
  // Set last, once the grid has its final axes.
  if (renderer) renderer->setCurrentViewPlane(plane);
  return 1;
}
