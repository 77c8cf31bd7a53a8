// The spectral map control's painting: flags or field, lines, head clip and outline, sensors,
// names, caption, information line and colour scale; its keys, context menu and name font.
#include "display/spectrum/StaticSpctmContourMapqv.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/contourmap/MapPixels.h"
#include "display/spectrum/MEGSpctmDrawqv.h"

#include <algorithm>
#include <cmath>

using contourmap::floorInt;
using contourmap::truncInt;

namespace {

const afxui::MenuItem separator{0, "", {}};
const afxui::MenuTemplateRegistration registerContourMapMenu(
    {.id = CStaticSpctmContourMap07Operation::IDM_CONTOURMAP,
     .items = {{0,
                "ContourMap",
                {{CStaticSpctmContourMap07Operation::ID_SET_BAD_SENSOR, "Set Bad Sensor", {}},
                 separator,
                 {CStaticSpctmContourMap07Operation::ID_SWITCH_SELECTION, "Switch Selection", {}},
                 {CStaticSpctmContourMap07Operation::ID_CLEAN_SELECTION, "Clean Selection", {}},
                 separator,
                 {CStaticSpctmContourMap07Operation::ID_SWITCH_VISIBILITY, "Switch Visibility", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CStaticSpctmContourMapqv, CStaticSpctmContourMap07Operation)
BEGIN_MESSAGE_MAP(CStaticSpctmContourMapqv, CStaticSpctmContourMap07Operation)
  ON_WM_PAINT()
  ON_MESSAGE(WM_KEYDOWN, &CStaticSpctmContourMapqv::OnKeyDown)
END_MESSAGE_MAP()

void CStaticSpctmContourMapqv::OnPaint() {
  CPaintDC dc(this);
  if (!checkCurrentTrial()) {
    dc.TextOut(10, 10, CString("No MEG data"));
    return;
  }
  if (m_crntData->getProcessing()) {
    dc.TextOut(10, 10, CString("MEG data processing in progress..."));
    return;
  }
  CRect client;
  GetClientRect(&client);
  if (paintMap(&dc, client) && m_memDC) dc.BitBlt(0, 0, client.Width(), client.Height(), m_memDC, 0, 0, SRCCOPY);
}

bool CStaticSpctmContourMapqv::layoutExtent(double& width, double& height) {
  if (m_chnlType != 0 && m_chnlType != 1) {
    paintMessage(CString("Contourmap Channel Type Error!?"));
    return false;
  }
  const CContourMap2DInfoqv& e = m_chnlType == 0 ? m_crntTrial->getSensorLayout().megExtent : m_crntTrial->getSensorLayout().eegExtent;
  width = e.xMax2D - e.xMin2D;
  height = e.yMax2D - e.yMin2D;
  if (width > 0 && height > 0) return true;
  paintMessage(CString(m_chnlType == 0 ? "MEG sensor location error: Contourmap size <= 0!?"
                                       : "EEG electrode location error: Contourmap size <= 0!?"));
  return false;
}

int CStaticSpctmContourMapqv::paintMap(CDC* paintDC, CRect client) {
  struct InPaint {
    bool& flag;
    explicit InPaint(bool& f) : flag(f) { flag = true; }
    ~InPaint() { flag = false; }
  } inPaint(m_inPaint);
  if (!paintDC || !checkCurrentTrial()) return 0;
  checkSensorPlane(m_chnlType);
  if (!m_bitmap || !m_memDC) {
    releaseMemoryDC();
    const int w = std::max(client.Width(), 1), h = std::max(client.Height(), 1);
    m_bitmap = new CBitmap();
    m_bitmap->CreateCompatibleBitmap(paintDC, w, h);
    m_memDC = new CDC();
    m_memDC->CreateCompatibleDC(paintDC);
    m_memDC->SelectObject(m_bitmap);
    m_width = w;
    m_height = h;
  }
  CDC* dc = m_memDC;
  if (!m_drawer || !m_drawer->setDrawMEGData(m_dataSets)) {
    drawCaption(dc);
    return 0;
  }
  m_crntTrial = m_drawer->m_crntTrial;
  if (!checkSensorPlane(m_chnlType)) drawCaption(dc);
  double layoutWidth = 0, layoutHeight = 0;
  if (!layoutExtent(layoutWidth, layoutHeight)) return 0;
  m_scaleX = (m_width - m_margin) / layoutWidth;
  m_scaleY = (m_height - m_margin) / layoutHeight;
  const bool radiology = m_radiology && *m_radiology;
  const int half = static_cast<int>(m_margin / 2), w = static_cast<int>(m_width), h = static_cast<int>(m_height);
  if (m_showFlags) {
    dc->FillSolidRect(0, 0, w, h, m_bkColor);
    flags(m_chnlType, radiology);
  } else {
    const bool polarity = m_drawer->m_polarity != 0;
    auto field = [&] {
      if (polarity) drawFieldPolarity(dc, half, half, h, static_cast<int>(m_bkColor), radiology);
      else drawFieldAbsolute(dc, half, half, h, static_cast<int>(m_bkColor), radiology);
    };
    if (m_displayMode == 0) {
      dc->FillSolidRect(0, 0, w, h, m_bkColor);
      field();
      clipToHead(dc, half, half, w, h, radiology);
      drawHeadOutline(dc);
    } else if (m_displayMode == 1) {
      const COLORREF background = m_bkColor;
      if (!m_colorLines) m_bkColor = RGB(255, 255, 255);
      dc->FillSolidRect(0, 0, w, h, m_bkColor);
      drawContourLines(dc, half, half, w, h, radiology);
      clipToHead(dc, half, half, w, h, radiology);
      m_bkColor = background;
      drawHeadOutline(dc);
    } else {
      dc->FillSolidRect(0, 0, w, h, m_bkColor);
      field();
      drawContourLines(dc, half, half, w, h, radiology);
      clipToHead(dc, half, half, w, h, radiology);
      drawHeadOutline(dc);
    }
  }
  if (radiology) {
    drawSensorsRadiology(m_chnlType);
    drawSensorNamesRadiology(m_chnlType);
  } else {
    drawSensors(m_chnlType);
    drawSensorNames(m_chnlType);
  }
  drawCaption(dc);
  if (m_showInfo) drawTimeFreqInfo(dc);
  if (m_showColorScale && m_displayMode != 1) {
    if (m_drawer->m_colorScaleHorizontal) {
      m_drawer->drawSpctmColorScaleStdHrz(dc, CRect(client.left, client.bottom - 20, client.right, client.bottom),
                                          m_spctmClass, m_component, 20);
    } else {
      const CRect strip(client.right - 90, client.top, client.right - 60, client.bottom);
      if (m_drawer->m_stdDisplay) m_drawer->drawSpctmColorScaleStdVtc(dc, strip, m_spctmClass, m_component, 20);
      else m_drawer->drawSpctmColorScalePro(dc, strip, m_spctmClass, m_component, 20);
    }
  }
  m_lastPaintMessage.Empty();
  return 1;
}

int CStaticSpctmContourMapqv::clipToHead(CDC* dc, int x0, int y0, int width, int height, bool mirror) {
  const CDataGridRect& g = m_grid;
  if (!dc || !g.points || g.columns <= 0 || g.rows <= 0) return 0;
  const GridPoint2D p0 = g.points[0][0], p1 = g.points[g.columns - 1][g.rows - 1];
  const int left = floorInt(m_scaleX * p0.x + x0), right = floorInt(m_scaleX * p1.x + x0);
  const int top = floorInt(height - (m_scaleY * p1.y + y0)), bottom = floorInt(height - (m_scaleY * p0.y + y0));
  m_clip.initDcMemor(width, height, dc, m_bkColor, m_penColor);
  return m_clip.transparentClip(mirror ? width - right : left, top, mirror ? width - left : right, bottom, dc);
}

int CStaticSpctmContourMapqv::drawHeadOutline(CDC* dc) {
  const CDataGridRect& g = m_grid;
  if (!dc || !m_showHead || !g.points || g.columns <= 0 || g.rows <= 0 || g.sensorCount <= 0) return 0;
  CPen pen(PS_SOLID, 1, m_penColor);
  CPen* previous = dc->SelectObject(&pen);
  CGdiObject* brush = dc->SelectStockObject(NULL_BRUSH);
  const double d = static_cast<double>(m_margin / 2);
  const GridPoint2D p0 = g.points[0][0], p1 = g.points[g.columns - 1][g.rows - 1];
  const int r = std::max((g.columns + g.rows) / 16, 2);
  const double x0 = m_scaleX * p0.x + d, x1 = m_scaleX * p1.x + d, xc = (x0 + x1) / 2;
  double y0, y1;
  if (m_noseUp) {
    y0 = m_scaleY * p0.y + d;
    y1 = m_scaleY * p1.y + d;
  } else {
    y0 = static_cast<double>(m_height) - (m_scaleY * p0.y + d);
    y1 = static_cast<double>(m_height) - (m_scaleY * p1.y + d);
  }
  const double ym = (y0 + y1) / 2;
  dc->Ellipse(truncInt(x0), truncInt(std::min(y0, y1)), truncInt(x1), truncInt(std::max(y0, y1)));
  auto halfCircle = [&](double cx, double cy, float start) {
    dc->MoveTo(truncInt(cx), truncInt(cy));
    dc->AngleArc(truncInt(cx), truncInt(cy), r, start, 180.0f);
  };
  halfCircle(xc, y0, m_noseUp ? 0.0f : 180.0f);
  halfCircle(x0, ym, 90.0f);
  halfCircle(x1, ym, -90.0f);
  dc->SelectObject(previous);
  if (brush) dc->SelectObject(brush);
  return 1;
}

int CStaticSpctmContourMapqv::sensorMarkers(int channelType, bool radiology) {
  if (!m_showSensors || !*m_showSensors || !m_sensorSize || !m_memDC) return 0;
  if (!checkCurrentTrial()) return 0;
  if (channelType != 0 && channelType != 1) {
    paintMessage(CString("Contourmap Channel Type Error!?"));
    return 0;
  }
  CDC* dc = m_memDC;
  CPen normal(PS_SOLID, m_sensorPenWidth, m_penColor), hidden(PS_SOLID, m_sensorPenWidth, RGB(125, 125, 125));
  CPen selected(PS_SOLID, m_sensorPenWidth, RGB(255, 255, 0)), current(PS_SOLID, m_sensorPenWidth, RGB(255, 0, 0));
  CPen* previous = dc->SelectObject(&normal);
  CGdiObject* brush = dc->SelectStockObject(NULL_BRUSH);
  const int currentChannel = m_crntTrial->getCurntChnlIndx(), r = *m_sensorSize;
  for (int i = 0; i < m_crntTrial->getTotalChannel(); ++i) {
    const CMDChannelqv* channel = m_crntTrial->getChannel(i);
    double x = 0, y = 0;
    if (!isMeasureChannel(channel, channelType) || !layoutPosition(channel, channelType, x, y)) continue;
    const CPoint p = framePixel(x, y, radiology);
    CPen* pen = &normal;
    if (m_crntData->isSelectChnl4Alltrials(i)) pen = &selected;
    else if (!m_crntData->isShowChnl4Alltrials(i)) pen = &hidden;
    else if (i == currentChannel) pen = &current;
    dc->SelectObject(pen);
    dc->Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
  }
  dc->SelectObject(previous);
  if (brush) dc->SelectObject(brush);
  return 1;
}

int CStaticSpctmContourMapqv::drawSensors(int channelType) { return sensorMarkers(channelType, false); }
int CStaticSpctmContourMapqv::drawSensorsRadiology(int channelType) { return sensorMarkers(channelType, true); }

COLORREF CStaticSpctmContourMapqv::regionColour(const CString& text) {
  const char16_t first = text.GetLength() > 0 ? text[0] : 0, second = text.GetLength() > 1 ? text[1] : 0;
  const int side = first == u'L' ? 0 : first == u'R' ? 1 : 2;
  static const COLORREF table[5][3] = {
      {RGB(0, 255, 153), RGB(255, 153, 0), RGB(0, 153, 255)},     // C
      {RGB(125, 0, 122), RGB(125, 255, 204), RGB(0, 204, 255)},   // F
      {RGB(0, 200, 255), RGB(255, 125, 51), RGB(51, 125, 255)},   // O
      {RGB(255, 255, 0), RGB(255, 102, 102), RGB(102, 102, 255)}, // P
      {RGB(0, 255, 0), RGB(255, 0, 0), RGB(255, 255, 125)},       // any other
  };
  const int row = second == u'C' ? 0 : second == u'F' ? 1 : second == u'O' ? 2 : second == u'P' ? 3 : 4;
  return table[row][side];
}

int CStaticSpctmContourMapqv::sensorNames(int channelType, bool radiology) {
  if (!m_showNames || !*m_showNames || !m_memDC || !checkCurrentTrial()) return 0;
  if (channelType != 0 && channelType != 1) {
    paintMessage(CString("Contourmap Channel Type Error!?"));
    return 0;
  }
  CDC* dc = m_memDC;
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF colour = dc->GetTextColor();
  CFont* font = m_nameFont ? dc->SelectObject(m_nameFont) : nullptr;
  for (int i = 0; i < m_crntTrial->getTotalChannel(); ++i) {
    const CMDChannelqv* channel = m_crntTrial->getChannel(i);
    double x = 0, y = 0;
    if (!isMeasureChannel(channel, channelType) || !layoutPosition(channel, channelType, x, y)) continue;
    const CString name = m_crntTrial->getChannelName(i);
    const int length = radiology ? 1 : m_nameLength;
    CString text = length == 3 ? name : length == 2 ? name.Left(4) : name.Right(4);
    dc->SetTextColor(radiology || m_spatialNameColor ? regionColour(text) : m_nameColor);
    CPoint p = framePixel(x, y, radiology);
    if (!m_nameAtPoint) {
      const CSize extent = dc->GetTextExtent(text);
      p.x -= extent.cx;
      p.y -= extent.cy;
    }
    dc->TextOut(p.x, p.y, text);
  }
  if (font) dc->SelectObject(font);
  dc->SetTextColor(colour);
  dc->SetBkMode(mode);
  return 1;
}

int CStaticSpctmContourMapqv::drawSensorNames(int channelType) { return sensorNames(channelType, false); }
int CStaticSpctmContourMapqv::drawSensorNamesRadiology(int channelType) { return sensorNames(channelType, true); }

int CStaticSpctmContourMapqv::flags(int channelType, bool radiology) {
  if (!m_memDC || !m_drawer || !checkCurrentTrial()) return 0;
  for (int i = 0; i < m_crntTrial->getTotalChannel(); ++i) {
    CSpctmChnlqv* s = shownSpectrum(i, channelType);
    double x = 0, y = 0;
    if (!s || !layoutPosition(m_crntTrial->getChannel(i), channelType, x, y)) continue;
    const CRect box = flagBox(x, y, radiology);
    m_drawer->showSpctmContourMap(m_memDC, box.left, box.bottom, box.right, box.top, s, m_spctmClass, m_component);
  }
  return 1;
}

int CStaticSpctmContourMapqv::drawFlags(int channelType) { return flags(channelType, false); }
int CStaticSpctmContourMapqv::drawFlagsRadiology(int channelType) { return flags(channelType, true); }

int CStaticSpctmContourMapqv::drawCaption(CDC* dc) {
  if (!dc || !m_showSensors || !*m_showSensors) return 0;
  const COLORREF text = dc->SetTextColor(RGB(255, 255, 0)), back = dc->SetBkColor(RGB(0, 0, 0));
  const int mode = dc->SetBkMode(OPAQUE);
  dc->TextOut(0, 0, m_caption);
  dc->SetTextColor(text);
  dc->SetBkColor(back);
  dc->SetBkMode(mode);
  return 1;
}

int CStaticSpctmContourMapqv::drawTimeFreqInfo(CDC* dc) {
  if (!dc || !m_drawer || !checkCurrentTrial()) return 0;
  CSpctmTrialqv* s = m_crntTrial->getSpctmTrial(false, m_spctmClass);
  if (!s) return 0;
  const INT64 t0 = m_drawer->m_beginTimeIdx, f0 = m_drawer->m_beginFreqIdx;
  double b = 0, e = 0, lo = 0, hi = 0;
  m_crntData->getTrialSpctmGivenTime2LatencyMsec(t0, t0 + m_flagWidth, b, e, m_spctmClass, m_component);
  s->getTrialSpctmGivenFreqID4Hz(f0, f0 + m_flagHeight, lo, hi);
  CString text;
  text.Format("Time:%0.1f~%0.1fms(%I64d->%I64d); Freq:%0.1f~%0.1fHz (%I64d->%I64d)", b, e, t0,
              s->getTrialSpctmTimePt(), lo, hi, f0, static_cast<INT64>(s->getTrialSpctmFreqPt()));
  const COLORREF colour = dc->SetTextColor(RGB(255, 255, 255)), back = dc->SetBkColor(RGB(0, 0, 0));
  const int mode = dc->SetBkMode(OPAQUE);
  CFont* font = m_nameFont ? dc->SelectObject(m_nameFont) : nullptr;
  dc->TextOut(0, static_cast<int>(m_height) - dc->GetTextExtent(text).cy, text);
  if (font) dc->SelectObject(font);
  dc->SetTextColor(colour);
  dc->SetBkColor(back);
  dc->SetBkMode(mode);
  return 1;
}

int CStaticSpctmContourMapqv::chooseSensorNameFont() {
  CFontDialog dialog(&m_nameLogFont, CF_EFFECTS | CF_SCREENFONTS);
  dialog.m_cf.rgbColors = m_nameColor;
  if (dialog.DoModal() != IDOK) return 0;
  LOGFONTW chosen;
  dialog.GetCurrentFont(&chosen);
  auto* font = new CFont();
  if (!font->CreateFontIndirect(&chosen)) {
    delete font;
    return 0;
  }
  delete m_nameFont;
  m_nameFont = font;
  m_nameLogFont = chosen;
  m_nameColor = dialog.GetColor();
  m_namePointSize = dialog.GetSize();
  return 1;
}

void CStaticSpctmContourMapqv::showContextMenu(CPoint screenPoint, CPoint controlPoint) {
  m_menuPoint = controlPoint;
  CMenu menu;
  if (!menu.LoadMenu(IDM_CONTOURMAP)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTBUTTON, screenPoint.x, screenPoint.y, this);
  menu.DestroyMenu();
}

int CStaticSpctmContourMapqv::moveWindowByKey(UINT key) {
  if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN) return 0;
  if (!m_drawer || !checkCurrentTrial()) return 0;
  CSpctmTrialqv* s = m_crntTrial->getSpctmTrial(false, m_spctmClass);
  if (!s) return 0;
  const INT64 nt = s->getTrialSpctmTimePt(), nf = s->getTrialSpctmFreqPt();
  constexpr INT64 far = INT64(1) << 50;
  INT64& t = m_drawer->m_beginTimeIdx;
  INT64& f = m_drawer->m_beginFreqIdx;
  const INT64 st = std::clamp(m_stepTime, -far, far), sf = std::clamp(m_stepFreq, -far, far);
  if (key == VK_LEFT) t = std::max<INT64>(std::clamp(t, -far, far) - st, 0);
  if (key == VK_RIGHT) t = std::min<INT64>(std::clamp(t, -far, far) + st, nt - 1);
  if (key == VK_UP) f = std::min<INT64>(std::clamp(f, -far, far) + sf, nf - 1);
  if (key == VK_DOWN) f = std::max<INT64>(std::clamp(f, -far, far) - sf, 0);
  Invalidate(FALSE);
  return 1;
}

LRESULT CStaticSpctmContourMapqv::OnKeyDown(WPARAM key, LPARAM flags) {
  moveWindowByKey(static_cast<UINT>(key));
  return DefWindowProc(WM_KEYDOWN, key, flags);
}

BOOL CStaticSpctmContourMapqv::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_KEYDOWN) moveWindowByKey(static_cast<UINT>(pMsg->wParam));
  return CStaticSpctmContourMap07Operation::PreTranslateMessage(pMsg);
}
