// The windowless renderer of a movie graph: its filter configuration, its windowless control and
// the drawing of the graph's current frame into the owner's paint DC.
#include "stimulus/items/stimulus_video/VideoMixingRenderer.h"

#include "stimulus/items/stimulus_video/VideoPipeline.h"

#include "afxui/DC.h"
#include "afxui/Wnd.h"

// Paints one still frame of a movie graph into a rectangle of a DC. A renderer joins a graph once,
// and its size query and its painting both ask that graph for the stored preroll frame, so they
// agree on the dimensions. The source and destination rectangles are remembered between calls and
// used at the next repaint. The clipping window can be set only after the mode was switched to
// windowless, and it then fixes that mode.
void drawVideoFrame(CDC* dc, const CRect& target, const CVideoFrame& frame, const CRect& source) {
  // The frame is a top-down 32-bit DIB.
  BITMAPINFO info{};
  info.bmiHeader.biWidth = frame.width;
  info.bmiHeader.biHeight = -frame.height;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  dc->StretchDIBits(target.left, target.top, target.Width(), target.Height(), source.left, source.top,
                    source.Width(), source.Height(), frame.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

// The old renderer is dropped before the check, so after a failure the caller holds null rather
// than a stale object.
HRESULT CVideoMixingRenderer::create(std::unique_ptr<CVideoMixingRenderer>* out) {
  if (!out) return E_POINTER;
  out->reset();
  if (!CVideoPipeline::available(nullptr)) return REGDB_E_CLASSNOTREG;
  *out = std::make_unique<CVideoMixingRenderer>();
  return S_OK;
}

// An empty name is refused by addVideoRenderer as well and comes back as the same code. m_pGraph
// is set only once the graph has accepted the name.
HRESULT CVideoMixingRenderer::joinFilterGraph(CVideoPipeline* graph, const char* name) {
  if (!graph || !name) return E_POINTER;
  if (m_pGraph || !graph->addVideoRenderer(name)) return VFW_E_DUPLICATE_NAME;
  m_pGraph = graph;
  return S_OK;
}

HRESULT CVideoMixingRenderer::SetRenderingMode(DWORD mode) {
  if (mode != VMRMode_Windowed && mode != VMRMode_Windowless) return E_INVALIDARG;
  if (m_pClippingWnd && mode != m_mode) return VFW_E_WRONG_STATE;
  m_mode = mode;
  return S_OK;
}

HRESULT CVideoMixingRenderer::SetVideoClippingWindow(CWnd* wnd) {
  if (m_mode != VMRMode_Windowless) return VFW_E_WRONG_STATE;
  if (!wnd || !IsWindow(wnd->GetSafeHwnd())) return E_INVALIDARG;
  m_pClippingWnd = wnd;
  return S_OK;
}

HRESULT CVideoMixingRenderer::GetNativeVideoSize(LONG* width, LONG* height, LONG* arWidth, LONG* arHeight) {
  CVideoFrame frame;
  if (!m_pGraph || !m_pGraph->prerollFrame(frame)) return VFW_E_NOT_CONNECTED;
  if (width) *width = frame.width;
  if (height) *height = frame.height;
  if (arWidth) *arWidth = frame.width;
  if (arHeight) *arHeight = frame.height;
  return S_OK;
}

// Both rectangles are checked before either is stored, so a refused call changes nothing. The
// frame's bounds count only while a movie is open: with a 320 x 240 frame a source whose right
// edge is 321 is refused, without a movie it is accepted and RepaintVideo clips it. An empty
// destination is allowed and turns drawing off.
HRESULT CVideoMixingRenderer::SetVideoPosition(const RECT* source, const RECT* destination) {
  if (!source && !destination) return E_POINTER;
  if (source) {
    const CRect s(*source);
    if (s.left < 0 || s.top < 0 || s.Width() <= 0 || s.Height() <= 0) return E_INVALIDARG;
    LONG w = 0, h = 0;
    if (SUCCEEDED(GetNativeVideoSize(&w, &h, nullptr, nullptr)) && (s.right > w || s.bottom > h)) return E_INVALIDARG;
  }
  if (destination && (destination->right < destination->left || destination->bottom < destination->top))
    return E_INVALIDARG;
  if (source) {
    m_rcSource = CRect(*source);
    m_bSourceSet = true;
  }
  if (destination) m_rcDestination = CRect(*destination);
  return S_OK;
}

HRESULT CVideoMixingRenderer::GetVideoPosition(RECT* source, RECT* destination) {
  if (!source && !destination) return E_POINTER;
  if (source) *source = m_rcSource;
  if (destination) *destination = m_rcDestination;
  return S_OK;
}

HRESULT CVideoMixingRenderer::RepaintVideo(CWnd*, CDC* dc) {
  if (!dc) return E_POINTER;
  if (m_rcDestination.IsRectEmpty()) return S_OK;
  CVideoFrame frame;
  if (!m_pGraph || !m_pGraph->prerollFrame(frame)) {
    dc->FillSolidRect(&m_rcDestination, kBorderColour);
    return S_OK;
  }
  // A source of 640 x 480 from a larger movie becomes 320 x 240 on a 320 x 240 frame and still
  // fills the whole destination.
  CRect source = m_bSourceSet ? m_rcSource : CRect(0, 0, frame.width, frame.height);
  // A source set for an earlier movie is kept within this one's frame.
  source.IntersectRect(source, CRect(0, 0, frame.width, frame.height));
  if (source.IsRectEmpty()) {
    dc->FillSolidRect(&m_rcDestination, kBorderColour);
    return S_OK;
  }
  drawVideoFrame(dc, m_rcDestination, frame, source);
  return S_OK;
}
