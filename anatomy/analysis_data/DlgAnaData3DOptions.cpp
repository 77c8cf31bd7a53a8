// The 3D display option dialogs of a volume list: templates, filling from the current item and
// the changes each control makes to it.
#include "anatomy/analysis_data/DlgAnaData3DOptions.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"

#include <algorithm>
#include <cmath>

namespace {

using C = afxui::Control;

constexpr DWORD kToolStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// ES_AUTOHSCROLL lets a number longer than the 50 unit wide coordinate fields be typed in full.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

using R = CDlgAnaData3DRenderModuleOption;
// The order of the controls carries meaning: DDX_Radio numbers the radios of a group from the one
// with WS_GROUP up to the next control with that style. The "Merge" box therefore closes the
// module group, which gives Fast 0, Safe 1, Smoggy 2 and Raw 3, the numbers stored in
// renderModule. Moving a row or dropping a WS_GROUP changes what gets stored.
const afxui::DialogTemplateRegistration registerRender({
    .id = R::IDD,
    .caption = "Render",
    .cx = 65,
    .cy = 154,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = kToolStyle,
    .controls =
        {
            {IDC_STATIC, C::GroupBox, "Module", 4, 4, 57, 66},
            {R::IDC_FAST, C::RadioButton, "Fast", 10, 15, 46, 10, WS_GROUP | WS_TABSTOP},
            {R::IDC_SAFE, C::RadioButton, "Safe", 10, 28, 46, 10},
            {R::IDC_SMOGGY, C::RadioButton, "Smoggy", 10, 41, 46, 10},
            {R::IDC_RAW, C::RadioButton, "Raw", 10, 54, 46, 10},
            {IDC_STATIC, C::GroupBox, "Merge", 4, 74, 57, 54, WS_GROUP},
            {R::IDC_MERGE_NON, C::RadioButton, "Merge Non", 10, 85, 48, 10, WS_GROUP | WS_TABSTOP},
            {R::IDC_MERGE_DIPOLE, C::RadioButton, "Merge Dipole", 10, 98, 48, 10},
            {R::IDC_MERGE_VLMSRC, C::RadioButton, "Merge VlmSrc", 10, 111, 48, 10},
            {R::IDC_COLOR_ENHANCE, C::CheckBox, "Color Enhance", 6, 136, 55, 10, WS_GROUP | WS_TABSTOP},
        },
    .exStyle = WS_EX_TOOLWINDOW,
});

// The mark components: radio, text and the mkComponents value; the index is the row.
struct Component {
  // The ids follow no order, so nothing may be worked out from them; the row position and the
  // value are what tie a radio to the volume.
  int id;
  const char* text;
  int value;
};
// Row i must hold the value 100 + i, because CDlgAnaDataDrawOption::fillFromItem subtracts 100
// from the volume's code to find the radio to check. A new component goes at the end with the next
// value, and its id must lie within the 2559 to 2827 range of the message map or its clicks never
// reach OnButton.
constexpr Component kComponents[] = {
    {2559, "All points", 100},          {2810, "All Mks Points", 101},     {2565, "Mks 1-3 Points", 102},
    {2561, "MK1 points", 103},          {2573, "MK2  points", 104},        {2806, "MK3 points", 105},
    {2820, "Mk4 Fill Points", 106},     {2562, "Non-MK1  points", 107},    {2575, "Non-MK2  points", 108},
    {2826, "Non-MK3 points", 109},      {2827, "Non-MK4 fill points", 110}, {2818, "Non-Mks points", 111},
};
constexpr int kComponentCount = static_cast<int>(std::size(kComponents));

// The contrast bar's position for a contrast: contrast * 80 truncated, within +-2^30 so that a
// huge contrast from a volume file still becomes an int; one that is no number gives 0.
int contrastPosition(double contrast) {
  // A contrast of 1.25 gives position 100, and 5.0 gives 400, the end of the bar.
  const double p = contrast * 80;
  // This test has to come before the clamp: std::clamp passes a NaN through, and converting a NaN
  // to int is undefined.
  if (std::isnan(p)) return 0;
  constexpr double limit = 1 << 30;
  return static_cast<int>(std::clamp(p, -limit, limit));
}

using M = CDlgAnaDataDrawOption;
// Built by a function rather than a plain initializer so that the radios come from kComponents and
// the dialog cannot drift from the table.
afxui::DialogTemplate markTemplate() {
  afxui::DialogTemplate t{
      .id = M::IDD,
      .caption = "Mark Options",
      .cx = 86,
      .cy = 244,
      .fontName = "MS Sans Serif",
      .fontSize = 8,
      .style = kToolStyle,
      .controls = {{IDC_STATIC, C::GroupBox, "Show components", 4, 4, 78, 162}},
      .exStyle = WS_EX_TOOLWINDOW,
  };
  // Rows are 12 units apart: row 0 sits at y 15 and row 11 at 147, ending at 157 inside the group
  // box that ends at 166. Another row needs a look at the box height and at the colour block below
  // it. Only row 0 carries WS_GROUP, which makes all the rows one radio group.
  for (int i = 0; i < kComponentCount; ++i)
    t.controls.push_back({kComponents[i].id, C::RadioButton, kComponents[i].text, 9, 15 + 12 * i, 72, 10,
                          i == 0 ? DWORD(WS_GROUP | WS_TABSTOP) : DWORD(0)});
  // The WS_GROUP on the "Color" box ends the radio group above, so these buttons must be appended
  // after the components.
  const afxui::DialogControl colour[] = {
      {IDC_STATIC, C::GroupBox, "Color", 4, 170, 78, 70, WS_GROUP},
      {M::IDC_BASIC, C::PushButton, "Basic", 9, 181, 32, 14, WS_TABSTOP},
      {M::IDC_MARK1, C::PushButton, "Mark 1", 45, 181, 32, 14, WS_TABSTOP},
      {M::IDC_MARK2, C::PushButton, "Mark 2", 9, 200, 32, 14, WS_TABSTOP},
      {M::IDC_MARK3, C::PushButton, "Mark 3", 45, 200, 32, 14, WS_TABSTOP},
      {M::IDC_MARK4, C::PushButton, "Mark 4", 9, 219, 32, 14, WS_TABSTOP},
  };
  t.controls.insert(t.controls.end(), std::begin(colour), std::end(colour));
  return t;
}
// kComponents is constexpr and so already has its values when this initializer runs during static
// initialization.
const afxui::DialogTemplateRegistration registerMark(markTemplate());

using V = CDlgAnaDataViewCtl;
// Each text above a bar has its own id instead of IDC_STATIC because pushTexts rewrites it with
// the current value.
const afxui::DialogTemplateRegistration registerViewCtl({
    .id = V::IDD,
    .caption = "3D Render  Settings",
    .cx = 256,
    .cy = 131,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kToolStyle,
    .controls =
        {
            {V::IDC_MINIMUM_TEXT, C::CenteredText, "View minimum", 7, 10, 242, 8},
            {V::IDC_MINIMUM, C::ScrollBar, "", 7, 20, 242, 8, SBS_HORZ},
            {V::IDC_MAXIMUM_TEXT, C::CenteredText, "View maximum", 7, 34, 242, 8},
            {V::IDC_MAXIMUM, C::ScrollBar, "", 7, 44, 242, 8, SBS_HORZ},
            {V::IDC_BRIGHTNESS_TEXT, C::CenteredText, "Brightness", 7, 58, 242, 8},
            {V::IDC_BRIGHTNESS, C::ScrollBar, "", 7, 68, 242, 8, SBS_HORZ},
            {V::IDC_CONTRAST_TEXT, C::CenteredText, "Contrast", 7, 82, 242, 8},
            {V::IDC_CONTRAST, C::ScrollBar, "", 7, 92, 242, 8, SBS_HORZ},
            {V::IDC_FULL_RANGE, C::PushButton, "Full range", 7, 110, 60, 14, WS_TABSTOP},
            {V::IDC_CHECK_RANGE, C::PushButton, "Check range", 98, 110, 60, 14, WS_TABSTOP},
            {V::IDC_AUTOFIT, C::PushButton, "AutoFit", 189, 110, 60, 14, WS_TABSTOP},
        },
});

using K = CDlgAnaDataCoordinates;
const afxui::DialogTemplateRegistration registerCoordinates({
    .id = K::IDD,
    .caption = "Volume coordinate settings",
    .cx = 166,
    .cy = 113,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kToolStyle,
    .controls =
        {
            {IDC_STATIC, C::GroupBox, " Location", 7, 7, 73, 76},
            {IDC_STATIC, C::Text, "X", 13, 22, 8, 8},
            {K::IDC_LOCATION_X, C::Edit, "", 24, 19, 50, 14, kEdit},
            {IDC_STATIC, C::Text, "Y", 13, 42, 8, 8},
            {K::IDC_LOCATION_Y, C::Edit, "", 24, 39, 50, 14, kEdit},
            {IDC_STATIC, C::Text, "Z", 13, 62, 8, 8},
            {K::IDC_LOCATION_Z, C::Edit, "", 24, 59, 50, 14, kEdit},
            {IDC_STATIC, C::GroupBox, "Orientation", 86, 7, 73, 76},
            {IDC_STATIC, C::Text, "X", 92, 22, 8, 8},
            {K::IDC_ORIENTATION_X, C::Edit, "", 103, 19, 50, 14, kEdit},
            {IDC_STATIC, C::Text, "Y", 92, 42, 8, 8},
            {K::IDC_ORIENTATION_Y, C::Edit, "", 103, 39, 50, 14, kEdit},
            {IDC_STATIC, C::Text, "Z", 92, 62, 8, 8},
            {K::IDC_ORIENTATION_Z, C::Edit, "", 103, 59, 50, 14, kEdit},
            {K::IDC_APPLY, C::PushButton, "Apply", 7, 92, 46, 14, WS_TABSTOP},
            {IDOK, C::DefPushButton, "OK", 60, 92, 46, 14, WS_TABSTOP},
            {IDCANCEL, C::PushButton, "Cancel", 113, 92, 46, 14, WS_TABSTOP},
        },
});

// The current volume is looked up anew on each use and not kept, so a change of the current item
// in the list takes effect at the next click. Callers must expect null, both without a list and
// when the list returns none.
CAnaDataqv* currentOf(CFaceAnaDataqv* face) { return face ? face->getAnaData(-1) : nullptr; }

// Where a scroll code takes a bar, by the usual rules: a line is one step and a page the page
// size, both stopping at the ends; the thumb codes give their (16-bit, signed) position.
int scrollTarget(const CScrollBar& bar, UINT code, UINT pos) {
  // SIF_ALL fetches range, page and position in one call. With a page size of 0 the two page codes
  // leave a position within the range where it is.
  SCROLLINFO info;
  bar.GetScrollInfo(&info, SIF_ALL);
  const int low = info.nMin, high = info.nMax;
  const int page = static_cast<int>(info.nPage);
  switch (code) {
    case SB_LINELEFT: return std::max(low, info.nPos - 1);
    case SB_LINERIGHT: return std::min(high, info.nPos + 1);
    case SB_PAGELEFT: return std::max(low, info.nPos - page);
    case SB_PAGERIGHT: return std::min(high, info.nPos + page);
    case SB_THUMBPOSITION:
    // The thumb position arrives in 16 bits, so the cast to short restores the sign: 65436 becomes
    // -100, which the brightness bar needs. The result is not limited to the bar's range here;
    // callers that need that clamp it themselves.
    case SB_THUMBTRACK: return static_cast<short>(pos);
    case SB_LEFT: return low;
    case SB_RIGHT: return high;
    // SB_ENDSCROLL lands here and keeps the position, so the end of a scroll changes nothing.
    default: return info.nPos;
  }
}

}  // namespace

// "Render" ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgAnaData3DRenderModuleOption, CDialog)

BEGIN_MESSAGE_MAP(CDlgAnaData3DRenderModuleOption, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgAnaData3DRenderModuleOption::IDC_FAST, CDlgAnaData3DRenderModuleOption::IDC_SMOGGY,
                   &CDlgAnaData3DRenderModuleOption::OnChoice)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgAnaData3DRenderModuleOption::IDC_MERGE_NON,
                   CDlgAnaData3DRenderModuleOption::IDC_MERGE_VLMSRC, &CDlgAnaData3DRenderModuleOption::OnChoice)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgAnaData3DRenderModuleOption::IDC_COLOR_ENHANCE,
                   CDlgAnaData3DRenderModuleOption::IDC_COLOR_ENHANCE, &CDlgAnaData3DRenderModuleOption::OnChoice)
END_MESSAGE_MAP()

void CDlgAnaData3DRenderModuleOption::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_FAST, moduleChoice);
  DDX_Radio(pDX, IDC_MERGE_NON, mergeChoice);
  DDX_Check(pDX, IDC_COLOR_ENHANCE, colorEnhance);
}

// Returns 1 when filled and 0 without a current volume, in which case the choices stay as they
// were. A code outside the known ones also keeps the earlier choice instead of leaving the group
// without a checked radio.
int CDlgAnaData3DRenderModuleOption::fillFromItem() {
  CAnaDataqv* item = currentOf(faceAnaData);
  if (!item) return 0;
  if (item->renderModule >= 0 && item->renderModule <= 3) moduleChoice = item->renderModule;
  // The radios are ordered none, dipoles, source image; the item codes 0 none, 1 source image,
  // 2 dipoles.
  if (item->mergeModality == 0) mergeChoice = 0;
  else if (item->mergeModality == 2) mergeChoice = 1;
  else if (item->mergeModality == 1) mergeChoice = 2;
  // The dialog may be filled before its window exists; the members then wait for the first data
  // exchange.
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

void CDlgAnaData3DRenderModuleOption::OnChoice(UINT id) {
  // The message map works with id ranges, which may span ids other than the ones handled here, so
  // the id is checked again.
  const bool ours = (id >= IDC_FAST && id <= IDC_SMOGGY) || id == IDC_MERGE_NON || id == IDC_MERGE_DIPOLE ||
                    id == IDC_MERGE_VLMSRC || id == IDC_COLOR_ENHANCE;
  if (!ours || !UpdateData(TRUE)) return;
  if (CAnaDataqv* item = currentOf(faceAnaData)) {
    item->renderModule = moduleChoice;
    // The inverse of the mapping in fillFromItem: radio 1 (dipoles) stores code 2 and radio 2
    // (source image) stores code 1. Both places must change together, or reopening the dialog
    // shows another choice than the one made.
    static constexpr int kMergeCodes[3] = {0, 2, 1};
    if (mergeChoice >= 0 && mergeChoice <= 2) item->mergeModality = kMergeCodes[mergeChoice];
  }
  renderWnd.redraw(false);
}

// "Mark Options" ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgAnaDataDrawOption, CDialog)

BEGIN_MESSAGE_MAP(CDlgAnaDataDrawOption, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 2559, 2827, &CDlgAnaDataDrawOption::OnButton)
END_MESSAGE_MAP()

void CDlgAnaDataDrawOption::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_ALL_POINTS, componentChoice);
}

int CDlgAnaDataDrawOption::fillFromItem() {
  CAnaDataqv* item = currentOf(faceAnaData);
  if (!item) return 0;
  // Code 104 gives 4, the fifth radio, "MK2 points".
  componentChoice = item->mkComponents - 100;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// The invalidation comes before the redraw so that the views are not drawn from the render
// parameters of the earlier choice. The item must not be null.
void CDlgAnaDataDrawOption::refreshViews(CAnaDataqv* item) {
  item->invalidateVlmRndParam(true);
  linkWnds.redraw(false);
}

// One handler serves the radios and the colour buttons: the table is searched first, and an id it
// does not hold goes on to the switch. Ids known to neither leave without a redraw.
void CDlgAnaDataDrawOption::OnButton(UINT id) {
  CAnaDataqv* item = currentOf(faceAnaData);
  if (!item) return;
  for (const Component& c : kComponents) {
    if (static_cast<UINT>(c.id) != id) continue;
    // Keeps componentChoice in step with the click, so that a later UpdateData(FALSE) does not
    // bring back the earlier radio. The stored value itself comes from the table row, for example
    // 104 for id 2573.
    UpdateData(TRUE);
    item->mkComponents = c.value;
    refreshViews(item);
    return;
  }
  int chosen = 0;
  switch (id) {
    case IDC_BASIC: chosen = item->setDrawBasicColor(); break;
    case IDC_MARK1: chosen = item->setDrawMark1Color(); break;
    case IDC_MARK2: chosen = item->setDrawMark2Color(); break;
    case IDC_MARK3: chosen = item->setDrawMark3Color(); break;
    case IDC_MARK4: chosen = item->setDrawColorMks(); break;
    default: return;
  }
  (void)chosen;
  // Runs for each of the five colour buttons whatever the setter returned.
  refreshViews(item);
}

// "3D Render  Settings" -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgAnaDataViewCtl, CDialog)

BEGIN_MESSAGE_MAP(CDlgAnaDataViewCtl, CDialog)
  ON_WM_PAINT()
  ON_WM_HSCROLL()
  ON_BN_CLICKED(CDlgAnaDataViewCtl::IDC_FULL_RANGE, &CDlgAnaDataViewCtl::OnFullRange)
  ON_BN_CLICKED(CDlgAnaDataViewCtl::IDC_CHECK_RANGE, &CDlgAnaDataViewCtl::OnCheckRange)
  ON_BN_CLICKED(CDlgAnaDataViewCtl::IDC_AUTOFIT, &CDlgAnaDataViewCtl::OnAutoFit)
END_MESSAGE_MAP()

void CDlgAnaDataViewCtl::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The bars are attached here, during the first exchange; until then the members have no window
  // to scroll.
  DDX_Control(pDX, IDC_MINIMUM, minimumBar);
  DDX_Control(pDX, IDC_MAXIMUM, maximumBar);
  DDX_Control(pDX, IDC_BRIGHTNESS, brightnessBar);
  DDX_Control(pDX, IDC_CONTRAST, contrastBar);
  DDX_Text(pDX, IDC_CONTRAST_TEXT, contrastText);
  DDX_Text(pDX, IDC_BRIGHTNESS_TEXT, brightnessText);
  DDX_Text(pDX, IDC_MAXIMUM_TEXT, maximumText);
  DDX_Text(pDX, IDC_MINIMUM_TEXT, minimumText);
}

BOOL CDlgAnaDataViewCtl::OnInitDialog() {
  // The base call must come first, since its data exchange attaches the four bars that the lines
  // below set up.
  CDialog::OnInitDialog();
  brightnessBar.SetScrollRange(-2047, 2047);
  // Positions are eightieths of the contrast, so 1 to 400 stands for 0.0125 to 5.0. The lower end
  // is 1 so that the bar cannot set a contrast of 0.
  contrastBar.SetScrollRange(1, 400);
  // Starting ranges only: OnHScroll replaces them with the grey range of the volume when one of
  // these two bars is moved.
  maximumBar.SetScrollRange(0, 4094);
  minimumBar.SetScrollRange(0, 4094);
  return TRUE;
}

// Constructing the CPaintDC validates the update region; with an empty handler Windows would send
// WM_PAINT again and again.
void CDlgAnaDataViewCtl::OnPaint() { CPaintDC dc(this); }

CAnaDataqv* CDlgAnaDataViewCtl::currentItem() const { return currentOf(faceAnaData); }

void CDlgAnaDataViewCtl::pushTexts() {
  if (!GetSafeHwnd()) return;
  SetDlgItemText(IDC_CONTRAST_TEXT, contrastText);
  SetDlgItemText(IDC_BRIGHTNESS_TEXT, brightnessText);
  SetDlgItemText(IDC_MAXIMUM_TEXT, maximumText);
  SetDlgItemText(IDC_MINIMUM_TEXT, minimumText);
}

void CDlgAnaDataViewCtl::redrawViews() {
  eraseWnd.redraw(true);
  viewWnd.redraw(false);
}

// Carries the volume's state into bars and texts, the opposite direction to OnHScroll, and changes
// nothing in the volume. Returns 0 without a current volume and then leaves the controls alone.
int CDlgAnaDataViewCtl::refreshControls() {
  CAnaDataqv* item = currentItem();
  if (!item) return 0;
  maximumBar.SetScrollPos(static_cast<int>(item->visibleMax3D));
  maximumText.Format("%s:%I64d", "Maximum", item->visibleMax3D);
  minimumBar.SetScrollPos(static_cast<int>(item->visibleMin3D));
  minimumText.Format("%s:%I64d", "Minimum", item->visibleMin3D);
  brightnessBar.SetScrollPos(static_cast<int>(item->brightness3D));
  brightnessText.Format("%s:%I64d (%d -> %d)", "Lightness", item->brightness3D, -2047, 2047);
  const int p = contrastPosition(item->contrast3D);
  contrastBar.SetScrollPos(p);
  contrastText.Format("Contrast%0.2f:%d (%d - %d)", item->contrast3D, p, 1, 400);
  pushTexts();
  return 1;
}

// Turns a bar movement into a change of the current volume. The views are redrawn only when the
// value really changes, which spares a render for the closing codes of a drag.
void CDlgAnaDataViewCtl::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  CAnaDataqv* item = currentItem();
  if (!item || !bar) return;
  // The bars are told apart by window handle, so it does not matter which CScrollBar object the
  // framework passes in.
  const HWND h = bar->GetSafeHwnd();
  if (h == brightnessBar.GetSafeHwnd()) {
    const int p = scrollTarget(brightnessBar, code, pos);
    brightnessBar.SetScrollPos(p);
    // A thumb position can lie outside the range, so the value is limited before it is stored.
    const INT64 value = std::clamp(p, -2047, 2047);
    if (value != item->brightness3D) {
      item->brightness3D = value;
      brightnessText.Format("Brightness:%d", static_cast<int>(value));
      redrawViews();
    }
  } else if (h == contrastBar.GetSafeHwnd()) {
    const int p = std::clamp(scrollTarget(contrastBar, code, pos), 1, 400);
    contrastBar.SetScrollPos(p);
    const double c = p / 80.0;
    // A contrast that is no number differs from every position, so the bar can replace it.
    if (!(std::fabs(c - item->contrast3D) <= 0.01)) {
      item->contrast3D = c;
      contrastText.Format("contrast%0.2f:%d (%d - %d)", c, p, 1, 400);
      redrawViews();
    }
  } else if (h == maximumBar.GetSafeHwnd() || h == minimumBar.GetSafeHwnd()) {
    const bool upper = h == maximumBar.GetSafeHwnd();
    CScrollBar& b = upper ? maximumBar : minimumBar;
    const INT64 current = upper ? item->visibleMax3D : item->visibleMin3D;
    // The range is set before the position because a scroll bar limits its position to the range
    // it has at that moment.
    b.SetScrollRange(static_cast<int>(item->grayMin), static_cast<int>(item->grayMax));
    b.SetScrollPos(static_cast<int>(current));
    INT64 value = current;
    // These bars do not use scrollTarget: a page is a fixed 10 grey values, and steps start from
    // the volume's value rather than the bar's position. Codes without a case leave the value as
    // it is.
    switch (code) {
      case SB_LINELEFT: value -= 1; break;
      case SB_LINERIGHT: value += 1; break;
      case SB_PAGELEFT: value -= 10; break;
      case SB_PAGERIGHT: value += 10; break;
      case SB_THUMBTRACK: value = static_cast<short>(pos); break;
      default: break;
    }
    if (value != current) {
      if (upper) {
        item->setVisibleRange3D(item->visibleMin3D, value);
        // The text is made from the volume's value after the call, not from the requested one, so
        // it shows what setVisibleRange3D actually left there.
        maximumText.Format("Maximum: %d", static_cast<int>(item->visibleMax3D));
      } else {
        item->setVisibleRange3D(value, item->visibleMax3D);
        minimumText.Format("Minimum:%d", static_cast<int>(item->visibleMin3D));
        b.SetScrollPos(static_cast<int>(item->visibleMin3D));
      }
      redrawViews();
    }
  }
  pushTexts();
}

// The shared ending of the three buttons. The volume must be changed before this call, since the
// bars and texts are read back from it.
void CDlgAnaDataViewCtl::afterButton() {
  refreshControls();
  redrawViews();
}

void CDlgAnaDataViewCtl::OnFullRange() {
  CAnaDataqv* item = currentItem();
  if (!item) return;
  item->autfit3DVisibleRange();
  afterButton();
}

void CDlgAnaDataViewCtl::OnCheckRange() {
  CAnaDataqv* item = currentItem();
  if (!item) return;
  item->checkDataRange();
  afterButton();
}

void CDlgAnaDataViewCtl::OnAutoFit() {
  CAnaDataqv* item = currentItem();
  if (!item) return;
  item->autoFit3DrendBrightContrst();
  afterButton();
}

// "Volume coordinate settings" ----------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgAnaDataCoordinates, CDialog)

BEGIN_MESSAGE_MAP(CDlgAnaDataCoordinates, CDialog)
  ON_BN_CLICKED(CDlgAnaDataCoordinates::IDC_APPLY, &CDlgAnaDataCoordinates::OnApply)
END_MESSAGE_MAP()

void CDlgAnaDataCoordinates::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_LOCATION_X, locationX);
  DDX_Text(pDX, IDC_LOCATION_Y, locationY);
  DDX_Text(pDX, IDC_LOCATION_Z, locationZ);
  DDX_Text(pDX, IDC_ORIENTATION_X, orientationX);
  DDX_Text(pDX, IDC_ORIENTATION_Y, orientationY);
  DDX_Text(pDX, IDC_ORIENTATION_Z, orientationZ);
}

// A volume deleted from the list since the dialog was filled is never touched.
CAnaDataqv* CDlgAnaDataCoordinates::liveItem() const {
  // The stored pointer is only compared with the list's entries and not dereferenced, as its
  // volume may be gone. Without an owner there is no list to ask and the pointer is taken as it
  // is.
  if (!anaData) return nullptr;
  if (!owner) return anaData;
  for (int i = 0; i < owner->getTotalVolumeItem(); ++i)
    if (owner->getAnaData(i) == anaData) return anaData;
  return nullptr;
}

// Uses the volume the dialog was opened for, not the list's current one, so selecting another
// volume does not redirect the edits. Returns 0 and keeps the fields when that volume is gone.
int CDlgAnaDataCoordinates::fillFromItem() {
  CAnaDataqv* item = liveItem();
  if (!item) return 0;
  locationX = item->lftPstBtmMm.centreX;
  locationY = item->lftPstBtmMm.centreY;
  locationZ = item->lftPstBtmMm.centreZ;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

void CDlgAnaDataCoordinates::OnApply() {
  CAnaDataqv* item = liveItem();
  // UpdateData returns FALSE when a field holds no valid number; the volume then keeps its
  // position and nothing is redrawn.
  if (!item || !UpdateData(TRUE)) return;
  item->setXYZidoMm(locationX, locationY, locationZ);
  targetWnd.redraw(false);
}

// Closes without a data exchange, so an invalid field cannot hold the dialog open. Values reach
// the volume through OnApply alone.
void CDlgAnaDataCoordinates::OnOK() { EndDialog(IDOK); }
