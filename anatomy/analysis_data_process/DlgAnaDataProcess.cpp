// The axis-transform, spacing, dimension-scale and grey-scale dialogs of the volume processor.
#include "anatomy/analysis_data_process/DlgAnaDataProcess.h"

#include "afxui/BitmapResource.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "ui/3DSelect.h"

namespace {

using C = afxui::Control;
using T = CDlgXYZTransform;
using S = CDlg3DPtSpace;
using D = CDlgAnaDataProcessqv;
using G = CDlgAnaDataGrayScaleqv;

// Shared by all four templates of this file; WS_VISIBLE is not among the flags.
constexpr DWORD kModeless = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// The dialog constructor hands only IDD to its base, so this id is what ties template and class
// together. IDC_AXES is an empty text control that merely reserves the area: DoDataExchange
// attaches axesPicture to it, which then does the painting.
const afxui::DialogTemplateRegistration registerTransform({
    .id = T::IDD,
    .caption = "Coordinate transform",
    .cx = 134,
    .cy = 140,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kModeless,
    .controls =
        {
            {T::IDC_X_TO_Y, C::PushButton, "X to Y", 7, 7, 39, 15, WS_TABSTOP},
            {T::IDC_X_TO_Z, C::PushButton, "X to Z", 48, 7, 39, 15, WS_TABSTOP},
            {T::IDC_Y_TO_Z, C::PushButton, "Yto Z", 89, 7, 39, 15, WS_TABSTOP},
            {T::IDC_REVERSE_X, C::PushButton, "Reverse X", 7, 24, 39, 15, WS_TABSTOP},
            {T::IDC_REVERSE_Y, C::PushButton, "Reverse Y", 48, 24, 39, 15, WS_TABSTOP},
            {T::IDC_REVERSE_Z, C::PushButton, "Reverse Z", 89, 24, 39, 15, WS_TABSTOP},
            {T::IDC_AXES, C::Text, "", 7, 43, 120, 90, SS_SUNKEN},
        },
});

// The three edits carry the spacings that Apply writes. The exchange buttons beside them work on
// the volume through the processor and do not read the edits.
const afxui::DialogTemplateRegistration registerSpace({
    .id = S::IDD,
    .caption = "Slice and volume spaces",
    .cx = 176,
    .cy = 58,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kModeless,
    .controls =
        {
            {IDC_STATIC, C::Text, "X", 30, 7, 8, 8},
            {IDC_STATIC, C::Text, "Y", 86, 7, 8, 8},
            {IDC_STATIC, C::Text, "Z", 142, 7, 8, 8},
            {S::IDC_SPACE_X, C::Edit, "", 7, 17, 52, 14, kEdit},
            {S::IDC_SPACE_Y, C::Edit, "", 63, 17, 52, 14, kEdit},
            {S::IDC_SPACE_Z, C::Edit, "", 119, 17, 52, 14, kEdit},
            {S::IDC_SPACE_XY, C::PushButton, "Space X-Y", 7, 36, 39, 15, WS_TABSTOP},
            {S::IDC_SPACE_XZ, C::PushButton, "Space X-Z", 49, 36, 39, 15, WS_TABSTOP},
            {S::IDC_SPACE_YZ, C::PushButton, "Space Y-Z", 91, 36, 39, 15, WS_TABSTOP},
            {S::IDC_APPLY, C::PushButton, "Apply", 133, 36, 39, 15, WS_TABSTOP},
        },
});

// Only the first button carries WS_GROUP, so the four form a single group. There is no confirming
// button: a click on a size starts the scaling at once.
const afxui::DialogTemplateRegistration registerDimension({
    .id = D::IDD,
    .caption = "Dimensional scale",
    .cx = 165,
    .cy = 26,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kModeless,
    .controls =
        {
            {D::IDC_512, C::RadioButton, "512", 7, 8, 35, 10, WS_GROUP | WS_TABSTOP},
            {D::IDC_256, C::RadioButton, "256", 47, 8, 35, 10},
            {D::IDC_128, C::RadioButton, "128", 87, 8, 35, 10},
            {D::IDC_64, C::RadioButton, "64", 127, 8, 31, 10},
        },
});

// Built like the dimension template, but IDC_256 and IDC_512 have other values in this class, so
// the ids must be taken through G and not through D.
const afxui::DialogTemplateRegistration registerGray({
    .id = G::IDD,
    .caption = "Gray Scale",
    .cx = 165,
    .cy = 26,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kModeless,
    .controls =
        {
            {G::IDC_256, C::RadioButton, "256", 7, 8, 35, 10, WS_GROUP | WS_TABSTOP},
            {G::IDC_512, C::RadioButton, "512", 47, 8, 35, 10},
            {G::IDC_768, C::RadioButton, "768", 87, 8, 35, 10},
            {G::IDC_1024, C::RadioButton, "1024", 127, 8, 31, 10},
        },
});

}  // namespace

// ---- axis transforms

IMPLEMENT_DYNAMIC(CDlgXYZTransform, CDialog)

BEGIN_MESSAGE_MAP(CDlgXYZTransform, CDialog)
  ON_BN_CLICKED(CDlgXYZTransform::IDC_X_TO_Y, &CDlgXYZTransform::OnXtoY)
  ON_BN_CLICKED(CDlgXYZTransform::IDC_X_TO_Z, &CDlgXYZTransform::OnXtoZ)
  ON_BN_CLICKED(CDlgXYZTransform::IDC_Y_TO_Z, &CDlgXYZTransform::OnYtoZ)
  ON_BN_CLICKED(CDlgXYZTransform::IDC_REVERSE_X, &CDlgXYZTransform::OnReverseX)
  ON_BN_CLICKED(CDlgXYZTransform::IDC_REVERSE_Y, &CDlgXYZTransform::OnReverseY)
  ON_BN_CLICKED(CDlgXYZTransform::IDC_REVERSE_Z, &CDlgXYZTransform::OnReverseZ)
END_MESSAGE_MAP()

void CDlgXYZTransform::run(int (CAnaDatProcessqv::*operation)()) {
  // Each button handler passes the processor member it wants, and this is the one place that
  // checks for a processor. The operation's int result is dropped, so both windows are redrawn
  // whatever it returns.
  if (!processor) return;
  (processor->*operation)();
  // The redraws come after the operation so that the windows show the transformed volume.
  parentWnd.redraw(true);
  secondWnd.redraw(true);
}

void CDlgXYZTransform::OnXtoY() { run(&CAnaDatProcessqv::flipX2Y); }
void CDlgXYZTransform::OnXtoZ() { run(&CAnaDatProcessqv::flipX2Z); }
void CDlgXYZTransform::OnYtoZ() { run(&CAnaDatProcessqv::flipY2Z); }
void CDlgXYZTransform::OnReverseX() { run(&CAnaDatProcessqv::reverseX); }
void CDlgXYZTransform::OnReverseY() { run(&CAnaDatProcessqv::reverseY); }
void CDlgXYZTransform::OnReverseZ() { run(&CAnaDatProcessqv::reverseZ); }

// The first exchange subclasses the static control with axesPicture. Without that, WM_PAINT would
// stay with the plain static and CStXYZAxes::OnPaint would not run.
void CDlgXYZTransform::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_AXES, axesPicture);
}

IMPLEMENT_DYNAMIC(CStXYZAxes, CStatic)

BEGIN_MESSAGE_MAP(CStXYZAxes, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStXYZAxes::OnPaint() {
  // Constructed before either branch because CPaintDC validates the update region; a paint handler
  // that skipped it would be sent WM_PAINT again and again.
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  CBitmap picture;
  // A failed load is no error here: control falls through to the drawn axes below.
  if (afxui::loadBitmapResource(picture, static_cast<UINT>(CDlgXYZTransform::IDB_AXES))) {
    // GetBitmap supplies the source size, so the whole picture is stretched to the control
    // whatever its dimensions; the aspect ratio is not kept.
    BITMAP info{};
    picture.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&picture);
    dc.StretchBlt(0, 0, r.Width(), r.Height(), &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // The old bitmap goes back in before memory and picture are destroyed, since GDI does not
    // delete a bitmap that is still selected into a device context.
    memory.SelectObject(old);
    return;
  }
  dc.FillSolidRect(&r, RGB(255, 255, 255));
  // The origin sits left of and below the centre to leave room for X to the right, Y upwards and Z
  // down to the left. In a client area of 180 by 150 it is (60, 100) and len is 75, so X ends at
  // (135, 100), Y at (60, 25) and Z at (23, 137).
  const CPoint o(r.Width() / 3, r.Height() * 2 / 3);
  const int len = r.Height() / 2;
  dc.MoveTo(o);
  dc.LineTo(o.x + len, o.y);
  dc.MoveTo(o);
  dc.LineTo(o.x, o.y - len);
  dc.MoveTo(o);
  dc.LineTo(o.x - len / 2, o.y + len / 2);
  // Transparent text keeps the letters from painting a background box over the lines.
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(o.x + len + 2, o.y - 6, CString("X"));
  dc.TextOut(o.x + 3, o.y - len - 4, CString("Y"));
  dc.TextOut(o.x - len / 2 - 10, o.y + len / 2 - 6, CString("Z"));
}

// ---- spacings

IMPLEMENT_DYNAMIC(CDlg3DPtSpace, CDialog)

BEGIN_MESSAGE_MAP(CDlg3DPtSpace, CDialog)
  ON_BN_CLICKED(CDlg3DPtSpace::IDC_SPACE_XY, &CDlg3DPtSpace::OnSpaceXY)
  ON_BN_CLICKED(CDlg3DPtSpace::IDC_SPACE_XZ, &CDlg3DPtSpace::OnSpaceXZ)
  ON_BN_CLICKED(CDlg3DPtSpace::IDC_SPACE_YZ, &CDlg3DPtSpace::OnSpaceYZ)
  ON_BN_CLICKED(CDlg3DPtSpace::IDC_APPLY, &CDlg3DPtSpace::OnApply)
END_MESSAGE_MAP()

void CDlg3DPtSpace::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Millimetres divide by the spacings: a spacing of 0 or below is never applied.
  DDX_Text(pDX, IDC_SPACE_X, spaceX);
  // Each range check has to follow its own DDX_Text directly, because a failing check reports on
  // the control exchanged last. A failure also ends the exchange, so the fields after it are not
  // read.
  DDV_MinMaxDouble(pDX, spaceX, 1e-6, 1e6);
  DDX_Text(pDX, IDC_SPACE_Y, spaceY);
  DDV_MinMaxDouble(pDX, spaceY, 1e-6, 1e6);
  DDX_Text(pDX, IDC_SPACE_Z, spaceZ);
  DDV_MinMaxDouble(pDX, spaceZ, 1e-6, 1e6);
}

// Copies from the volume to the members; nothing flows back until OnApply.
int CDlg3DPtSpace::loadSpacings() {
  CAnaDataqv* volume = processor ? processor->anaData : nullptr;
  if (!volume) return 0;
  spaceX = volume->spaceX;
  spaceY = volume->spaceY;
  spaceZ = volume->spaceZ;
  // Before the window exists only the members are set. The initial exchange of the base dialog
  // then writes them into the edits.
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// Shared by the three exchange buttons. The swap is done by the processor, and the volume's own
// viewers are invalidated instead of a single window.
void CDlg3DPtSpace::exchange(int (CAnaDatProcessqv::*operation)()) {
  if (!processor) return;
  (processor->*operation)();
  // The volume is looked up after the operation, and a processor without one has nothing to
  // repaint.
  if (processor->anaData) processor->anaData->invalidateAllDataViewer(false);
}

void CDlg3DPtSpace::OnSpaceXY() { exchange(&CAnaDatProcessqv::exchangeSpaceX_Y); }
void CDlg3DPtSpace::OnSpaceXZ() { exchange(&CAnaDatProcessqv::exchangeSpaceX_Z); }
void CDlg3DPtSpace::OnSpaceYZ() { exchange(&CAnaDatProcessqv::exchangeSpaceY_Z); }

// Moves the edits to the volume in two stages: UpdateData fills and checks the members, then the
// members are copied on.
void CDlg3DPtSpace::OnApply() {
  CAnaDataqv* volume = processor ? processor->anaData : nullptr;
  if (!volume) return;
  // All three are read before any is applied, so a refused field changes nothing.
  const double keep[3] = {spaceX, spaceY, spaceZ};
  // With 0.5, 0 and 2 typed, X is already stored as 0.5 when Y is refused and Z is never read.
  // Restoring all three members undoes that partial read, and the volume has not been touched yet.
  if (!UpdateData(TRUE)) {
    spaceX = keep[0], spaceY = keep[1], spaceZ = keep[2];
    return;
  }
  volume->spaceX = spaceX;
  volume->spaceY = spaceY;
  volume->spaceZ = spaceZ;
  // The selection box holds its own copy of the spacings and would go on using the old ones if
  // only the volume were changed. A volume may have no box.
  if (C3DSelectqv* box = volume->get3DSelectqv()) {
    box->m_dResX = spaceX;
    box->m_dResY = spaceY;
    box->m_dResZ = spaceZ;
  }
  // Comes last so that the viewers repaint with the volume and its box already in agreement.
  volume->invalidateAllDataViewer(false);
}

// ---- dimension scale

IMPLEMENT_DYNAMIC(CDlgAnaDataProcessqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgAnaDataProcessqv, CDialog)
  ON_BN_CLICKED(CDlgAnaDataProcessqv::IDC_512, &CDlgAnaDataProcessqv::On512)
  ON_BN_CLICKED(CDlgAnaDataProcessqv::IDC_256, &CDlgAnaDataProcessqv::On256)
  ON_BN_CLICKED(CDlgAnaDataProcessqv::IDC_128, &CDlgAnaDataProcessqv::On128)
  ON_BN_CLICKED(CDlgAnaDataProcessqv::IDC_64, &CDlgAnaDataProcessqv::On64)
END_MESSAGE_MAP()

// 128, 256 and 512 are followed by the renderer's refresh and a repaint of the parent; 64 is not.
void CDlgAnaDataProcessqv::scale(int (CAnaDatProcessqv::*operation)()) {
  if (!processor) return;
  (processor->*operation)();
  // The renderer is optional. Its three steps run after the operation so that they work on the
  // rescaled volume.
  if (CAtmDta2DRndqv* renderer = processor->renderer) {
    renderer->checkDataRange();
    renderer->autoFocusView();
    renderer->prepare2DisplayAll();
  }
  parentWnd.redraw(true);
}

void CDlgAnaDataProcessqv::On512() { scale(&CAnaDatProcessqv::scaleDimensionTo512); }
void CDlgAnaDataProcessqv::On256() { scale(&CAnaDatProcessqv::scaleDimensionTo256); }
void CDlgAnaDataProcessqv::On128() { scale(&CAnaDatProcessqv::scaleDimensionTo128); }
// Calls the processor directly instead of going through scale, and therefore needs its own check
// for a processor.
void CDlgAnaDataProcessqv::On64() {
  if (processor) processor->scaleDimensionTo64();
}

// ---- grey scale

IMPLEMENT_DYNAMIC(CDlgAnaDataGrayScaleqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgAnaDataGrayScaleqv, CDialog)
  ON_BN_CLICKED(CDlgAnaDataGrayScaleqv::IDC_256, &CDlgAnaDataGrayScaleqv::On256)
  ON_BN_CLICKED(CDlgAnaDataGrayScaleqv::IDC_512, &CDlgAnaDataGrayScaleqv::On512)
  ON_BN_CLICKED(CDlgAnaDataGrayScaleqv::IDC_768, &CDlgAnaDataGrayScaleqv::On768)
  ON_BN_CLICKED(CDlgAnaDataGrayScaleqv::IDC_1024, &CDlgAnaDataGrayScaleqv::On1024)
END_MESSAGE_MAP()

void CDlgAnaDataGrayScaleqv::scale(int (CAnaDatProcessqv::*operation)()) {
  if (!processor) return;
  {
    // The inner block limits the wait cursor to the operation itself; it is gone before the range
    // check and the redraw.
    CWaitCursor wait;
    (processor->*operation)();
  }
  // Here the range is checked on the volume, not on the renderer as in the dimension dialog, so it
  // happens even without a renderer. It precedes the renderer's steps, which then work with the
  // updated range.
  if (processor->anaData) processor->anaData->checkDataRange();
  if (CAtmDta2DRndqv* renderer = processor->renderer) {
    renderer->autoFocusView();
    renderer->prepare2DisplayAll();
  }
  // The parent is redrawn last, after the renderer has prepared its display.
  parentWnd.redraw(true);
}

// The four handlers differ only in the operation they pass; the checks and the refresh live in
// scale.
void CDlgAnaDataGrayScaleqv::On256() { scale(&CAnaDatProcessqv::scaleGrayTo256); }
void CDlgAnaDataGrayScaleqv::On512() { scale(&CAnaDatProcessqv::scaleGrayTo512); }
void CDlgAnaDataGrayScaleqv::On768() { scale(&CAnaDatProcessqv::scaleGrayTo768); }
void CDlgAnaDataGrayScaleqv::On1024() { scale(&CAnaDatProcessqv::scaleGrayTo1024); }
