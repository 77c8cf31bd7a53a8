// The visual-angle calculator: its template and its five conversions.
#include "stimulus/visual/visual_stimulus/DlgVisualAngleCalculate.h"

#include "afx/MessageBox.h"
#include "afxui/BitmapResource.h"

#include <cmath>

namespace {

using afxui::Control;

// Converts between object size, viewing distance and visual angle, and between millimetres and
// pixels. Each button handler follows one path: pull all fields into the members, refuse input it
// cannot use, compute one result from the other members, and push everything back. The members are
// the only shared state, so the result of one conversion is the input of the next; a calculated
// size, for instance, feeds the pixel count. The picture control paints itself, from a bitmap
// resource or from drawn lines, and takes no part in the arithmetic.
const afxui::DialogTemplateRegistration registerVisualAngle({
    .id = IDD_DLG_VISUAL_ANGLE_CALCULATE,
    .caption = "Visual Angle Calculator",
    .cx = 300,
    .cy = 170,
    .controls = {
        {0, Control::Text, "Size (x, mm)", 7, 9, 80, 8},
        {IDC_EDIT_VA_SIZE, Control::Edit, "", 90, 7, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_VA_SIZE, Control::PushButton, "Calculate Size", 160, 7, 70, 14, WS_TABSTOP},
        {0, Control::Text, "Distance (d,mm)", 7, 27, 80, 8},
        {IDC_EDIT_VA_DISTANCE, Control::Edit, "", 90, 25, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_VA_DISTANCE, Control::PushButton, "Calculate Distance", 160, 25, 70, 14, WS_TABSTOP},
        {0, Control::Text, "Angle (Theta,degree)", 7, 45, 80, 8},
        {IDC_EDIT_VA_ANGLE, Control::Edit, "", 90, 43, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_VA_ANGLE, Control::PushButton, "Calculate Angle", 160, 43, 70, 14, WS_TABSTOP},
        {0, Control::Text, " Screen Size (mm)", 7, 71, 80, 8},
        {IDC_EDIT_VA_SCREEN_SIZE, Control::Edit, "", 90, 69, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, " Screen Pixels", 7, 89, 80, 8},
        {IDC_EDIT_VA_SCREEN_PIXELS, Control::Edit, "", 90, 87, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Ratio (Pixel/Size)", 7, 107, 80, 8},
        {IDC_EDIT_VA_RATIO, Control::Edit, "", 90, 105, 60, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, Control::Text, "Number of Pixels", 7, 125, 80, 8},
        {IDC_EDIT_VA_PIXELS, Control::Edit, "", 90, 123, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_VA_PIXELS, Control::PushButton, "Calculate Pixels", 160, 105, 70, 14, WS_TABSTOP},
        {IDC_BUTTON_VA_SIZE_FROM_PIXELS, Control::PushButton, "Calculate Size", 160, 123, 70, 14, WS_TABSTOP},
        {0, Control::Text,
         "Size can be width or height in millimeter (mm). Screen pixels can be obtained from screen resolution.", 7,
         143, 220, 20},
        {IDOK, Control::DefPushButton, "OK", 243, 7, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 243, 25, 50, 14, WS_TABSTOP},
        {IDC_STATIC_VA_PICTURE, Control::Text, "", 236, 45, 57, 90, SS_NOTIFY},
    }});

const char* const kAngleTooLarge = "Angle in degree must be smaller than 360 !?";
// Shared by both pixel conversions, which divide by the screen size.
const char* const kScreenSizeZero = "Screen Size must be large than 0 millimeter (mm) !?";

}  // namespace

IMPLEMENT_DYNAMIC(CStaticVisualAnglePicture, CStatic)

BEGIN_MESSAGE_MAP(CStaticVisualAnglePicture, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStaticVisualAnglePicture::OnPaint() {
  // Must be constructed even if little is drawn: CPaintDC validates the update region, and without
  // that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  CBitmap picture;
  // The bitmap is loaded anew for each paint and released when the function ends, so nothing is
  // cached between paints.
  if (afxui::loadBitmapResource(picture, IDB_VISUAL_ANGLE)) {
    BITMAP info{};
    picture.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&picture);
    // Stretches the whole source to the client area, without keeping its proportions.
    dc.StretchBlt(0, 0, r.Width(), r.Height(), &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // The bitmap has to be out of the memory DC before it is destroyed, since GDI does not delete
    // a bitmap that is still selected.
    memory.SelectObject(old);
    return;
  }
  // The sketch: the eye on the left, the object of size x standing at distance d on the right,
  // and the two lines of sight that enclose the angle.
  dc.FillSolidRect(&r, RGB(255, 255, 255));
  // All points are fractions of the client area, so the sketch scales with the control. At 120 by
  // 60 the eye sits at (20, 30) and the object runs from (100, 10) to (100, 50).
  const int w = r.Width(), h = r.Height();
  const CPoint eye(w / 6, h / 2), top(w * 5 / 6, h / 6), bottom(w * 5 / 6, h * 5 / 6);
  dc.Ellipse(eye.x - w / 10, eye.y - h / 12, eye.x + w / 10, eye.y + h / 12);
  dc.MoveTo(top);
  dc.LineTo(bottom);
  dc.MoveTo(eye);
  dc.LineTo(top);
  dc.MoveTo(eye);
  dc.LineTo(bottom);
  // The horizontal line from the eye to the middle of the object is the distance d, which splits
  // the angle into two equal halves; the formulas below rest on that half angle.
  dc.MoveTo(eye);
  dc.LineTo(bottom.x, eye.y);
  // Keeps the labels from painting a background box over the lines.
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(bottom.x + 2, eye.y - 6, CString("x"));
  dc.TextOut((eye.x + bottom.x) / 2, eye.y + 2, CString("d"));
  dc.TextOut(eye.x + w / 8, eye.y - 14, CString(u"\u03b8"));
}

IMPLEMENT_DYNAMIC(CDlgVisualAngleCalculate, CDialog)

BEGIN_MESSAGE_MAP(CDlgVisualAngleCalculate, CDialog)
  ON_EN_CHANGE(IDC_EDIT_VA_SIZE, &CDlgVisualAngleCalculate::OnSizeOrDistanceChange)
  ON_EN_CHANGE(IDC_EDIT_VA_DISTANCE, &CDlgVisualAngleCalculate::OnSizeOrDistanceChange)
  ON_BN_CLICKED(IDC_BUTTON_VA_ANGLE, &CDlgVisualAngleCalculate::OnCalculateAngle)
  ON_BN_CLICKED(IDC_BUTTON_VA_SIZE, &CDlgVisualAngleCalculate::OnCalculateSize)
  ON_BN_CLICKED(IDC_BUTTON_VA_DISTANCE, &CDlgVisualAngleCalculate::OnCalculateDistance)
  ON_BN_CLICKED(IDC_BUTTON_VA_PIXELS, &CDlgVisualAngleCalculate::OnCalculatePixels)
  ON_BN_CLICKED(IDC_BUTTON_VA_SIZE_FROM_PIXELS, &CDlgVisualAngleCalculate::OnCalculateSizeFromPixels)
END_MESSAGE_MAP()

CDlgVisualAngleCalculate::CDlgVisualAngleCalculate(CWnd* parent) : CDialog(IDD, parent) {}

CDlgVisualAngleCalculate::~CDlgVisualAngleCalculate() = default;

void CDlgVisualAngleCalculate::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Binds the static control to m_ctlPicture, so that its own OnPaint draws it instead of the
  // standard static text.
  DDX_Control(pDX, IDC_STATIC_VA_PICTURE, m_ctlPicture);
  DDX_Text(pDX, IDC_EDIT_VA_SIZE, m_dSize);
  DDX_Text(pDX, IDC_EDIT_VA_DISTANCE, m_dDistance);
  DDX_Text(pDX, IDC_EDIT_VA_ANGLE, m_dAngle);
  DDX_Text(pDX, IDC_EDIT_VA_SCREEN_SIZE, m_dScreenSize);
  DDX_Text(pDX, IDC_EDIT_VA_SCREEN_PIXELS, m_dScreenPixels);
  // The ratio field is read-only for the user but is still exchanged both ways; the pixel
  // conversions overwrite the value read before they use it.
  DDX_Text(pDX, IDC_EDIT_VA_RATIO, m_dRatio);
  DDX_Text(pDX, IDC_EDIT_VA_PIXELS, m_dPixels);
}

BOOL CDlgVisualAngleCalculate::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_VISUAL_ANGLE), TRUE);
  return TRUE;
}

// Parses the two fields one by one instead of calling UpdateData(TRUE), which would also check
// every other field on each keystroke. A failed parse keeps the member's last good number.
void CDlgVisualAngleCalculate::OnSizeOrDistanceChange() {
  CString text;
  double value = 0;
  GetDlgItemText(IDC_EDIT_VA_SIZE, text);
  if (afx::parseDouble(text, value)) m_dSize = value;
  GetDlgItemText(IDC_EDIT_VA_DISTANCE, text);
  if (afx::parseDouble(text, value)) m_dDistance = value;
}

void CDlgVisualAngleCalculate::OnCalculateAngle() {
  if (!UpdateData(TRUE)) return;
  // Half the size over the distance gives the half angle in radians; 114.59156 is 2 * 180 / pi,
  // which doubles it and turns it into degrees. A size of 20 at distance 570 gives atan2(10, 570)
  // = 0.01754, about 2.01 degrees. With atan2 a distance of 0 needs no division: a positive size
  // then gives 180 degrees.
  m_dAngle = std::atan2(0.5 * m_dSize, m_dDistance) * 114.59156;
  UpdateData(FALSE);
}

void CDlgVisualAngleCalculate::OnCalculateSize() {
  if (!UpdateData(TRUE)) return;
  // Checked before anything is computed, so a refused angle leaves the fields as typed.
  if (m_dAngle > 360) {
    AfxMessageBox(CString(kAngleTooLarge));
    return;
  }
  // The inverse of the angle formula: 0.01745329 is pi / 180, and 0.5 takes the half angle.
  // Distance 570 and 2 degrees give 2 * 570 * tan(1 degree), about 19.9.
  m_dSize = 2 * m_dDistance * std::tan(m_dAngle * 0.01745329 * 0.5);
  UpdateData(FALSE);
}

void CDlgVisualAngleCalculate::OnCalculateDistance() {
  if (!UpdateData(TRUE)) return;
  if (m_dAngle > 360) {
    AfxMessageBox(CString(kAngleTooLarge));
    return;
  }
  // The size seen per unit of distance; 2 degrees give about 0.0349, so a size of 20 belongs at a
  // distance of about 573.
  const double t = 2 * std::tan(m_dAngle * 0.01745329 * 0.5);
  // An angle of 0 makes the divisor 0; the distance is then set to 0 instead of dividing.
  m_dDistance = t == 0 ? 0 : m_dSize / t;
  UpdateData(FALSE);
}

void CDlgVisualAngleCalculate::OnCalculatePixels() {
  if (!UpdateData(TRUE)) return;
  if (m_dScreenSize <= 0) {
    AfxMessageBox(CString(kScreenSizeZero));
    return;
  }
  // Pixels per millimetre. Both screen values must be measured along the same direction, width
  // with width or height with height: 1920 pixels over 480 mm give 4, so a size of 20 mm covers 80
  // pixels.
  m_dRatio = m_dScreenPixels / m_dScreenSize;
  m_dPixels = m_dRatio * m_dSize;
  UpdateData(FALSE);
}

void CDlgVisualAngleCalculate::OnCalculateSizeFromPixels() {
  if (!UpdateData(TRUE)) return;
  if (m_dScreenSize <= 0) {
    AfxMessageBox(CString(kScreenSizeZero));
    return;
  }
  // Worked out again from the screen fields, so this button does not depend on the other pixel
  // conversion having run first.
  m_dRatio = m_dScreenPixels / m_dScreenSize;
  // The ratio is the divisor below. Since the screen size is already known to be positive, this
  // catches a pixel count of 0 or less.
  if (m_dRatio <= 0) {
    AfxMessageBox(CString("The number of screen pixels must be large than 0 !?"));
    // Still shows the rejected ratio, while the size stays as it was entered.
    UpdateData(FALSE);
    return;
  }
  // Undoes the pixel conversion: 80 pixels at 4 per millimetre give 20 mm. The result replaces the
  // object size at the top, ready for the angle or distance buttons.
  m_dSize = m_dPixels / m_dRatio;
  UpdateData(FALSE);
}
