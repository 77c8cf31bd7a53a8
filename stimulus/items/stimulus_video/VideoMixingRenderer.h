// CVideoMixingRenderer: the windowless video renderer of a movie graph. It joins the graph under
// a name, takes the graph's current frame and draws the part of it given as the source into the
// destination rectangle of a window its owner paints (RepaintVideo from the owner's paint
// handler), in the shape of the mixing renderer's filter configuration and windowless control.
#pragma once

#include "afx/Geometry.h"
#include "afx/HResult.h"
#include "afx/Types.h"

#include <memory>

class CDC;
class CVideoPipeline;
class CWnd;
struct CVideoFrame;

inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT VFW_E_NOT_CONNECTED = static_cast<HRESULT>(0x80040209u);
inline constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227u);
inline constexpr HRESULT VFW_E_DUPLICATE_NAME = static_cast<HRESULT>(0x80040271u);

// Rendering modes of the filter configuration.
inline constexpr DWORD VMRMode_Windowed = 1;
inline constexpr DWORD VMRMode_Windowless = 2;
inline constexpr DWORD VMRMode_Renderless = 4;

// Draws the source part of a frame stretched into the target rectangle of the DC.
void drawVideoFrame(CDC* dc, const CRect& target, const CVideoFrame& frame, const CRect& source);

class CVideoMixingRenderer {
 public:
  // A new renderer; REGDB_E_CLASSNOTREG when GStreamer cannot render movies here.
  static HRESULT create(std::unique_ptr<CVideoMixingRenderer>* out);

  // Joins the graph under the name (the graph's video frames then come here); VFW_E_DUPLICATE_NAME
  // when the graph holds a video renderer already, E_POINTER without a graph.
  HRESULT joinFilterGraph(CVideoPipeline* graph, const char* name);

  // Only the windowed and windowless modes are drawn by this renderer (E_INVALIDARG otherwise);
  // the mode is fixed once a clipping window was set (VFW_E_WRONG_STATE).
  HRESULT SetRenderingMode(DWORD mode);
  DWORD renderingMode() const { return m_mode; }

  // The window the frames are drawn into; E_INVALIDARG for no window (or one not made), and
  // VFW_E_WRONG_STATE outside the windowless mode.
  HRESULT SetVideoClippingWindow(CWnd* wnd);
  CWnd* clippingWindow() const { return m_pClippingWnd; }

  // The size of the movie's frames; VFW_E_NOT_CONNECTED while the graph has no movie open.
  HRESULT GetNativeVideoSize(LONG* width, LONG* height, LONG* arWidth, LONG* arHeight);
  // Which part of the frame goes where in the window (either may be null to keep it);
  // E_POINTER when both are null, E_INVALIDARG for a source outside the frame or an inverted
  // rectangle.
  HRESULT SetVideoPosition(const RECT* source, const RECT* destination);
  HRESULT GetVideoPosition(RECT* source, RECT* destination);
  // Draws the current frame into the destination rectangle of the DC (without a movie, that
  // rectangle in the border colour); E_POINTER without a DC.
  HRESULT RepaintVideo(CWnd* wnd, CDC* dc);

  static constexpr COLORREF kBorderColour = 0;  // black, as the renderer's default border

 private:
  CVideoPipeline* m_pGraph = nullptr;  // not owned: the graph outlives its renderer
  DWORD m_mode = VMRMode_Windowed;
  CWnd* m_pClippingWnd = nullptr;
  CRect m_rcSource;         // empty: the whole frame
  CRect m_rcDestination;    // empty: nothing drawn
  bool m_bSourceSet = false;
};
