// The view-plane chooser and the display parameters of the slice renderer.
#include "display/slice_renderer/Dlg2DVeiwPlane.h"

#include "display/slice_renderer/AtmDta2DRndBase.h"

namespace {

using afxui::Control;

// Runs two modal dialogs of the slice renderer and hands their result back to the caller. Each
// static entry point copies the current values into a local dialog and stores them back only after
// IDOK, then repaints the window if it still has a handle. The plane chooser has no OK button: a
// click on a plane both stores its code and closes the dialog.
enum : int {
  IDC_CORONAL = 1053,
  IDC_SAGITTAL = 1054,
  IDC_AXIAL = 1055,
  IDC_IMAGE_BORDER = 1039,
  IDC_ANIMATION_TIME = 1040,
};

const afxui::DialogTemplateRegistration registerPlane({
    .id = CDlg2DVeiwPlane::IDD,
    .caption = "Dialog",
    .cx = 150,
    .cy = 34,
    .controls =
        {
            {IDC_CORONAL, Control::PushButton, "Coronal", 7, 7, 42, 20},
            {IDC_SAGITTAL, Control::PushButton, "Sagittal", 54, 7, 42, 20},
            {IDC_AXIAL, Control::PushButton, "Axial", 101, 7, 42, 20},
        },
});

const afxui::DialogTemplateRegistration registerParameters({
    .id = CDlgShowParameters::IDD,
    .caption = "Display Parameters",
    .cx = 160,
    .cy = 64,
    .controls =
        {
            {IDC_STATIC, Control::Text, "Image Border", 7, 9, 60, 8},
            {IDC_IMAGE_BORDER, Control::Edit, "", 70, 7, 40, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Animation Time", 7, 25, 60, 8},
            {IDC_ANIMATION_TIME, Control::Edit, "", 70, 23, 40, 12, ES_AUTOHSCROLL},
            {IDOK, Control::DefPushButton, "OK", 36, 43, 50, 14},
            {IDCANCEL, Control::PushButton, "Cancel", 92, 43, 50, 14},
        },
});

}  // namespace

IMPLEMENT_DYNAMIC(CDlg2DVeiwPlane, CDialog)

BEGIN_MESSAGE_MAP(CDlg2DVeiwPlane, CDialog)
  ON_BN_CLICKED(IDC_CORONAL, &CDlg2DVeiwPlane::onCoronal)
  ON_BN_CLICKED(IDC_SAGITTAL, &CDlg2DVeiwPlane::onSagittal)
  ON_BN_CLICKED(IDC_AXIAL, &CDlg2DVeiwPlane::onAxial)
END_MESSAGE_MAP()

void CDlg2DVeiwPlane::choose(int code) {
  // Stored before the dialog closes, since chooseFor reads it once DoModal returns. A close by any
  // other route does not give IDOK, so the plane is then left alone.
  plane = code;
  EndDialog(IDOK);
}

void CDlg2DVeiwPlane::onCoronal() { choose(kPlaneCoronal); }
void CDlg2DVeiwPlane::onSagittal() { choose(kPlaneSagittal); }
void CDlg2DVeiwPlane::onAxial() { choose(kPlaneAxial); }

int CDlg2DVeiwPlane::chooseFor(CAtmDta2DRnd& renderer, CWnd* window) {
  CDlg2DVeiwPlane dialog;
  dialog.plane = renderer.getCurrentViewPlane();
  // The order of the tests matters: after a cancel the renderer is not touched, and the window is
  // erased and repainted only when setCurrentViewPlane returns nonzero.
  if (dialog.DoModal() == IDOK && renderer.setCurrentViewPlane(dialog.plane) && window && window->GetSafeHwnd())
    window->Invalidate(TRUE);
  // Asked again rather than taken from the dialog, so a cancelled or refused choice reports the
  // plane that is really current.
  return renderer.getCurrentViewPlane();
}

IMPLEMENT_DYNAMIC(CDlgShowParameters, CDialog)

void CDlgShowParameters::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_IMAGE_BORDER, imageBorder);
  // Must directly follow the exchange of the same field, as it checks the control handled last. An
  // entry of 300 fails here, so OK leaves the dialog open and the caller's values unchanged.
  DDV_MinMaxInt(pDX, imageBorder, -256, 256);
  DDX_Text(pDX, IDC_ANIMATION_TIME, animationTime);
}

int CDlgShowParameters::editFor(int& imageBorder, UINT32& animationTime, CWnd* window) {
  CDlgShowParameters dialog;
  dialog.imageBorder = imageBorder;
  dialog.animationTime = animationTime;
  if (dialog.DoModal() != IDOK) return 0;
  imageBorder = dialog.imageBorder;
  animationTime = dialog.animationTime;
  if (window && window->GetSafeHwnd()) window->Invalidate(TRUE);
  return 1;
}
