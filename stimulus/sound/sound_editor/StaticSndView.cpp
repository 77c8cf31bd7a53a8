// The waveform control: its state and its painting through a memory bitmap.
#include "stimulus/sound/sound_editor/StaticSndView.h"

#include "stimulus/sound/SoundBank/SoundBank.h"
#include "stimulus/sound/SoundDeck/SndDataRecordPlay.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"

// Draws the waveform off screen and copies the finished picture to the window. The base class
// holds the sound and its player, the middle class owns the bitmap and its device context. OnPaint
// goes through renderSndView, which also works without a paint message.
IMPLEMENT_DYNAMIC(CStaticSndView, CStatic)
IMPLEMENT_DYNAMIC(CStaticSndView01draw, CStaticSndView)
IMPLEMENT_DYNAMIC(CStaticSndViewqv, CStaticSndView01draw)

CStaticSndView::CStaticSndView() : m_pRecordPlay(std::make_unique<CSndDataRecordPlayqvx>()) {}

CStaticSndView::~CStaticSndView() = default;

BEGIN_MESSAGE_MAP(CStaticSndView01draw, CStaticSndView)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticSndView01draw::CStaticSndView01draw() = default;

CStaticSndView01draw::~CStaticSndView01draw() = default;

CBitmap* CStaticSndView01draw::renderSndView() {
  CRect rect;
  GetClientRect(&rect);
  if (rect.Width() <= 0 || rect.Height() <= 0) return nullptr;
  if (!m_pMemBitmap || !m_pMemDC || !(rect == m_rectMem)) {
    // The device context goes first, because the old bitmap is still selected into it.
    m_pMemDC.reset();
    m_pMemBitmap = std::make_unique<CBitmap>();
    m_pMemBitmap->CreateCompatibleBitmap(nullptr, rect.Width(), rect.Height());
    m_pMemDC = std::make_unique<CDC>();
    m_pMemDC->CreateCompatibleDC(nullptr);
    m_pMemDC->SelectObject(m_pMemBitmap.get());
    m_rectMem = rect;
  }
  m_pMemDC->FillSolidRect(&rect, m_bkColor);
  // Without a sound the picture is just the background.
  if (m_pSoundBank) m_pSoundBank->drawSndData(m_pMemDC.get(), rect);
  return m_pMemBitmap.get();
}

void CStaticSndView01draw::OnPaint() {
  CPaintDC dc(this);
  BeginWaitCursor();
  // A bitmap comes back only with a live m_pMemDC; without a client area the context may be null,
  // so nothing is copied.
  if (renderSndView()) dc.BitBlt(0, 0, m_rectMem.Width(), m_rectMem.Height(), m_pMemDC.get(), 0, 0, SRCCOPY);
  EndWaitCursor();
}

CStaticSndViewqv::CStaticSndViewqv() = default;

CStaticSndViewqv::~CStaticSndViewqv() = default;
