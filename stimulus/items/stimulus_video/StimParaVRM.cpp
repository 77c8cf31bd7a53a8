// The video item's windowless chain: its movie graph, the windowless renderer in it, the area
// of the caller's window the frames go to, and the painting of that area.
#include "stimulus/items/stimulus_video/StimParaVRM.h"

#include "stimulus/items/stimulus_video/VideoMixingRenderer.h"
#include "stimulus/items/stimulus_video/VideoPipeline.h"

#include "afx/File.h"
#include "afxui/DC.h"
#include "afxui/SystemColors.h"
#include "afxui/Wnd.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CStimParaqvVRM, CStimParaqvV00)
IMPLEMENT_DYNAMIC(CStimParaqvVRM06Settings, CStimParaqvVRM)
IMPLEMENT_DYNAMIC(CStimParaqvVRM08Stim, CStimParaqvVRM06Settings)
IMPLEMENT_DYNAMIC(CStimParaqvVRM09File, CStimParaqvVRM08Stim)
IMPLEMENT_DYNAMIC(CStimParaqvVRMqv, CStimParaqvVRM09File)

CStimParaqvVRM::CStimParaqvVRM() = default;

CStimParaqvVRM::~CStimParaqvVRM() { releaseDirectShow(); }

int CStimParaqvVRM::initDirectShow() {
  releaseDirectShow();
  if (!CVideoPipeline::available(nullptr)) return 0;
  m_pGraphBuilder = std::make_unique<CVideoPipeline>();
  m_pMediaSeeking = m_pGraphBuilder.get();
  m_bCoInitialized = 1;
  return 1;
}

int CStimParaqvVRM::releaseDirectShow() {
  m_bFileReady = false;
  // The renderer reads its frames from the graph: it goes first.
  m_pVMRWindowlessControl = nullptr;
  m_pVMRFilterConfig = nullptr;
  m_pVideoMixingRenderer.reset();
  m_pMediaSeeking = nullptr;
  m_pGraphBuilder.reset();
  m_pWndClipping = nullptr;
  m_bCoInitialized = 0;
  return 1;
}

HRESULT CStimParaqvVRM::initWindowlessVMR(CWnd* wnd) {
  if (!m_pGraphBuilder) return E_POINTER;
  std::unique_ptr<CVideoMixingRenderer> renderer;
  HRESULT hr = CVideoMixingRenderer::create(&renderer);
  if (FAILED(hr)) return hr;
  hr = renderer->joinFilterGraph(m_pGraphBuilder.get(), "Video Mixing Renderer");
  if (FAILED(hr)) return hr;  // the new renderer goes; one already in the graph stays
  m_pVideoMixingRenderer = std::move(renderer);
  m_pVMRFilterConfig = m_pVideoMixingRenderer.get();
  if (FAILED(m_pVMRFilterConfig->SetRenderingMode(VMRMode_Windowless))) return 0;
  m_pVMRWindowlessControl = m_pVideoMixingRenderer.get();
  if (FAILED(m_pVMRWindowlessControl->SetVideoClippingWindow(wnd))) {
    m_pVMRWindowlessControl = nullptr;
    return 0;
  }
  m_pWndClipping = wnd;
  return 1;
}

int CStimParaqvVRM::rendFileWindless() {
  if (!m_pGraphBuilder || !m_pVMRWindowlessControl) return 0;
  // The movie's sound is decoded and dropped: this chain shows pictures only.
  if (!m_pGraphBuilder->open(afx::nativePath(m_strNote), CVideoPipeline::kOpenTimeoutMs)) return 0;
  if (m_pMediaSeeking) {
    const int64_t ns = m_pMediaSeeking->durationNs();
    if (ns > 0) {
      // The length in ms (100-ns units / 10^4); the wait slice has 10 ms more.
      const double ms = double(ns) / 1e6;
      setStimTime(float(ms));
      m_nWaitSlice = int(ms + 10.0);
    }
  }
  m_bFileReady = true;
  return 1;
}

int CStimParaqvVRM::setVideoPositionOnWnd(CWnd* wnd) {
  m_pRectDest.reset();
  if (!m_pVMRWindowlessControl || !wnd) return 0;
  LONG w = 0, h = 0;
  if (FAILED(m_pVMRWindowlessControl->GetNativeVideoSize(&w, &h, nullptr, nullptr))) return 0;
  const CRect source(0, 0, w, h);
  CRect client;
  wnd->GetClientRect(&client);
  CRect destination = client;
  // Show mode 0 is "Center" for every video item: the frames at their own size, centred.
  if (s_nShowVideoMode == 0) {
    const int left = int((std::abs(client.Width()) - std::abs(w)) * 0.5);
    const int top = int((std::abs(client.Height()) - std::abs(h)) * 0.5);
    destination = CRect(left, top, left + std::abs(w), top + std::abs(h));
  }
  if (FAILED(m_pVMRWindowlessControl->SetVideoPosition(&source, &destination))) return 0;
  m_pRectDest = std::make_unique<CRect>(destination);
  return 1;
}

int CStimParaqvVRM::paintVideoAreaOnWnd(CWnd* wnd) {
  if (!wnd || !wnd->GetSafeHwnd()) return 0;
  CPaintDC dc(wnd);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  if (!m_pVMRWindowlessControl) {
    if (m_pRectDest) dc.FillSolidRect(m_pRectDest.get(), face);
    return 1;
  }
  CRect client;
  wnd->GetClientRect(&client);
  if (!m_pRectDest) {
    dc.FillSolidRect(&client, face);
  } else {
    // The bands above, below, left and right of the area.
    const CRect& r = *m_pRectDest;
    const CRect bands[] = {{client.left, client.top, client.right, r.top},
                           {client.left, r.bottom, client.right, client.bottom},
                           {client.left, r.top, r.left, r.bottom},
                           {r.right, r.top, client.right, r.bottom}};
    for (const CRect& band : bands)
      if (!band.IsRectEmpty()) dc.FillSolidRect(&band, face);
  }
  return SUCCEEDED(m_pVMRWindowlessControl->RepaintVideo(wnd, &dc)) ? 1 : 0;
}
