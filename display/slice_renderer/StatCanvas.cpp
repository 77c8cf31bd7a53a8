// The slice canvas control.
#include "display/slice_renderer/StatCanvas.h"

#include "display/slice_renderer/AtmDta2DRnd.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CStatCanvas, CStatic)

BEGIN_MESSAGE_MAP(CStatCanvas, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStatCanvas::~CStatCanvas() { _cleanMemoDraw(); }

int CStatCanvas::_cleanMemoDraw() {
  delete memoDC;
  memoDC = nullptr;
  delete memoBitmap;
  memoBitmap = nullptr;
  return 1;
}

int CStatCanvas::_prepareMemoDraw() {
  // A paint that arrives while the buffer is being made (the window's DC renders the widget)
  // must not make a second buffer that the first then overwrites.
  if (preparing) return 1;
  preparing = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{preparing};
  CRect client;
  GetClientRect(&client);
  client.NormalizeRect();
  // No client area (no window yet, or shrunk to nothing): there is no picture to keep.
  if (client.IsRectEmpty()) {
    _cleanMemoDraw();
    bufferRect = client;
    return 1;
  }
  if (!memoBitmap || !memoDC || client != bufferRect) {
    _cleanMemoDraw();
    CDC* window = GetSafeHwnd() ? GetDC() : nullptr;
    memoBitmap = new CBitmap;
    memoDC = new CDC;
    memoBitmap->CreateCompatibleBitmap(window, client.Width(), client.Height());
    memoDC->CreateCompatibleDC(window);
    memoDC->SelectObject(memoBitmap);
    if (window) ReleaseDC(window);
    bufferRect = client;
  }
  memoDC->FillSolidRect(&client, RGB(0, 0, 0));
  if (!renderer) return 1;
  int left = client.left, top = client.top, width = client.Width(), height = client.Height();
  renderer->show2Plane(memoDC->GetSafeHdc(), client, left, top, width, height, zoom, autoFit, autoFit, plane);
  imageLeft = left, imageTop = top, imageWidth = width, imageHeight = height;
  if (showSelection) drawSelectArea(memoDC);
  return 1;
}

void CStatCanvas::OnPaint() {
  CPaintDC dc(this);
  _prepareMemoDraw();
  if (memoDC) dc.BitBlt(0, 0, bufferRect.Width(), bufferRect.Height(), memoDC, 0, 0, SRCCOPY);
}

int CStatCanvas::drawSelectArea(CDC* dc) {
  if (!showSelection || !dc) return 1;
  int w = 0, h = 0;
  const CAnaDataqv* v = renderer ? renderer->anaData : nullptr;
  if (v) {
    // The width and height of the plane's image: coronal X by Y, sagittal Z by Y, axial X by Z.
    INT64 cols = 0, rows = 0;
    if (plane == kPlaneCoronal) cols = v->dimX, rows = v->dimY;
    else if (plane == kPlaneSagittal) cols = v->dimZ, rows = v->dimY;
    else if (plane == kPlaneAxial) cols = v->dimX, rows = v->dimZ;
    if (zoomSelectBounds) cols = static_cast<INT64>(cols * zoom), rows = static_cast<INT64>(rows * zoom);
    w = static_cast<int>(cols), h = static_cast<int>(rows);
  } else {
    CRect client;
    GetClientRect(&client);
    w = client.Width(), h = client.Height();
  }
  const auto clamp = [w, h](CPoint p) { return CPoint(std::clamp(p.x, 0, std::max(w, 0)), std::clamp(p.y, 0, std::max(h, 0))); };
  const CPoint a = clamp(selectFirst), b = clamp(selectSecond);
  CPen pen(PS_DOT, 1, 0xFFFFFFFF);
  CPen* previous = dc->SelectObject(&pen);
  dc->MoveTo(b.x, b.y);
  dc->LineTo(a.x, b.y);
  dc->LineTo(a.x, a.y);
  dc->LineTo(b.x, a.y);
  dc->LineTo(b.x, b.y);
  dc->SelectObject(previous);
  return 1;
}

bool CStatCanvas::geometryIsOurs() {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float z = 0;
  renderer->getPlaneViewPm(x0, y0, x1, y1, z, plane);
  return x0 == imageLeft && y0 == imageTop && x1 - x0 == imageWidth && y1 - y0 == imageHeight && z == zoom;
}

int CStatCanvas::getVertex(int& a, int& b, int& c, CPoint point) {
  if (!isViewPlane(plane)) {
    AfxMessageBox("Wrong pick plane");
    return 0;
  }
  const CAnaDataqv* v = renderer ? renderer->anaData : nullptr;
  if (!v || !v->get3DPtData()) return 0;
  // Another view of the same renderer may have drawn this plane since: draw ours again, so that
  // the mapping is the one of the image under the point.
  if (!geometryIsOurs() && GetSafeHwnd()) _prepareMemoDraw();
  int x = 0, y = 0, z = 0;
  // The renderer's own inverse: image origin, zoom and bottom-up rows, no clamping, so that a
  // point off the image gives indices outside the volume.
  renderer->getVoxel4PtPlaneX(x, y, z, point, plane, false);
  if (x < 0 || x >= v->dimX || y < 0 || y >= v->dimY || z < 0 || z >= v->dimZ) {
    const int u = plane == kPlaneSagittal ? z : x, w = plane == kPlaneAxial ? z : y;
    CString text;
    text.Format("Point out of range:%d %d %d %d %d \n", u, w, static_cast<int>(v->dimX), static_cast<int>(v->dimY),
                static_cast<int>(v->dimZ));
    AfxMessageBox(text);
    return 0;
  }
  a = x, b = y, c = z;
  return 1;
}
