// The head map's electrodes, labels, hit test, latency text and painting.
#include "acquisition/me_acquisition_test_impedance/StaticImpedanceMap.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"

namespace {

const char* const kDrawError = "Draw sensor error !";

// Limits a coordinate to 0 to size - 1: with size 200, 250 becomes 199 and -3 becomes 0. A size of
// 0 gives 0.
int clampTo(int v, int size) { return std::max(0, std::min(v, size - 1)); }

}  // namespace

IMPLEMENT_DYNAMIC(CStaticImpedanceMap02Electrodes, CStaticImpedanceMap)
IMPLEMENT_DYNAMIC(CStaticImpedanceMap03Impedance, CStaticImpedanceMap02Electrodes)
IMPLEMENT_DYNAMIC(CStaticImpedanceMapqv, CStaticImpedanceMap03Impedance)

int CStaticImpedanceMap02Electrodes::ensureElectrodePlane(int force) {
  CMeAcqTrialqv* trial = m_pTrial.load();
  CMeAcqDataqv* data = m_pData.load();
  if (!trial) return 0;
  // A plane that is done is reused unless force is set, which spares renderMap a projection on
  // each paint.
  if (!force && trial->isEegElectrod2dPlaneDone()) return 1;
  if (trial->getMeasureEegElctDimension() <= 0) return 0;
  const int count = data ? data->chnlParamCount : 0;
  // Just a successful projection sets m_nProjected; while it is 0, buildElectrodeTable forces
  // another attempt.
  if (trial->projectEegMeasureSns3Dto2Dpro(count, data ? data->goodChnl : nullptr)) {
    trial->scanEegMeasureSns2Dsz(m_nScanSize);
    m_nProjected = 1;
  }
  return 1;
}

// Leaves the pointer null, which is what makes the next drawing or hit test build the table again.
int CStaticImpedanceMap02Electrodes::freeElectrodeTable() {
  delete[] m_pElectrodes;
  m_pElectrodes = nullptr;
  m_nElectrodes = 0;
  m_nTableSlots = 0;
  m_dXmin = m_dXmax = m_dYmin = m_dYmax = 0;
  return 1;
}

// Collects the electrodes to be drawn and the bounds of their positions, from which renderMap
// derives its scales. The result is 1 only when both spans reach at least one whole unit.
int CStaticImpedanceMap02Electrodes::buildElectrodeTable() {
  CMeAcqTrialqv* trial = m_pTrial.load();
  CMeAcqDataqv* data = m_pData.load();
  if (!trial) {
    AfxMessageBox("There is no MEG data!");
    return 0;
  }
  if (!ensureElectrodePlane(m_nProjected == 0 ? 1 : 0)) return 0;
  const int n = trial->getTotalChannel();
  // The table has one slot per channel, the most it can need, and is reallocated only when that
  // number changes.
  if (n != m_nTableSlots) {
    delete[] m_pElectrodes;
    m_pElectrodes = nullptr;
    m_nTableSlots = 0;
    m_nElectrodes = 0;
  }
  if (n > 0) {
    if (!m_pElectrodes) {
      m_pElectrodes = new (std::nothrow) ImpedanceElectrode[static_cast<size_t>(n)];
      if (!m_pElectrodes) return 0;
      m_nTableSlots = n;
    }
    for (int i = 0; i < n; ++i) m_pElectrodes[i] = ImpedanceElectrode();
  }
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const CMeAcgChannelqv* c = trial->channels ? trial->channels[i] : nullptr;
    // Accepted channels are packed at the front, so a slot number is not a channel number: if
    // channels 2 and 5 qualify, slots 0 and 1 hold them and the channel field leads back to the
    // trial.
    if (!c || !data || !data->isGoodChnl4Alltrials(i) || !c->isEEGMeasureChannel()) continue;
    ImpedanceElectrode& e = m_pElectrodes[count];
    e.x = c->eeg2DPosX;
    e.y = c->eeg2DPosY;
    e.channel = i;
    // The first electrode seeds the bounds; starting from 0 would stretch them towards the origin.
    if (count == 0) {
      m_dXmin = m_dXmax = e.x;
      m_dYmin = m_dYmax = e.y;
    } else {
      m_dXmin = std::min(m_dXmin, e.x);
      m_dXmax = std::max(m_dXmax, e.x);
      m_dYmin = std::min(m_dYmin, e.y);
      m_dYmax = std::max(m_dYmax, e.y);
    }
    ++count;
  }
  m_nElectrodes = count;
  // The casts cut off fractions, so a span of 0.8 counts as 0 and is reported as a position error.
  const int w = static_cast<int>(m_dXmax - m_dXmin);
  const int h = static_cast<int>(m_dYmax - m_dYmin);
  if (w > 0 && h > 0) return 1;
  CString text;
  text.Format("EEG electrode position error: WxH(%d x %d), please setup the position correctly!", w, h);
  // The table stays in place after the warning, so later drawing finds it and doesn't build and
  // warn again.
  AfxMessageBox(text);
  return 0;
}

int CStaticImpedanceMap02Electrodes::prepareElectrodes() {
  if (!m_pTrial.load()) return 0;
  return buildElectrodeTable();
}

// Client y grows downwards, so the scaled y is subtracted from the height. With a 400 by 300 area,
// margin 40, both scales 2 and an electrode at (50, 50), the point is (120, 180); mirrored, x is
// 280, and with m_nVertical at 1, y is 120. The clamp keeps outlying electrodes on the edge.
CPoint CStaticImpedanceMap02Electrodes::screenPosition(const ImpedanceElectrode& e, bool mirror, int lift) const {
  const int W = clientWidth();
  const int H = clientHeight();
  const int half = m_nMargin / 2;
  const int c = static_cast<int>(m_dScaleX * e.x + half);
  const int px = clampTo(mirror ? W - c : c, W);
  const int r = static_cast<int>(H + lift - (m_dScaleY * e.y + half));
  const int py = clampTo(m_nVertical == 1 ? H - r : r, H);
  return CPoint(px, py);
}

int CStaticImpedanceMap02Electrodes::drawElectrodes(bool mirror) {
  // The table is built on first need, so this can be called without preparing it first.
  if (!m_pElectrodes && !prepareElectrodes()) return 0;
  if (!m_pTrial.load() && m_pData.load()) bindData(nullptr);
  CMeAcqTrialqv* trial = m_pTrial.load();
  if (!trial || !m_pData.load() || !m_pMemDC) return 0;
  if (m_nSensorSize < 1) m_nSensorSize = 1;
  CDC* dc = m_pMemDC;
  try {
    CPen red(PS_SOLID, m_nPenWidth, RGB(255, 0, 0));
    CBrush redBrush(RGB(255, 0, 0));
    CPen* oldPen = dc->SelectObject(&red);
    CBrush* oldBrush = dc->SelectObject(&redBrush);
    const int s = m_nSensorSize;
    for (int k = 0; k < m_nElectrodes; ++k) {
      const ImpedanceElectrode& e = m_pElectrodes[k];
      if (e.channel < 0 || e.channel >= trial->getTotalChannel()) continue;
      // Passing true asks for a status to be created, so drawing an electrode may give its channel
      // one before it was measured.
      const ImpedanceReading r = readElectrode(trial->channels[e.channel], true);
      const COLORREF colour = r.hasStatus ? r.colour : RGB(0, 0, 0);
      CPen pen(PS_SOLID, m_nPenWidth, colour);
      CBrush brush(colour);
      dc->SelectObject(&pen);
      dc->SelectObject(&brush);
      const CPoint p = screenPosition(e, mirror);
      dc->Ellipse(p.x - s, p.y - s, p.x + s, p.y + s);
      // The pen and brush of this electrode end with the loop body, and GDI can't delete an object
      // that is still selected, so the red pair takes their place first.
      dc->SelectObject(&red);
      dc->SelectObject(&redBrush);
    }
    // The same holds for the red pair at the end of the block: the original objects go back in
    // before it is destroyed.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
  } catch (...) {
    AfxMessageBox(kDrawError);
  }
  return 1;
}

int CStaticImpedanceMap02Electrodes::drawElectrodeLabels(bool mirror) {
  if (!m_pElectrodes && !prepareElectrodes()) return 0;
  CMeAcqTrialqv* trial = m_pTrial.load();
  if (!trial || !m_pMemDC) return 0;
  CDC* dc = m_pMemDC;
  try {
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(m_colorText);
    for (int k = 0; k < m_nElectrodes; ++k) {
      const ImpedanceElectrode& e = m_pElectrodes[k];
      if (e.channel < 0 || e.channel >= trial->getTotalChannel()) continue;
      const CString name = trial->getChannelName(e.channel);
      // At most the last four characters are shown, so ABCDEF appears as CDEF.
      const CString label = name.Right(4);
      // The lift of twice the disc radius moves the label clear of the disc: below it normally,
      // above it when m_nVertical is 1.
      const CPoint centre = screenPosition(e, mirror, 2 * m_nSensorSize);
      const CSize size = dc->GetTextExtent(label);
      // Shifts by half the text size to centre it: a label 30 wide around x = 100 starts at 85.
      dc->TextOut(static_cast<int>(centre.x - size.cx / 2.0), static_cast<int>(centre.y - size.cy / 2.0), label);
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
  } catch (...) {
    AfxMessageBox(kDrawError);
  }
  return 1;
}

// The first electrode in table order that contains the point wins; it becomes the trial's current
// channel and its name the info text that renderMap prints. Returns 1 on a hit and 0 otherwise.
int CStaticImpedanceMap02Electrodes::hitElectrode(POINT point, bool mirror, bool toggleSelect, bool toggleShow) {
  CMeAcqTrialqv* trial = m_pTrial.load();
  CMeAcqDataqv* data = m_pData.load();
  if (!trial || !data) return 0;
  if (!m_pElectrodes && !prepareElectrodes()) return 0;
  if (!trial->channels) return 0;
  try {
    const int s = m_nSensorSize < 1 ? 1 : m_nSensorSize;
    for (int k = 0; k < m_nElectrodes; ++k) {
      const ImpedanceElectrode& e = m_pElectrodes[k];
      if (e.channel < 0 || e.channel >= trial->getTotalChannel()) continue;
      const CPoint p = screenPosition(e, mirror);
      // Tests the square around the disc with its edges excluded: with s = 5 and a centre at 100,
      // x from 96 to 104 hits.
      if (!(p.x - s < point.x && point.x < p.x + s && p.y - s < point.y && point.y < p.y + s)) continue;
      trial->setCurrentChannel(e.channel);
      m_strInfo = trial->getChannelName(e.channel);
      if (toggleSelect) data->setSelectChnl4Alltrials(e.channel, data->isSelectChnl4Alltrials(e.channel) ? 0 : 1, false);
      if (toggleShow) data->setShowChnl4Alltrials(e.channel, data->isShowChnl4Alltrials(e.channel) ? 0 : 1);
      return 1;
    }
  } catch (...) {
    AfxMessageBox(kDrawError);
  }
  return 0;
}

CString CStaticImpedanceMap03Impedance::latencyText() {
  CMeAcqDataqv* data = m_pData.load();
  if (!data) return CString();
  INT64 b = 0, e = 0;
  data->getSelect(b, e);
  CString text;
  // A real selection prints its start, end and length, in milliseconds below one second. From
  // sample 100 at 0.4 s to sample 300 at 1.2 s it reads 400.0->1200.0=800.0ms (100->300=200).
  if (b < e) {
    const double tb = data->getLatency4ptSecond(b);
    const double te = data->getLatency4ptSecond(e);
    if (te - tb < 1.0)
      text.Format("%0.1f->%0.1f=%0.1fms (%I64d->%I64d=%I64d)", tb * 1000, te * 1000, (te - tb) * 1000, b, e, e - b);
    else
      text.Format("%0.1f->%0.1f=%0.1fs(%I64d->%I64d=%I64d)", tb, te, te - tb, b, e, e - b);
  } else {
    // With an empty or reversed selection, the end sample alone is shown as a position.
    const double t = data->getLatency4ptSecond(e);
    if (t < 1.0)
      text.Format("%0.1fms(%I64d)", t * 1000, e);
    else
      text.Format("%0.1fs(%I64d)", t, e);
  }
  return text;
}

int CStaticImpedanceMap03Impedance::drawLatencyText(CDC* dc) {
  if (!m_pTrial.load() && m_pData.load()) bindData(nullptr);
  if (!m_pData.load() || !dc) return 0;
  const CString text = latencyText();
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColour = dc->SetTextColor(RGB(255, 255, 255));
  const CSize size = dc->GetTextExtent(text);
  // Subtracting the text height puts the line at the bottom of the area.
  dc->TextOut(1, clientHeight() - size.cy, text);
  dc->SetTextColor(oldColour);
  dc->SetBkMode(oldMode);
  return 1;
}

BEGIN_MESSAGE_MAP(CStaticImpedanceMapqv, CStaticImpedanceMap03Impedance)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticImpedanceMapqv::~CStaticImpedanceMapqv() { discardSurface(); }

// The context goes first, because a bitmap can't be deleted while it is selected into one.
void CStaticImpedanceMapqv::discardSurface() {
  delete m_pMemDC;
  m_pMemDC = nullptr;
  delete m_pMemBitmap;
  m_pMemBitmap = nullptr;
}

// Draws the whole map into the memory surface and leaves the copy to the screen to OnPaint. The
// surface is kept between paints.
int CStaticImpedanceMapqv::renderMap(CDC* paintDC) {
  if (!m_pTrial.load() || !paintDC || !ensureElectrodePlane(0)) return 0;
  if (m_pMemBitmap && !m_pMemDC) {
    delete m_pMemBitmap;
    m_pMemBitmap = nullptr;
  }
  if (!m_pMemBitmap || !m_pMemDC) {
    discardSurface();
    // The client area is read only when a surface is made, so a new window size takes effect after
    // discardSurface.
    if (GetSafeHwnd()) GetClientRect(&m_rcClient);
    m_pMemBitmap = new CBitmap;
    m_pMemDC = new CDC;
    // Made compatible with the paint context, because a new memory context holds a monochrome
    // bitmap and would yield another one.
    m_pMemBitmap->CreateCompatibleBitmap(paintDC, m_rcClient.Width(), m_rcClient.Height());
    m_pMemDC->CreateCompatibleDC(paintDC);
    m_pMemDC->SelectObject(m_pMemBitmap);
  }
  m_colorText = RGB(255, 255, 255);
  m_pMemDC->FillSolidRect(0, 0, m_rcClient.Width(), m_rcClient.Height(), RGB(0, 0, 0));
  if (!m_pElectrodes) prepareElectrodes();
  // Building the table sets the bounds, the bounds give the scales, and screenPosition uses the
  // scales, so this has to come before any electrode is drawn. A width of 400 with margin 40 and a
  // span of 180 gives a scale of 2.
  const double w = m_dXmax - m_dXmin;
  const double h = m_dYmax - m_dYmin;
  // An empty span leaves the scales as they were rather than dividing by zero.
  if (w > 0) m_dScaleX = (m_rcClient.Width() - m_nMargin) / w;
  if (h > 0) m_dScaleY = (m_rcClient.Height() - m_nMargin) / h;
  const bool mirror = m_nRadiology != 0;
  // Labels are drawn first and discs last, so where they overlap the disc stays visible.
  if (m_nLabelInfo) drawElectrodeLabels(mirror);
  {
    const int oldMode = m_pMemDC->SetBkMode(TRANSPARENT);
    const COLORREF old = m_pMemDC->SetTextColor(RGB(255, 255, 255));
    m_pMemDC->TextOut(0, 0, m_strInfo);
    m_pMemDC->SetTextColor(old);
    m_pMemDC->SetBkMode(oldMode);
  }
  drawLatencyText(m_pMemDC);
  drawElectrodes(mirror);
  return 1;
}

void CStaticImpedanceMapqv::OnPaint() {
  // Constructed before any early return, because it validates the window's update region; without
  // that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!m_pTrial.load() && m_pData.load()) bindData(nullptr);
  CMeAcqDataqv* data = m_pData.load();
  if (!data || !m_pTrial.load()) {
    dc.TextOut(10, 10, CString("No MEG data"));
    return;
  }
  // While the flag is set, a notice is drawn and the trial is left alone, so the map isn't drawn
  // from data in the middle of a change.
  if (data->processingFlag.load(std::memory_order_acquire) != 0) {
    dc.TextOut(10, 10, CString("MEG/EEG data processing in progress..."));
    return;
  }
  // One copy of the finished picture avoids the flicker of drawing step by step on the screen.
  if (renderMap(&dc) && m_pMemDC) dc.BitBlt(0, 0, m_rcClient.Width(), m_rcClient.Height(), m_pMemDC, 0, 0, SRCCOPY);
}
