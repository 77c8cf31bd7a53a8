// The live capture display: the display's copy of the dialog's
// circular buffer, and its painting through a memory surface.
#include "stimulus/items/stimulus_response_select/StaticSoundCaptureRspns.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// ---------------------------------------------------------------------------------------------
// CStaticSoundCaptureRspns

CStaticSoundCaptureRspns::CStaticSoundCaptureRspns() = default;

CStaticSoundCaptureRspns::~CStaticSoundCaptureRspns() = default;

// Buffer, length and span change together under the lock, so the capture and window threads cannot
// meet a length that belongs to another buffer.
void CStaticSoundCaptureRspns::setBufferSize(int size) {
  std::lock_guard lock(m_dataLock);
  m_pSndData.reset();
  m_nDataLen = size;
  m_nFrom = m_nTo = 0;
  if (size < 1) {
    m_nDataLen = 0;
    return;
  }
  // A failed allocation gives null instead of an exception; the length then returns to 0, and
  // addData and the painting both skip a missing buffer.
  m_pSndData.reset(new (std::nothrow) BYTE[size_t(size)]);
  if (!m_pSndData) {
    m_nDataLen = 0;
    return;
  }
  std::memset(m_pSndData.get(), kSoundSilenceByte, size_t(size));
}

void CStaticSoundCaptureRspns::addData(const BYTE* source, int from, int to) {
  std::lock_guard lock(m_dataLock);
  if (!m_pSndData || !source) return;
  // A position equal to the length is valid, because it can be the end of a span.
  if (from < 0 || to < 0 || from > m_nDataLen || to > m_nDataLen) return;
  BYTE* dst = m_pSndData.get();
  if (to > from) {
    std::memcpy(dst + from, source + from, size_t(to - from));
  } else if (to < from) {
    // For a length of 8, from 6 and to 2, this copies bytes 6 and 7, and the next line copies
    // bytes 0 and 1.
    std::memcpy(dst + from, source + from, size_t(m_nDataLen - from));
    std::memcpy(dst, source, size_t(to));
  }
  // The span is recorded even when from equals to and no byte was copied.
  m_nFrom = from;
  m_nTo = to;
}

std::vector<BYTE> CStaticSoundCaptureRspns::dataSnapshot() const {
  std::lock_guard lock(m_dataLock);
  if (!m_pSndData) return {};
  return std::vector<BYTE>(m_pSndData.get(), m_pSndData.get() + m_nDataLen);
}

// ---------------------------------------------------------------------------------------------
// CStaticSoundCaptureRspnsqv

BEGIN_MESSAGE_MAP(CStaticSoundCaptureRspnsqv, CStaticSoundCaptureRspns)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticSoundCaptureRspnsqv::CStaticSoundCaptureRspnsqv()
    : m_penMid(PS_SOLID, 2, RGB(0, 0, 255)),
      m_penThreshold(PS_SOLID, 1, RGB(255, 0, 0)),
      m_penWave(PS_SOLID, 1, RGB(0, 255, 0)) {}

CStaticSoundCaptureRspnsqv::~CStaticSoundCaptureRspnsqv() { discardSurface(); }

void CStaticSoundCaptureRspnsqv::discardSurface() {
  // The DC goes before the bitmap, because GDI does not delete a bitmap that is still selected
  // into a DC.
  delete m_pMemDC;
  m_pMemDC = nullptr;
  delete m_pMemBitmap;
  m_pMemBitmap = nullptr;
  m_rcMem = CRect(0, 0, 0, 0);
}

int CStaticSoundCaptureRspnsqv::sampleRow(BYTE sample, float sensitivity, int baseY, int top, int bottom) {
  // With a height of 200 the midline is 100 and baseY is -27: a scaled value of 127 gives row 100,
  // and 255 gives 228, which is clamped to 200.
  const int y = baseY + int(soundScaledSample(sample, sensitivity));
  // std::clamp is undefined when its upper bound is below the lower one; std::max rules that out.
  return std::clamp(y, top, std::max(top, bottom));
}

int CStaticSoundCaptureRspnsqv::renderCapture(CDC* paintDC, const CRect& rect) {
  if (!paintDC || rect.Width() <= 0 || rect.Height() <= 0) return 0;
  if (!m_pMemBitmap || !m_pMemDC || !(m_rcMem == rect)) {
    discardSurface();
    m_pMemBitmap = new CBitmap;
    m_pMemDC = new CDC;
    if (!m_pMemBitmap->CreateCompatibleBitmap(paintDC, rect.Width(), rect.Height()) ||
        !m_pMemDC->CreateCompatibleDC(paintDC)) {
      // Dropping a half-made surface makes the next paint start again from nothing.
      discardSurface();
      return 0;
    }
    m_pMemDC->SelectObject(m_pMemBitmap);
    m_rcMem = rect;
  }
  CDC* dc = m_pMemDC;
  const int width = rect.Width();
  const int height = rect.Height();
  dc->FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
  const float k = m_pSensitivity ? *m_pSensitivity : 1.0f;
  CPen* oldPen = dc->SelectObject(&m_penMid);
  const int mid = height / 2;
  // The row of the value 0: the silence value 127 lies on the midline.
  m_nBaseY = mid - kSoundSilenceByte;
  m_nLeft = 0;
  // Without a threshold the midline is left out too. For a midline of 100 and t = 30 the band
  // lines lie at rows 70 and 130.
  if (m_pThreshold) {
    const int t = *m_pThreshold;
    dc->MoveTo(0, mid);
    dc->LineTo(width, mid);
    dc->SelectObject(&m_penThreshold);
    dc->MoveTo(0, mid - t);
    dc->LineTo(width, mid - t);
    dc->MoveTo(0, mid + t);
    dc->LineTo(width, mid + t);
  }
  {
    // The lock is held until the curve is drawn, so addData waits and cannot change samples
    // halfway through.
    std::lock_guard lock(m_dataLock);
    if (m_pSndData && m_nDataLen > 0) {
      // A width of 400 for 8000 samples gives 0.05, so 20 neighbouring samples share one pixel
      // column.
      m_fScaleX = float(double(width) / double(m_nDataLen));
      std::vector<POINT> points;
      // The cap limits only the memory reserved up front; the vector still grows for longer
      // buffers.
      points.reserve(size_t(std::min(m_nDataLen, 1 << 20)));
      for (int i = 0; i < m_nDataLen; ++i) {
        const int x = int(float(i) * m_fScaleX + float(m_nLeft));
        if (x > width) break;
        points.push_back({x, sampleRow(m_pSndData[i], k, m_nBaseY, 0, height)});
      }
      dc->SelectObject(&m_penWave);
      if (points.size() > 1) dc->Polyline(points.data(), int(points.size()));
    }
  }
  // Puts the first pen back so that no member pen stays selected in the DC.
  dc->SelectObject(oldPen);
  return 1;
}

void CStaticSoundCaptureRspnsqv::OnPaint() {
  // Needed even if nothing is drawn: it validates the window area, without which WM_PAINT would
  // keep coming.
  CPaintDC dc(this);
  CWaitCursor wait;
  CRect rect;
  GetClientRect(&rect);
  if (renderCapture(&dc, rect) && m_pMemDC)
    dc.BitBlt(0, 0, rect.Width(), rect.Height(), m_pMemDC, 0, 0, SRCCOPY);
}
