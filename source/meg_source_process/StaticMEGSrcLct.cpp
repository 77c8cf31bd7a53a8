// The shared state of the source localisation views and the slice view: its buffer, its
// crosshair and location text, and its context menu "ZQW2D".
#include "source/meg_source_process/StaticMEGSrcLct.h"

#include "afxui/CmdUI.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/dipole/DipoleFace.h"
#include "source/meg_source_process/DlgMEGSourceLocalization.h"

namespace {

using afxui::MenuItem;

// The slice views' menu template: the context menu is its first pop-up.
const afxui::MenuTemplateRegistration kSliceMenu({
    .id = megsrclct::kMenuSlice,
    .items = {
        {0, "ZQW2D",
         {
             {2051, "Normal View", {}},
             {2052, "Flip Slice", {}},
             {2053, "Image Visibility", {}},
             {0, "Sensors",
              {
                  {2021, "Sensor Size", {}},
                  {2041, "Sensor Overlap", {}},
                  {2078, "Show as Ellipse...", {}},
                  {0, "", {}},
                  {2019, "Sensor Fiducial Size", {}},
                  {2042, "Sensor Fiducial  Overlap", {}},
              }},
             {0, "Dipole Fit",
              {
                  {24271, "Add Dipole Seed", {}},
                  {24272, "Delete Dipole Seed", {}},
                  {2020, "Move Dipole Seed", {}},
                  {2023, "Dipole Seed Size", {}},
                  {0, "", {}},
                  {2031, "Move Sphere", {}},
                  {2032, "Sphere Size", {}},
              }},
             {2034, "Fitted Dipoles Overlap", {}},
             {2043, "Imported Dipoles Overlap", {}},
             {0, "Image Fiducial",
              {
                  {2050, "Structural Fiducial Size", {}},
                  {2056, "Structural Fiducial Overlap", {}},
                  {0, "", {}},
                  {24234, "Left ear", {}},
                  {24236, "Right ear", {}},
                  {24237, "Nasion", {}},
                  {24240, "Inion", {}},
                  {24238, "Top", {}},
                  {24239, "Bottom", {}},
              }},
         }},
        {0, "Dipole", {{24235, "Color", {}}, {2030, "Zoom", {}}}},
    }});

}  // namespace

// ---- shared state ----

IMPLEMENT_DYNAMIC(CStaticMEGSrcLct, CStatic)

int CStaticMEGSrcLct::setData(CMEGDataqv* data) {
  // Only the link changes; the caller has to trigger the repaint that shows the new dataset.
  m_pData = data;
  return 1;
}

void CStaticMEGSrcLct::setMode(int mode) {
  // The value lives outside the view, so views given the same link share one mode.
  if (m_piMode) *m_piMode = mode;
}

void CStaticMEGSrcLct::redrawAll() {
  // Menu commands change state that other views also draw, such as the dataset's overlap flag, so
  // repainting only the view that was clicked would leave the others out of date.
  if (m_pOwner)
    m_pOwner->invalidateViews(false);
  else
    Invalidate(FALSE);
}

void CStaticMEGSrcLct::trackContextMenu(CMenu& popup, CPoint screenPoint) {
  // Passing this as the owner sends the chosen command to this view's message map rather than to
  // the dialog's.
  popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screenPoint.x, screenPoint.y, this);
}

// ---- slice view ----

IMPLEMENT_DYNAMIC(CStaticMEGSrcLct2D, CStaticMEGSrcLct)

BEGIN_MESSAGE_MAP(CStaticMEGSrcLct2D, CStaticMEGSrcLct)
  ON_WM_PAINT()
  ON_COMMAND(2041, &CStaticMEGSrcLct2D::OnSensorOverlap)
  ON_COMMAND(2078, &CStaticMEGSrcLct2D::OnSensorEllipse)
  ON_COMMAND(2042, &CStaticMEGSrcLct2D::OnSensorFiducialOverlap)
  ON_COMMAND(24271, &CStaticMEGSrcLct2D::OnAddDipoleSeed)
  ON_COMMAND(24272, &CStaticMEGSrcLct2D::OnDeleteDipoleSeed)
  ON_COMMAND(24234, &CStaticMEGSrcLct2D::OnLeftEar)
  ON_COMMAND(24236, &CStaticMEGSrcLct2D::OnRightEar)
  ON_COMMAND(2034, &CStaticMEGSrcLct2D::OnNoEffect)
  ON_COMMAND(2043, &CStaticMEGSrcLct2D::OnNoEffect)
  ON_COMMAND(2056, &CStaticMEGSrcLct2D::OnNoEffect)
  ON_COMMAND(24237, &CStaticMEGSrcLct2D::OnNoEffect)
  ON_UPDATE_COMMAND_UI(24271, &CStaticMEGSrcLct2D::OnUpdateNothing)
  ON_UPDATE_COMMAND_UI(24272, &CStaticMEGSrcLct2D::OnUpdateNothing)
  ON_UPDATE_COMMAND_UI(24234, &CStaticMEGSrcLct2D::OnUpdateNothing)
  ON_UPDATE_COMMAND_UI(24237, &CStaticMEGSrcLct2D::OnUpdateNothing)
  ON_UPDATE_COMMAND_UI(24236, &CStaticMEGSrcLct2D::OnUpdateNothing)
END_MESSAGE_MAP()

CStaticMEGSrcLct2D::CStaticMEGSrcLct2D() {
  m_penYellow.CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
  m_penRed.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
}

CStaticMEGSrcLct2D::~CStaticMEGSrcLct2D() { freeBuffer(); }

// Safe to call with either half missing, and repeatedly, because both pointers are reset to null.
// OnPaint relies on this to clear a half-made buffer before building a new one.
void CStaticMEGSrcLct2D::freeBuffer() {
  if (m_pBufferDC) {
    // The bitmap is still selected into this DC, and GDI does not delete a selected bitmap, so the
    // DC has to go first.
    m_pBufferDC->DeleteDC();
    delete m_pBufferDC;
    m_pBufferDC = nullptr;
  }
  delete m_pBufferBitmap;
  m_pBufferBitmap = nullptr;
}

void CStaticMEGSrcLct2D::OnPaint() {
  // Constructing CPaintDC validates the update region; without it Windows would keep sending
  // WM_PAINT.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (!m_pBufferBitmap || !m_pBufferDC) {
    freeBuffer();
    m_rcBuffer = client;
    m_pBufferBitmap = new CBitmap;
    // Made compatible with the window DC, not the memory DC: a new memory DC holds a 1x1
    // monochrome bitmap, and a bitmap based on it would lose the colours.
    m_pBufferBitmap->CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    m_pBufferDC = new CDC;
    m_pBufferDC->CreateCompatibleDC(&dc);
    m_pBufferDC->SelectObject(m_pBufferBitmap);
  }
  CDC& buffer = *m_pBufferDC;
  // The buffer survives between paints, so the fill is what removes the previous crosshair and
  // text.
  buffer.FillSolidRect(&client, m_clrBackground);
  if (m_pData) {
    CMDTrialqv* trial = m_pData->getTrialqv(-1);
    if (trial && m_pData->getDisplaySettings().sensors.showSensors)
      m_pData->getHeadLocationDataset()->getCurntFiducailPts()->setAllFiducialPtShap(2);
    if (m_iShowInfo) {
      const COLORREF colour = m_bActive ? RGB(255, 255, 255) : RGB(255, 255, 0);
      CPen dashed(PS_DASH, 1, colour);
      CPen* oldPen = buffer.SelectObject(&dashed);
      // Two full-length lines cross at the click point: a click at (120, 80) in a 300 by 200 view
      // draws x = 120 from 0 to 200 and y = 80 from 0 to 300.
      buffer.MoveTo(m_ptClick.x, 0);
      buffer.LineTo(m_ptClick.x, client.Height());
      buffer.MoveTo(0, m_ptClick.y);
      buffer.LineTo(client.Width(), m_ptClick.y);
      // The local pen is destroyed at the end of this block while the buffer DC lives on, so it
      // must be deselected first.
      buffer.SelectObject(oldPen);
      // The slice position of the click is not known to the view: the location reads zero.
      const COLORREF oldText = buffer.SetTextColor(colour);
      const COLORREF oldBack = buffer.SetBkColor(RGB(0, 0, 0));
      CString text;
      text.Format("Location(mm):X%.1f,Y%.1f,Z%.1f", 0.0, 0.0, 0.0);
      buffer.TextOut(0, 0, text);
      // Colours set on the buffer DC would otherwise carry over into the next paint.
      buffer.SetTextColor(oldText);
      buffer.SetBkColor(oldBack);
    }
  }
  // One copy of the finished picture avoids flicker. It also runs without a dataset, which shows
  // the plain background.
  dc.BitBlt(0, 0, client.Width(), client.Height(), &buffer, 0, 0, SRCCOPY);
}

void CStaticMEGSrcLct2D::showContextMenu(CPoint clickPoint, CPoint screenPoint) {
  // Stored before the menu opens, so the next repaint puts the crosshair where the menu was called
  // up. The two parameters differ in coordinates: this one is in client coordinates, while
  // screenPoint places the menu.
  m_ptClick = clickPoint;
  CMenu menu;
  if (!menu.LoadMenu(megsrclct::kMenuSlice)) return;
  // The pop-up belongs to menu and is released with it, so it is not destroyed separately.
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // Two separate conditions control the greying: sensor size and overlap need a trial, while the
  // fiducial items need only the working fiducials. hasTrial also implies a non-null dataset,
  // which the check mark below depends on.
  const bool hasTrial = m_pData && m_pData->getTrialqv(-1);
  CFiducialqv* workFids = m_pData ? m_pData->getFidWorkMeg() : nullptr;
  popup->EnableMenuItem(2021, MF_BYCOMMAND | (hasTrial ? MF_ENABLED : MF_GRAYED));
  popup->EnableMenuItem(2041, MF_BYCOMMAND | (hasTrial ? MF_ENABLED : MF_GRAYED));
  if (hasTrial)
    popup->CheckMenuItem(2041, MF_BYCOMMAND | (m_pData->getShowSensor2DOverlap() ? MF_CHECKED : MF_UNCHECKED));
  popup->EnableMenuItem(2019, MF_BYCOMMAND | (workFids ? MF_ENABLED : MF_GRAYED));
  popup->EnableMenuItem(2042, MF_BYCOMMAND | (workFids ? MF_ENABLED : MF_GRAYED));
  if (workFids) popup->CheckMenuItem(2042, MF_BYCOMMAND | (workFids->overlap2D ? MF_CHECKED : MF_UNCHECKED));
  trackContextMenu(*popup, screenPoint);
  // Destroyed only after tracking has returned, since the pop-up must exist while it is on screen.
  menu.DestroyMenu();
}

void CStaticMEGSrcLct2D::OnSensorOverlap() {
  if (!m_pData) return;
  // The flag is kept in the dataset, where showContextMenu reads it back for the check mark the
  // next time the menu opens.
  m_pData->setShowSensor2DOverlap(!m_pData->getShowSensor2DOverlap());
  redrawAll();
}

void CStaticMEGSrcLct2D::OnSensorEllipse() {
  if (!m_pbEllipse) return;
  *m_pbEllipse = !*m_pbEllipse;
  redrawAll();
}

void CStaticMEGSrcLct2D::OnSensorFiducialOverlap() {
  if (!m_pData) return;
  CFiducialqv* fids = m_pData->getHeadLocationDataset()->getCurntFiducailPts();
  // The new value comes from the single flag on the set and goes out in one call, so points are
  // not toggled one by one: with overlap2D true, the call passes false.
  fids->setAllFiducial2DOverlap(!fids->overlap2D);
  redrawAll();
}

void CStaticMEGSrcLct2D::OnAddDipoleSeed() {
  // The position of a new seed on the slice is not known to the view: it starts at the origin.
  if (!m_pAnatomy || !m_pSeedDipoles) return;
  // The seed goes into a set reached through a borrowed link, not into the view, so the redraw
  // covers the owner's other views too.
  m_pSeedDipoles->addDipoleF(0, 0, 0);
  redrawAll();
}

void CStaticMEGSrcLct2D::OnDeleteDipoleSeed() {
  // Only the view last pressed may delete, and the count test keeps deleteCurrentDipole from being
  // called on an empty set.
  if (!m_bActive || !m_pSeedDipoles || m_pSeedDipoles->getTotalDipoles() == 0) return;
  m_pSeedDipoles->deleteCurrentDipole();
  redrawAll();
}

void CStaticMEGSrcLct2D::OnLeftEar() {
  if (m_pAnatomy) redrawAll();
}

void CStaticMEGSrcLct2D::OnRightEar() {
  if (m_pAnatomy) redrawAll();
}

// The commands mapped here only write a mode and draw nothing themselves: "Sensor Size" (2021)
// writes 204, while 2051 and 2020 both write 200. An ID not listed here, such as 2041, falls
// through to the map of CStaticMEGSrcLct2D, so a new command must be added to the map of the class
// that has its handler.
IMPLEMENT_DYNAMIC(CStaticMEGSrcLct2Dqv, CStaticMEGSrcLct2D)

BEGIN_MESSAGE_MAP(CStaticMEGSrcLct2Dqv, CStaticMEGSrcLct2D)
  ON_COMMAND(2051, &CStaticMEGSrcLct2Dqv::OnNormalView)
  ON_COMMAND(2052, &CStaticMEGSrcLct2Dqv::OnFlipSlice)
  ON_COMMAND(2053, &CStaticMEGSrcLct2Dqv::OnImageVisibility)
  ON_COMMAND(2021, &CStaticMEGSrcLct2Dqv::OnSensorSize)
  ON_COMMAND(2019, &CStaticMEGSrcLct2Dqv::OnSensorFiducialSize)
  ON_COMMAND(2020, &CStaticMEGSrcLct2Dqv::OnMoveDipoleSeed)
  ON_COMMAND(2023, &CStaticMEGSrcLct2Dqv::OnDipoleSeedSize)
  ON_COMMAND(2031, &CStaticMEGSrcLct2Dqv::OnMoveSphere)
  ON_COMMAND(2032, &CStaticMEGSrcLct2Dqv::OnSphereSize)
  ON_COMMAND(2050, &CStaticMEGSrcLct2Dqv::OnImageFiducialSize)
  ON_COMMAND(2030, &CStaticMEGSrcLct2Dqv::OnDipoleZoom)
END_MESSAGE_MAP()
