// The template and native viewer: its template and menu, the views' painting, the open and
// zoom commands, the layout on resizing and the slice scroll bars.
#include "display/temp_native/DlgTempNatvRegist.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/Menu.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_temp_native_data/FaceAnaTempNatvData.h"
#include "display/temp_native/AnaTempNatv2D.h"

#include <algorithm>

using namespace tempnative;

namespace {

using afxui::Control;

// Runs a dialog with three slice views, one per plane, that paint through one shared renderer. A
// scroll bar or menu command changes the template's slice, the zoom or the open volumes and then
// invalidates views; the visible picture is made later, when a view's paint calls render. There
// the pair is looked up again, an unfitted view is fitted, and the template and then the native
// are drawn into a memory bitmap that is copied to the window. The plane codes 10, 11 and 12 tie
// views, bars and volume axes together.
const afxui::DialogTemplateRegistration registerViewer({
    .id = CDlgTempNatvRegist::IDD,
    .caption = "Template and Native Images",
    .cx = 703,
    .cy = 257,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {IDOK, Control::DefPushButton, "OK", 646, 238, 50, 14},
        {IDC_CORONAL_VIEW, Control::Text, "", 7, 7, 223, 200, SS_NOTIFY},
        {IDC_ANTERIOR, Control::Text, "Anterior", 7, 211, 30, 8},
        {IDC_CORONAL_BAR, Control::ScrollBar, "", 40, 210, 157, 10, SBS_HORZ},
        {IDC_POSTERIOR, Control::RightText, "Posterior", 200, 211, 30, 8},
        {IDC_AXIAL_VIEW, Control::Text, "", 240, 7, 223, 200, SS_NOTIFY},
        {IDC_INFERIOR, Control::Text, "Inferior", 240, 211, 30, 8},
        {IDC_AXIAL_BAR, Control::ScrollBar, "", 273, 210, 157, 10, SBS_HORZ},
        {IDC_SUPERIOR, Control::RightText, "Superior", 433, 211, 30, 8},
        {IDC_SAGITTAL_VIEW, Control::Text, "", 473, 7, 223, 200, SS_NOTIFY},
        {IDC_RIGHT, Control::Text, "Right", 473, 211, 30, 8},
        {IDC_SAGITTAL_BAR, Control::ScrollBar, "", 506, 210, 157, 10, SBS_HORZ},
        {IDC_LEFT, Control::RightText, "Left", 666, 211, 30, 8},
        {IDC_LIST_A, Control::DropDownList, "", 7, 238, 80, 60, CBS_DROPDOWNLIST},
        {IDC_LIST_B, Control::DropDownList, "", 95, 238, 80, 60, CBS_DROPDOWNLIST},
    },
    .menu = IDM_TEMP_NATIVE});

// This has to stand above the menu registration, because objects at file level are initialised
// from top to bottom and the menu's item list takes it in.
const afxui::MenuItem separator{0, "", {}};
const afxui::MenuTemplateRegistration registerViewerMenu({
    .id = IDM_TEMP_NATIVE,
    .items = {
        {0, "File", {{ID_OPEN_TEMPLATE, "Open Template", {}}, {ID_OPEN_NATIVE, "Open Native (individual)", {}}, separator}},
        {0,
         "View",
         {{0, "Set Zoom", {{ID_ZOOM_1, "Zoom 1", {}}, {ID_ZOOM_2, "Zoom 2", {}}, {ID_ZOOM_3, "Zoom 3", {}}}}}},
    }});

// Returns the address of the volume's own slice field, so the scroll handler can write through it.
// Codes other than 10 and 11 give the Y field, so callers must sort out foreign codes first.
INT64* sliceField(CAnaDataqv& v, int plane) {
  return plane == 10 ? &v.planeZ : plane == 11 ? &v.planeX : &v.planeY;
}

INT64 slicesOf(const CAnaDataqv& v, int plane) { return plane == 10 ? v.dimZ : plane == 11 ? v.dimX : v.dimY; }

}  // namespace

IMPLEMENT_DYNAMIC(CStaticAtn, CStatic)
IMPLEMENT_DYNAMIC(CStaticAtn02Temp, CStaticAtn)
IMPLEMENT_DYNAMIC(CStaticAtn03Native, CStaticAtn02Temp)
IMPLEMENT_DYNAMIC(CStaticAtnqv, CStaticAtn03Native)

BEGIN_MESSAGE_MAP(CStaticAtnqv, CStaticAtn03Native)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticAtn::~CStaticAtn() {
  // The DC goes first because GDI does not delete a bitmap that is still selected into a DC.
  delete memoryDC;
  delete memoryBitmap;
}

CDC* CStaticAtnqv::render() {
  CRect client;
  GetClientRect(&client);
  // The memory picture is kept between paints and made again only when it is missing or the client
  // area has changed size. If that fails, both pointers stay null and the next paint tries again.
  if (!memoryBitmap || !memoryDC || client != lastRect) {
    delete memoryDC;
    delete memoryBitmap;
    memoryDC = nullptr;
    memoryBitmap = nullptr;
    lastRect = client;
    CDC* window = GetDC();
    auto* bitmap = new CBitmap;
    auto* dc = new CDC;
    // A collapsed view has no width or height, so at least one pixel is asked for to get a usable
    // bitmap.
    const bool made = bitmap->CreateCompatibleBitmap(window, std::max(1, client.Width()), std::max(1, client.Height())) &&
                      dc->CreateCompatibleDC(window);
    ReleaseDC(window);
    if (!made) {
      delete dc;
      delete bitmap;
      return nullptr;
    }
    dc->SelectObject(bitmap);
    // Asking for the window's DC may paint the view in between, which made a picture of its
    // own: this one replaces it.
    delete memoryDC;
    delete memoryBitmap;
    memoryBitmap = bitmap;
    memoryDC = dc;
  }
  CDC& dc = *memoryDC;
  // The bitmap still holds the last picture, which would show through wherever the new slices do
  // not reach.
  dc.FillSolidRect(&client, background);
  // The pair is looked up again on every paint: the facade may have made or replaced it.
  if (pairs) pair = pairs->getAnaTempNativeData(-1);
  // The three views share one renderer, so its pair is set again before this view draws.
  if (renderer) renderer->pair = pair;
  if (pair && renderer) {
    CAnaDataqv* templ = pair->templ ? pair->templ->getAnaData(-1) : nullptr;
    // A view not fitted yet (new, or a volume was opened) fits its plane with the zoom that
    // fills it, which also turns fitting on again after a zoom command.
    if (!fitted) {
      if (templ) {
        renderer->autoFit2DShowRectCnt(client, 1, plane, templ);
        fitted = 1;
      } else if (CAnaDataqv* native = pair->native ? pair->native->getAnaData(-1) : nullptr) {
        renderer->autoFit2DShowRectCnt(client, 1, plane, native);
      }
    }
    if (pair->templ) renderer->showStrImg2FidCnt(CAnaTempNatv2D::kTemplate, &dc, plane);
    if (pair->native) renderer->showStrImg2FidCnt(CAnaTempNatv2D::kNative, &dc, plane);
  } else if (!pair) {
    const COLORREF previous = dc.SetTextColor(renderer ? renderer->textColour : 0xFFFFFF);
    const int mode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 10, CString("Template-native viewer does not have data!"));
    dc.SetBkMode(mode);
    dc.SetTextColor(previous);
  }
  return memoryDC;
}

void CStaticAtnqv::OnPaint() {
  // The paint DC is made even if render then returns null: its constructor and destructor validate
  // the area, and without that Windows would go on sending WM_PAINT.
  CPaintDC dc(this);
  CDC* picture = render();
  if (!picture) return;
  dc.BitBlt(0, 0, lastRect.Width(), lastRect.Height(), picture, 0, 0, SRCCOPY);
}

IMPLEMENT_DYNAMIC(CDlgTempNatvRegist, CDialogEx)
IMPLEMENT_DYNAMIC(CDlgTempNatvRegist2Temp, CDlgTempNatvRegist)
IMPLEMENT_DYNAMIC(CDlgTempNatvRegist3Native, CDlgTempNatvRegist2Temp)
IMPLEMENT_DYNAMIC(CDlgTempNatvRegistqv, CDlgTempNatvRegist3Native)

BEGIN_MESSAGE_MAP(CDlgTempNatvRegist, CDialogEx)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgTempNatvRegistqv, CDlgTempNatvRegist3Native)
  ON_COMMAND(ID_OPEN_TEMPLATE, &CDlgTempNatvRegistqv::OnOpenTemplate)
  ON_COMMAND(ID_OPEN_NATIVE, &CDlgTempNatvRegistqv::OnOpenNative)
  ON_COMMAND_RANGE(ID_ZOOM_1, ID_ZOOM_3, &CDlgTempNatvRegistqv::OnZoom)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgTempNatvRegist::CDlgTempNatvRegist(CWnd* parent) : CDialogEx(IDD, parent) {
  // The codes must match sliceField and slicesOf: 10 steps through z, 12 through y and 11 through
  // x.
  coronalView.plane = 10;
  axialView.plane = 12;
  sagittalView.plane = 11;
}

// DDX_Control attaches the members to their windows during the first exchange. Before that
// GetSafeHwnd gives null, which is why other methods test it.
void CDlgTempNatvRegist::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CORONAL_VIEW, coronalView);
  DDX_Control(pDX, IDC_AXIAL_VIEW, axialView);
  DDX_Control(pDX, IDC_SAGITTAL_VIEW, sagittalView);
  DDX_Control(pDX, IDC_CORONAL_BAR, coronalBar);
  DDX_Control(pDX, IDC_AXIAL_BAR, axialBar);
  DDX_Control(pDX, IDC_SAGITTAL_BAR, sagittalBar);
  DDX_Control(pDX, IDC_ANTERIOR, anteriorLabel);
  DDX_Control(pDX, IDC_POSTERIOR, posteriorLabel);
  DDX_Control(pDX, IDC_INFERIOR, inferiorLabel);
  DDX_Control(pDX, IDC_SUPERIOR, superiorLabel);
  DDX_Control(pDX, IDC_RIGHT, rightLabel);
  DDX_Control(pDX, IDC_LEFT, leftLabel);
}

// Hands the renderer and the current pair to the views. Without a renderer or pairs it changes
// nothing, and the bars are not updated either.
void CDlgTempNatvRegist::link() {
  if (!renderer || !pairs) return;
  CAnaTempNativeDataqv* pair = pairs->getAnaTempNativeData(-1);
  renderer->pair = pair;
  for (CStaticAtnqv* view : {&coronalView, &axialView, &sagittalView}) {
    view->renderer = renderer;
    view->pairs = pairs;
    view->pair = pair;
  }
  updateScrollBars();
}

CAnaDataqv* CDlgTempNatvRegist::scrolledVolume() const {
  CAnaTempNativeDataqv* pair = pairs ? pairs->getAnaTempNativeData(-1) : nullptr;
  if (!pair || !pair->templ) return nullptr;
  // The bars move the template only; the native follows it by millimetres when drawn.
  return pair->templ->getAnaData(-1);
}

void CDlgTempNatvRegist::updateScrollBars() {
  CAnaDataqv* v = scrolledVolume();
  const std::pair<CScrollBar*, int> bars[] = {{&coronalBar, 10}, {&axialBar, 12}, {&sagittalBar, 11}};
  for (const auto& [bar, plane] : bars) {
    if (!bar->GetSafeHwnd()) continue;
    const INT64 n = v && v->get3DPtData() ? slicesOf(*v, plane) : 0;
    // The range ends at the last index, so 256 slices give 0 to 255, and no volume gives -1,
    // raised to 0. The cap of 0x7FFF fits the 16 bits in which a scroll message carries the thumb
    // position.
    const int last = static_cast<int>(std::clamp<INT64>(n - 1, 0, 0x7FFF));
    bar->SetScrollRange(0, last);
    bar->SetScrollPos(v ? static_cast<int>(std::clamp<INT64>(*sliceField(*v, plane), 0, last)) : 0);
  }
}

void CDlgTempNatvRegistqv::refitAndRedraw() {
  for (CStaticAtnqv* view : {&coronalView, &axialView, &sagittalView}) {
    // Clearing fitted makes the next paint fit the view again, since a newly opened volume may
    // have another extent. This also replaces a zoom chosen from the menu.
    view->fitted = 0;
    if (view->GetSafeHwnd()) view->Invalidate(TRUE);
  }
  updateScrollBars();
}

void CDlgTempNatvRegistqv::openVolume(bool templ) {
  if (!renderer) return;
  // The pair is the facade's current one; the renderer's copy of it is only a cache.
  if (pairs) renderer->pair = pairs->getAnaTempNativeData(-1);
  if (!renderer->pair) {
    if (!pairs) return;
    CAnaTempNativeDataqv* made = pairs->checkInitAnaTempNativeData(1);
    if (!made) return;
    // The open below goes through renderer->pair, which link sets to the pair just made.
    link();
  }
  if (templ) renderer->pair->openTemplate();
  else renderer->pair->openNative();
  refitAndRedraw();
}

void CDlgTempNatvRegistqv::OnOpenTemplate() { openVolume(true); }
void CDlgTempNatvRegistqv::OnOpenNative() { openVolume(false); }

void CDlgTempNatvRegistqv::OnZoom(UINT id) {
  if (!renderer) return;
  // The fitted flags are left alone, so a view already fitted keeps this zoom on its next paint.
  // The message map lets only the three zoom commands in, so the last branch means zoom 3.
  renderer->autoZoom = 0;
  renderer->set3PlaneZoom(id == ID_ZOOM_1 ? 1.0 : id == ID_ZOOM_2 ? 2.0 : 3.0);
  for (CStaticAtnqv* view : {&coronalView, &axialView, &sagittalView})
    if (view->GetSafeHwnd()) view->Invalidate(TRUE);
}

void CDlgTempNatvRegistqv::OnSize(UINT type, int cx, int cy) {
  CDlgTempNatvRegist3Native::OnSize(type, cx, cy);
  // A size message can arrive while the dialog is being created, before the controls are attached.
  if (!coronalView.GetSafeHwnd()) return;
  // Two columns with a gap of 2 and two rows, each with a strip of 16 below it for labels and bar.
  // A client area of 802 x 632 gives c = 400 and d = 300: the sagittal view starts at x 402, the
  // axial view spans y 316 to 616 and its bar lies at 617.
  const int c = (cx - 2) / 2, d = (cy - 32) / 2;
  struct Row {
    CWnd *view, *left, *bar, *right;
    CRect area;
    int rowTop;
  };
  const Row rows[] = {
      {&coronalView, &anteriorLabel, &coronalBar, &posteriorLabel, CRect(0, 0, c, d), d + 1},
      {&sagittalView, &rightLabel, &sagittalBar, &leftLabel, CRect(c + 2, 0, 2 * c + 2, d), d + 1},
      {&axialView, &inferiorLabel, &axialBar, &superiorLabel, CRect(0, d + 16, c, 2 * d + 16), 2 * d + 17},
  };
  const auto sizeOf = [this](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  for (const Row& row : rows) {
    // In a very small or minimised window c and d can fall below zero, so sizes are kept at 1 or
    // more.
    row.view->MoveWindow(row.area.left, row.area.top, std::max(1, row.area.Width()), std::max(1, row.area.Height()));
    const CRect l = sizeOf(row.left), r = sizeOf(row.right), b = sizeOf(row.bar);
    row.left->MoveWindow(row.area.left, row.rowTop, l.Width(), l.Height());
    row.right->MoveWindow(row.area.right - r.Width(), row.rowTop, r.Width(), r.Height());
    // The labels keep their own widths and the bar takes what is left: 400 pixels with two labels
    // of 45 leave 310.
    const int barLeft = row.area.left + l.Width(), barRight = row.area.right - r.Width();
    row.bar->MoveWindow(barLeft, row.rowTop, std::max(1, barRight - barLeft), b.Height());
  }
}

void CDlgTempNatvRegistqv::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  CAnaDataqv* v = scrolledVolume();
  // MFC passes a null bar when the message comes from the window's own scroll bar, which belongs
  // to no plane.
  if (!v || !bar) return;
  const int id = bar->GetDlgCtrlID();
  const int plane = id == IDC_CORONAL_BAR ? 10 : id == IDC_SAGITTAL_BAR ? 11 : id == IDC_AXIAL_BAR ? 12 : 0;
  if (plane && v->get3DPtData()) {
    // A reference into the volume, so the assignment below moves the template's slice itself.
    INT64& slice = *sliceField(*v, plane);
    INT64 next = slice;
    switch (code) {
      case SB_LINELEFT: next = slice - 1; break;
      case SB_LINERIGHT: next = slice + 1; break;
      case SB_PAGELEFT: next = slice - 10; break;
      case SB_PAGERIGHT: next = slice + 10; break;
      case SB_THUMBTRACK: next = static_cast<int>(pos); break;
      default: break;
    }
    // Codes without a case leave next unchanged and do nothing here, while dragging goes through
    // even on the same slice.
    if (next != slice || code == SB_THUMBTRACK) {
      // The slice is kept inside the volume; the native follows it by millimetres when drawn.
      slice = std::clamp<INT64>(next, 0, std::max<INT64>(0, slicesOf(*v, plane) - 1));
      if (renderer) {
        renderer->setCurrentViewPlane(plane);
        renderer->prepare2Display(v, plane, static_cast<int>(slice));
      }
      CStaticAtnqv& view = plane == 10 ? coronalView : plane == 11 ? sagittalView : axialView;
      // Only this plane's view depends on the slice moved, and the background need not be erased
      // because the paint copies a full picture.
      if (view.GetSafeHwnd()) view.Invalidate(FALSE);
      // Windows does not move the thumb of a scroll bar by itself, so without this it would spring
      // back after a drag.
      bar->SetScrollPos(static_cast<int>(slice));
    }
  }
  CDlgTempNatvRegist3Native::OnHScroll(code, pos, bar);
}
