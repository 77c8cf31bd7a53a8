// The histogram window and the popup zoom window of the slice renderer.
#include "display/slice_renderer/DlgMIHistogram.h"

#include "display/slice_renderer/AtmDta2DRnd.h"
#include "display/slice_renderer/DlgRendererHooks.h"

#include "afxui/CommonDialogs.h"
#include "afxui/BitmapResource.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>

namespace {

using afxui::Control;

// Runs two windows that stretch a ready picture into their client area. The histogram control lets
// the hooks draw once into a memory bitmap sized from the volume and the current plane; later
// paints and resizes reuse that bitmap. Its renderer and hooks therefore have to be set before the
// dialog runs, as CDlgMIHistogram::showFor does. The zoom popup keeps no picture of its own: it
// magnifies a piece of the source DC at each paint, so that DC must stay valid while the popup can
// paint. One popup is created on first use, then moved, shown and hidden through the caller's
// pointer.
enum : int {
  IDC_HISTOGRAM = 1038,
};

const afxui::DialogTemplateRegistration registerHistogram({
    .id = CDlgMIHistogram::IDD,
    .caption = "Histogram",
    .cx = 366,
    .cy = 237,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls =
        {
            {CDlgMIHistogram::IDC_HEAD, Control::Text, "", 7, 7, 352, 27},
            {IDC_HISTOGRAM, Control::Text, "", 7, 36, 352, 194},
        },
});

const afxui::DialogTemplateRegistration registerPopup({
    .id = CDlgPopupZoominWnd::IDD,
    .caption = "",
    .cx = 200,
    .cy = 200,
    .style = WS_POPUP,
    .controls = {},
});

// Pictures wider or taller than this are not made (no volume of the system comes near it).
constexpr long long kLargestPicture = 32767;

}  // namespace

IMPLEMENT_DYNAMIC(CStCvHistogram, CStatic)

BEGIN_MESSAGE_MAP(CStCvHistogram, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStCvHistogram::~CStCvHistogram() {
  // The DC goes first because GDI does not delete a bitmap that is still selected into one.
  memoryDC.reset();
  memoryBitmap.reset();
}

bool CStCvHistogram::pictureSize(const CAtmDta2DRndqv& r, int& width, int& height) {
  if (!r.anaData) return false;
  const CAnaDataqv& v = *r.anaData;
  // These are the sizes for the coronal plane and for any plane other than the two tested below.
  long long w = v.dimX, h = v.dimY;
  if (r.getCurrentViewPlane() == kPlaneSagittal) w = v.dimZ, h = v.dimY;
  else if (r.getCurrentViewPlane() == kPlaneAxial) w = v.dimX, h = v.dimZ;
  // The limit applies to the doubled height: h = 16383 gives 32766 and passes, h = 16384 gives
  // 32768 and is refused.
  if (w <= 0 || h <= 0 || w > kLargestPicture || 2 * h > kLargestPicture) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(2 * h);
  return true;
}

bool CStCvHistogram::buildPicture(CDC& paintDC) {
  int w = 0, h = 0;
  // Only hooks is tested here; OnPaint has already checked renderer and its volume.
  if (!hooks || !pictureSize(*renderer, w, h)) return false;
  auto bitmap = std::make_unique<CBitmap>();
  auto dc = std::make_unique<CDC>();
  // The bitmap is made compatible with the paint DC because a fresh memory DC holds a monochrome
  // bitmap and would yield another one.
  if (!bitmap->CreateCompatibleBitmap(&paintDC, w, h) || !dc->CreateCompatibleDC(&paintDC)) return false;
  dc->SelectObject(bitmap.get());
  hooks->drawHistogramWnd(dc.get(), CRect(0, 0, w, h));
  // The members are set after every step has succeeded, so a failure leaves memoryDC null and the
  // next paint tries again.
  memoryBitmap = std::move(bitmap);
  memoryDC = std::move(dc);
  m_width = w;
  m_height = h;
  return true;
}

void CStCvHistogram::OnPaint() {
  // The paint DC is created before the early returns because it validates the window; otherwise
  // Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!renderer || !renderer->anaData) return;
  CWaitCursor wait;
  if (!memoryDC && !buildPicture(dc)) return;
  CRect client;
  GetClientRect(&client);
  dc.StretchBlt(0, 0, client.Width(), client.Height(), memoryDC.get(), 0, 0, m_width, m_height, SRCCOPY);
}

IMPLEMENT_DYNAMIC(CDlgMIHistogram, CDialog)

BEGIN_MESSAGE_MAP(CDlgMIHistogram, CDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CDlgMIHistogram::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HISTOGRAM, histogram);
}

BOOL CDlgMIHistogram::OnInitDialog() {
  CDialog::OnInitDialog();
  CBitmap head;
  if (!afxui::loadBitmapResource(head, static_cast<UINT>(IDB_HEAD))) {
    // The program registered no picture: the grey scale from black to white that the
    // histogram's grey values run along.
    constexpr int w = 256, h = 20;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap ramp;
    ramp.CreateCompatibleBitmap(&dc, w, h);
    CBitmap* old = dc.SelectObject(&ramp);
    // One column for each grey level: x = 0 is black and x = 255 is white.
    for (int x = 0; x < w; ++x) dc.FillSolidRect(x, 0, 1, h, RGB(x, x, x));
    dc.SelectObject(old);
    afxui::registerBitmapResource(static_cast<UINT>(IDB_HEAD), ramp);
    afxui::loadBitmapResource(head, static_cast<UINT>(IDB_HEAD));
  }
  if (CWnd* control = GetDlgItem(IDC_HEAD)) afxui::setStaticBitmap(*control, head);
  return TRUE;
}

void CDlgMIHistogram::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before DoDataExchange has attached the
  // control.
  if (!histogram.GetSafeHwnd()) return;
  CRect place;
  histogram.GetWindowRect(&place);
  ScreenToClient(&place);
  // The left and top edges stay, while right and bottom keep a margin of 10: a client of 500 x 400
  // puts them at 490 and 390.
  place.right = cx - 10;
  place.bottom = cy - 10;
  histogram.MoveWindow(&place);
  histogram.Invalidate(FALSE);
}

int CDlgMIHistogram::showFor(CAtmDta2DRndqv* renderer, CAtmDta2DRndDlgHooks* hooks, CWnd* parent, bool show) {
  if (!show) return 0;
  CDlgMIHistogram dialog(parent);
  dialog.histogram.renderer = renderer;
  dialog.histogram.hooks = hooks;
  // The results are 0 for not shown, 1 for OK and 2 for any other way of closing.
  return dialog.DoModal() == IDOK ? 1 : 2;
}

IMPLEMENT_DYNAMIC(CDlgPopupZoominWnd, CDialog)

BEGIN_MESSAGE_MAP(CDlgPopupZoominWnd, CDialog)
  ON_WM_PAINT()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDlgPopupZoominWnd::~CDlgPopupZoominWnd() { DestroyWindow(); }

// TRUE tells Windows the cursor has been dealt with, so it keeps its present shape over the popup.
BOOL CDlgPopupZoominWnd::OnSetCursor(CWnd*, UINT, UINT) { return TRUE; }

void CDlgPopupZoominWnd::OnPaint() {
  CPaintDC dc(this);
  if (!sourceWnd || !sourceDC) return;
  // Zooms below 2, and a zoom that is not a number, paint as 2.
  if (!(zoom >= 2)) zoom = 2;
  CRect client;
  GetClientRect(&client);
  const int width = client.Width(), height = client.Height();
  // The piece copied shrinks as the zoom grows: a client 400 wide at zoom 4 takes 100 source
  // pixels.
  const int sourceWidth = static_cast<int>(width / zoom);
  const int sourceHeight = static_cast<int>(height / zoom);
  const int x = std::max(0, static_cast<int>(centre.x));
  const int y = std::max(0, static_cast<int>(centre.y));
  const int left = sourceEdge(x, sourceWidth);
  const int top = sourceEdge(y, sourceHeight);
  dc.SetStretchBltMode(COLORONCOLOR);
  if (!dc.StretchBlt(0, 0, width, height, sourceDC, left, top, sourceWidth, sourceHeight, SRCCOPY)) {
    dc.TextOut(100, 100, CString("Error"));
    return;
  }
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = dc.SelectObject(&red);
  dc.MoveTo(0, 0);
  // The frame runs at width - 1 and height - 1, the last pixels inside the client area.
  dc.LineTo(width - 1, 0);
  dc.LineTo(width - 1, height - 1);
  dc.LineTo(0, height - 1);
  dc.LineTo(0, 0);
  dc.SelectObject(old);
}

int CDlgPopupZoominWnd::showFor(CDlgPopupZoominWnd*& popup, CWnd* source, CDC* sourceDC, CPoint point, float zoom) {
  if (!popup) {
    auto* made = new CDlgPopupZoominWnd;
    // The caller's pointer is set only after creation succeeds, so a failure leaves it null and a
    // later call can try again.
    if (!made->Create(IDD, nullptr)) {
      delete made;
      return 0;
    }
    popup = made;
  }
  popup->sourceWnd = source;
  popup->sourceDC = sourceDC;
  popup->centre = point;
  popup->zoom = zoom;
  // The point is in the source's client coordinates. The popup keeps it that way for painting, and
  // this copy is converted to place the window.
  CPoint onScreen = point;
  if (source && source->GetSafeHwnd()) source->ClientToScreen(&onScreen);
  // Half the size is subtracted to centre the popup: a point at 500, 300 gives a window from 300,
  // 100 to 700, 500.
  popup->MoveWindow(onScreen.x - 200, onScreen.y - 200, 400, 400);
  // Showing without activation leaves the keyboard focus where it was.
  popup->ShowWindow(SW_SHOWNOACTIVATE);
  popup->Invalidate();
  return 1;
}

int CDlgPopupZoominWnd::hide(CDlgPopupZoominWnd* popup) {
  // The window is kept for the next showFor, which reuses it through the same pointer.
  if (popup && popup->GetSafeHwnd()) popup->ShowWindow(SW_HIDE);
  return 0;
}
