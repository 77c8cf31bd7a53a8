// The separate viewer window of one slice plane.
#include "outside/msi_2d_viewer/DlgMsi2DView.h"

#include "afxui/DialogTemplate.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

BEGIN_MESSAGE_MAP(CDlgMsi2DViewqv, CDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

const char* CDlgMsi2DViewqv::captionOf(int plane) {
  // Every plane that is neither axial nor sagittal gets the coronal caption, so an unknown number
  // is not reported.
  return plane == msi2d::kPlaneAxial ? "Axial View" : plane == msi2d::kPlaneSagittal ? "Sagittal View" : "Coronal View";
}

CDlgMsi2DViewqv::CDlgMsi2DViewqv(int plane)
    : CDialog(afxui::DialogTemplate{.id = 0,
                                    .caption = captionOf(plane),
                                    .cx = 200,
                                    .cy = 200,
                                    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                                    .controls = {}}),
      m_renderer(std::make_unique<CAtmDta2DRndqv>()) {
  // The view borrows raw pointers to this object's renderer, mouse mode and switches, so it must
  // not draw or handle input after they are gone.
  m_view.m_iPlane = plane;
  m_view.m_strCaption = captionOf(plane);
  m_view.m_pRnd = m_renderer.get();
  m_view.m_piMouseMode = &m_iMouseMode;
  m_view.m_pSwitches = &m_switches;
  m_view.m_pOwner = this;
}

// The child window is destroyed here, while everything it borrows still exists. Members are
// released after this body in reverse order of declaration, so the renderer goes before the view.
CDlgMsi2DViewqv::~CDlgMsi2DViewqv() {
  if (m_view.GetSafeHwnd()) m_view.DestroyWindow();
  if (GetSafeHwnd()) DestroyWindow();
}

int CDlgMsi2DViewqv::createWindow() {
  // Calling this again for an existing window succeeds without making a second one.
  if (GetSafeHwnd()) return 1;
  return Create(0u) ? 1 : 0;
}

BOOL CDlgMsi2DViewqv::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  m_view.Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, client, this, kViewId);
  return TRUE;
}

void CDlgMsi2DViewqv::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgMsi2DViewqv::OnSize(UINT, int cx, int cy) {
  // A size message can arrive before OnInitDialog has made the child view.
  if (!m_view.GetSafeHwnd()) return;
  m_view.MoveWindow(0, 0, cx, cy);
  if (m_view.m_iAutofitPlace) m_view.autoFit2DShow();
}

int CDlgMsi2DViewqv::bind(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy) {
  m_view.m_pArrMEGData = list;
  // The list must already be set, because the null argument makes the view pick its dataset from
  // it.
  m_view.setMegData(nullptr);  // the list's current dataset, when there is a list
  m_view.m_pFaceAnaData = anatomy;
  // Without a volume list the view would keep pointing at the volume of the earlier one.
  if (!anatomy) m_view.m_pAnaData = nullptr;
  m_view.updateAnaDataRnd();
  if (m_view.m_iAutofitPlace) m_view.autoFit2DShow();
  if (m_view.GetSafeHwnd()) m_view.Invalidate(FALSE);
  return 1;
}
