// CStimParaqvVRM ... CStimParaqvVRMqv: the video item's windowless chain. Its movie graph hands the
// frames to a windowless renderer, which draws them into an area of a window the caller owns:
// the caller places the area (setVideoPositionOnWnd) and paints it from its own paint handler
// (paintVideoAreaOnWnd). The stimulus, the interval and the archive are left to a class derived
// from the chain, so CStimParaqvVRMqv is abstract.
#pragma once

#include "stimulus/items/stimulus_video/StimParaVideo.h"

#include <memory>

class CVideoMixingRenderer;
class CVideoPipeline;
class CWnd;

class CStimParaqvVRM : public CStimParaqvV00 {
  DECLARE_DYNAMIC(CStimParaqvVRM)

 public:
  CStimParaqvVRM();
  ~CStimParaqvVRM() override;  // releases the graph

  // A new, empty movie graph with its position and length queries (the previous graph
  // released); 0 when GStreamer cannot play movies here.
  int initDirectShow();
  // Releases the renderer, then the graph; the area last placed stays known, so that a later
  // paint clears it. 1.
  int releaseDirectShow();

  // Adds the windowless renderer to the graph and makes the window its clipping window: 1.
  // E_POINTER without a graph, the renderer's error when it cannot be made or added, 0 for the
  // other failures (no window among them).
  HRESULT initWindowlessVMR(CWnd* wnd);
  // Opens the movie at the source path (m_strNote) into the graph and prerolls its first frame;
  // the stimulus time becomes the movie's length in ms, the wait slice that plus 10. 0 without
  // a graph and renderer, or when the movie cannot be played.
  int rendFileWindless();
  // Where the frames go in the window's client area: show mode 0 centres them at their own
  // size, any other mode fills the client area. 1 once the renderer took the position.
  int setVideoPositionOnWnd(CWnd* wnd);
  // For the window's paint handler: paints the window with the current frame in its area and
  // the button-face colour around it, or, after the renderer was released, the area alone in
  // the button-face colour. 1; 0 for no window or when the renderer cannot draw.
  int paintVideoAreaOnWnd(CWnd* wnd);

 protected:
  // The renderer's windowless control and filter configuration are views of the renderer
  // filter, which the item owns once it is in the graph.
  CVideoMixingRenderer* m_pVMRWindowlessControl = nullptr;
  std::unique_ptr<CVideoPipeline> m_pGraphBuilder;
  std::unique_ptr<CVideoMixingRenderer> m_pVideoMixingRenderer;
  CVideoPipeline* m_pMediaSeeking = nullptr;  // the graph, asked for positions and the length
  CVideoMixingRenderer* m_pVMRFilterConfig = nullptr;
  CWnd* m_pWndClipping = nullptr;  // not owned
  std::unique_ptr<CRect> m_pRectDest;  // the area last placed, in client coordinates
};

class CStimParaqvVRM06Settings : public CStimParaqvVRM {
  DECLARE_DYNAMIC(CStimParaqvVRM06Settings)
};

class CStimParaqvVRM08Stim : public CStimParaqvVRM06Settings {
  DECLARE_DYNAMIC(CStimParaqvVRM08Stim)
};

class CStimParaqvVRM09File : public CStimParaqvVRM08Stim {
  DECLARE_DYNAMIC(CStimParaqvVRM09File)
};

class CStimParaqvVRMqv : public CStimParaqvVRM09File {
  DECLARE_DYNAMIC(CStimParaqvVRMqv)
};
