// The shared bindings of the canvas toolbars.
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/StaticCanvas.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "afxui/BitmapResource.h"
#include "afxui/Controls.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/ToolTip.h"

#include <algorithm>
#include <vector>

namespace segtoolbar {

// Gives the canvas toolbars their common steps: finding a button in a table, registering canvas
// gestures and tips, reaching the bound canvas and volume, and putting pictures on buttons. The
// functions keep no state of their own; they work on the CSegmentToolbarLinks passed in, whose
// pointers may be null. An operation calls keepUndo first, changes the volume when that returns
// true, then calls refresh. For pictures, setButtonBitmaps tries the registered resource and falls
// back on drawGlyph, registering the drawn picture so that a later load finds it.
const ToolButton* buttonOf(const ToolButton* table, size_t count, int id) {
  for (size_t i = 0; i < count; ++i)
    if (table[i].id == id) return &table[i];
  return nullptr;
}

void setGestures(const ToolButton* table, size_t count, int firstUpTool,
                 const std::function<int(CStaticCanvas& canvas, int tool)>& run) {
  for (size_t i = 0; i < count; ++i) {
    const int tool = table[i].tool;
    // The boundary code itself belongs to button up: with firstUpTool 150, tool 149 is registered
    // for kDown and tool 150 for kUp.
    const auto phase = tool < firstUpTool ? CSegmentToolbarLink::kDown : CSegmentToolbarLink::kUp;
    CSegmentToolbarLink::Gesture gesture;
    // The lambda holds its own copy of run, because the table entry outlives this call. An empty
    // run leaves gesture empty, which is what takes an entry out.
    if (run) gesture = [run](CStaticCanvas& canvas, int t, CSegmentToolbarLink::Phase) { return run(canvas, t); };
    CSegmentToolbarLink::setGesture(tool, phase, std::move(gesture));
  }
}

int addTips(CWnd& dialog, CToolTipCtrl& tips, const char* dialogTip, const ToolButton* table, size_t count,
            std::initializer_list<std::pair<int, const char*>> extra) {
  if (dialog.GetSafeHwnd() == nullptr || !tips.Create(&dialog)) return 0;
  tips.AddTool(&dialog, dialogTip);
  for (size_t i = 0; i < count; ++i)
    if (CWnd* control = dialog.GetDlgItem(table[i].id)) tips.AddTool(control, table[i].tip);
  for (const auto& [id, text] : extra)
    if (CWnd* control = dialog.GetDlgItem(id)) tips.AddTool(control, text);
  tips.Activate(TRUE);
  return 1;
}

void focusCanvas(const CSegmentToolbarLinks& links) {
  if (links.m_pCanvas != nullptr && links.m_pCanvas->GetSafeHwnd() != nullptr) links.m_pCanvas->SetFocus();
}

// The cast also gives null when the bound control is a plain CStatic, so callers need one null
// test for both cases.
CStaticCanvas* canvasOf(const CSegmentToolbarLinks& links) { return dynamic_cast<CStaticCanvas*>(links.m_pCanvas); }

CAnaDataqv* volumeOf(const CSegmentToolbarLinks& links) {
  return links.m_pPtSet != nullptr ? links.m_pPtSet->m_pAnaData : nullptr;
}

// True means the caller may go on, not that a copy exists: a volume without voxels passes with no
// copy made, while a null volume or a failed copy stops the operation.
bool keepUndo(CAnaDataqv* volume) {
  if (volume == nullptr) return false;
  // A volume without voxels has nothing to copy; the operation itself reports it.
  if (!volume->hasAnaData()) return true;
  // When the copy cannot be made the volume has said so ("Not enough memory for cloning").
  return volume->_11keepUdAnaData() != 0;
}

int refresh(const CSegmentToolbarLinks& links) {
  if (CStaticCanvas* canvas = canvasOf(links)) {
    // A bound canvas settles the result as 1. When refreshCanvas reports 0, a plain repaint is
    // requested instead, without erasing the background.
    if (canvas->refreshCanvas() != 0) return 1;
    if (canvas->GetSafeHwnd() != nullptr) canvas->Invalidate(FALSE);
    return 1;
  }
  if (links.m_pPtSet == nullptr || links.m_pFacade == nullptr) return 0;
  if (CAtmDta2DRndqv* r = links.m_pPtSet->getAnaDataRnd(false)) r->_clean3PlaneColor();
  links.m_pFacade->viewerSgmnt2DInvalidate(0, nullptr, true);
  return 1;
}

// IsWindowVisible is also false when a parent of the canvas is hidden, so the toolbar goes away
// with the whole view.
void hideWithoutCanvas(CWnd& toolbar, const CSegmentToolbarLinks& links) {
  CStatic* canvas = links.m_pCanvas;
  if (canvas == nullptr || canvas->GetSafeHwnd() == nullptr || !canvas->IsWindowVisible()) toolbar.ShowWindow(SW_HIDE);
}

// Returns a reference, so an assignment by the caller lands in the variable that was found first;
// reading and writing through it stay on the same one.
int& toolCode(const CSegmentToolbarLinks& links) {
  if (links.m_pTool != nullptr) return *links.m_pTool;
  if (CStaticCanvas* canvas = canvasOf(links); canvas != nullptr && canvas->m_pTool != nullptr) return *canvas->m_pTool;
  return g_nSegmentTool;
}

namespace {

// The button control of a dialog; null when the id names none.
CButton* buttonIn(CWnd& dialog, int id) { return dynamic_cast<CButton*>(dialog.GetDlgItem(id)); }

// The picture of a bitmap the program has not registered: the glyph on the button face, in the
// colours of the marks (several colours side by side for a button acting on several marks).
void drawGlyph(CBitmap& picture, Glyph glyph, const std::vector<COLORREF>& colours) {
  constexpr int w = 30, h = 24;
  const COLORREF face = RGB(212, 208, 200), ink = RGB(40, 40, 40), paper = RGB(250, 250, 250);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  picture.CreateCompatibleBitmap(&dc, w, h);
  CBitmap* old = dc.SelectObject(&picture);
  dc.FillSolidRect(0, 0, w, h, face);
  // The drawing box runs from (6, 4) to (24, 20), so it is 18 by 16 pixels with its centre at (15,
  // 12).
  const CRect box(6, 4, w - 6, h - 4);
  // The marked area: one band per colour across the box.
  auto fillMarks = [&](const CRect& r) {
    // At least one band is drawn, so an empty colour list gives one band of ink and no division by
    // zero.
    const int n = std::max<int>(1, static_cast<int>(colours.size()));
    for (int i = 0; i < n; ++i) {
      const COLORREF c = colours.empty() ? ink : colours[static_cast<size_t>(i)];
      // The right edge of a band is computed like the left edge of the next, so rounding leaves no
      // gap: 18 pixels from 6 with four colours split at 10, 15 and 19.
      const int left = r.left + r.Width() * i / n, right = r.left + r.Width() * (i + 1) / n;
      dc.FillSolidRect(left, r.top, right - left, r.Height(), c);
    }
  };
  const COLORREF first = colours.empty() ? ink : colours.front();
  CPen pen(PS_SOLID, 2, first), thin(PS_SOLID, 1, ink);
  CPen* oldPen = dc.SelectObject(&pen);
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  switch (glyph) {
    case Glyph::Rect: dc.Rectangle(&box); break;
    case Glyph::Ellipse: dc.Ellipse(&box); break;
    case Glyph::Polygon: {
      const POINT p[5] = {{box.left, box.bottom}, {box.left + 4, box.top}, {box.right, box.top + 5},
                          {box.right - 3, box.bottom}, {box.left, box.bottom}};
      dc.Polyline(p, 5);
      break;
    }
    case Glyph::Mark: fillMarks(box); break;
    case Glyph::Fill:
      dc.FillSolidRect(&box, paper);
      fillMarks(CRect(box.left + 3, box.top + 3, box.right - 3, box.bottom - 3));
      break;
    case Glyph::Cut:  // the marked voxels go: the marks crossed out
      fillMarks(box);
      dc.SelectObject(&thin);
      dc.MoveTo(box.left, box.top), dc.LineTo(box.right, box.bottom);
      dc.MoveTo(box.right, box.top), dc.LineTo(box.left, box.bottom);
      break;
    case Glyph::Crop:  // the marked voxels stay: everything around them goes
      dc.FillSolidRect(0, 0, w, h, ink);
      fillMarks(box);
      break;
    case Glyph::Erase:  // the marks go, the grey stays
      dc.FillSolidRect(&box, RGB(128, 128, 128));
      fillMarks(CRect(box.left, box.top, box.right, box.CenterPoint().y));
      break;
    case Glyph::Undo: {
      dc.SelectObject(&thin);
      const POINT p[4] = {{box.left + 5, box.top}, {box.left, box.top + 4}, {box.left + 5, box.top + 8},
                          {box.left + 5, box.top}};
      dc.Polyline(p, 4);
      // The arc belongs to a circle in (8, 8) to (24, 24) and runs counterclockwise from the right
      // side over the top to the arrow head at the upper left.
      dc.Arc(box.left + 2, box.top + 4, box.right, box.bottom + 4, box.right, box.top + 10, box.left + 3, box.top + 4);
      break;
    }
    case Glyph::Pointer: {
      dc.SelectObject(&thin);
      const POINT p[4] = {{box.left + 4, box.top}, {box.left + 4, box.bottom}, {box.right - 2, box.CenterPoint().y},
                          {box.left + 4, box.top}};
      dc.Polyline(p, 4);
      break;
    }
    case Glyph::Dilate:  // the mark grows out of its core
      dc.FillSolidRect(&box, paper);
      fillMarks(CRect(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2));
      break;
    case Glyph::Erode:  // the mark shrinks to its core
      dc.FillSolidRect(&box, paper);
      fillMarks(CRect(box.CenterPoint().x - 3, box.CenterPoint().y - 3, box.CenterPoint().x + 3,
                      box.CenterPoint().y + 3));
      break;
    case Glyph::Shell:
      fillMarks(box);
      dc.FillSolidRect(box.left + 3, box.top + 3, box.Width() - 6, box.Height() - 6, face);
      break;
    case Glyph::Hole:
      fillMarks(box);
      dc.SelectObject(&thin);
      {
        CBrush dark(ink);
        dc.SelectObject(&dark);
        dc.Ellipse(box.CenterPoint().x - 4, box.CenterPoint().y - 4, box.CenterPoint().x + 4, box.CenterPoint().y + 4);
        // The stock brush goes back in before dark is destroyed at the end of this block; a
        // selected brush must not be deleted.
        dc.SelectStockObject(NULL_BRUSH);
      }
      break;
    case Glyph::Edge:
      dc.FillSolidRect(box.left, box.top, box.Width() / 2, box.Height(), RGB(90, 90, 90));
      dc.FillSolidRect(box.CenterPoint().x, box.top, box.right - box.CenterPoint().x, box.Height(), paper);
      dc.FillSolidRect(box.CenterPoint().x - 1, box.top, 2, box.Height(), first);
      break;
  }
  // The pens and the DC are destroyed on return, so the former objects are selected again first.
  // Releasing picture also matters to the caller, since a bitmap can be selected into one DC at a
  // time.
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  dc.SelectObject(old);
}

}  // namespace

int setButtonIcons(CWnd& dialog, std::initializer_list<ButtonIcon> icons) {
  int set = 0;
  for (const ButtonIcon& b : icons) {
    CButton* button = buttonIn(dialog, b.id);
    if (button == nullptr) continue;
    button->SetIcon(afxui::loadIcon(b.icon));
    ++set;
  }
  return set;
}

int setButtonBitmaps(CWnd& dialog, std::initializer_list<ButtonBitmap> bitmaps) {
  int set = 0;
  for (const ButtonBitmap& b : bitmaps) {
    CButton* button = buttonIn(dialog, b.id);
    if (button == nullptr) continue;
    const bool byName = b.name != nullptr;
    auto load = [&](CBitmap& into) {
      return byName ? afxui::loadBitmapResource(into, CString(b.name)) : afxui::loadBitmapResource(into, b.number);
    };
    CBitmap picture;
    if (!load(picture)) {
      // The drawn picture is registered and the resource is then loaded again into picture, so
      // drawn and supplied pictures reach the button by the same path.
      CBitmap own;
      drawGlyph(own, b.glyph, std::vector<COLORREF>(b.colours));
      if (byName) afxui::registerBitmapResource(CString(b.name), own);
      else afxui::registerBitmapResource(b.number, own);
      if (!load(picture)) continue;
    }
    if (afxui::setButtonBitmap(*button, picture)) ++set;
  }
  return set;
}

}  // namespace segtoolbar

