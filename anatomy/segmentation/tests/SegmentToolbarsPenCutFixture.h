// What the tests of the canvas toolbars (layer marks, gradient, pen, cuts, erasing, peels)
// share: a facade on an 11 x 8 x 9 volume, a shown canvas bound to it, the toolbar made through
// the facade's registry, a voxel accessor and the tip of a control.
#pragma once

#include "afxui/FrameInput.h"
#include "anatomy/segmentation/DlgSegmentToolbarCanvasBase.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"
#include "anatomy/segmentation/tests/SegmentToolbarFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace toolbartest {

// The canvas of 200 x 200 pixels bound to the facade and its point set, zoom 1 with the image
// at the canvas origin.
struct Host : canvastest::CanvasHost {
  Host(canvastest::Segmentation& s, int plane) : canvastest::CanvasHost(s, 200, 200, plane) {
    canvas.m_pPtSet = s.points;
    canvas.m_zoom = 1.0f;
    canvas.m_imageLeft = canvas.m_imageTop = 0;
  }
};

// The volume with the canvas and the toolbar T made by the getter, wired as the main window
// would wire it.
template <class T>
struct Bench {
  explicit Bench(CDialog* (C3DSurfaceMaker9CmnTb2D::*get)(CStatic*), int plane = 10, int nx = 11, int ny = 8,
                 int nz = 9)
      : s(1, nx, ny, nz), host(s, plane) {
    CDialog* made = (s.facade.*get)(&host.canvas);
    bar = dynamic_cast<T*>(made);
    EXPECT_NE(bar, nullptr);
    if (bar != nullptr) {
      bar->m_pFacade = &s.facade;
      bar->m_pPtSet = s.points;
      bar->m_pCanvas = &host.canvas;
      bar->m_pTool = &g_nSegmentTool;
    }
  }
  CAnaDataqv& vol() { return s.volume(); }
  WORD& at(int x, int y, int z) {
    CAnaDataqv& v = vol();
    return v.get3DPtData()[(static_cast<size_t>(x) * v.dimY + y) * v.dimZ + z];
  }
  // Every voxel set to f(x, y, z).
  template <class F>
  void fill(F f) {
    CAnaDataqv& v = vol();
    for (int x = 0; x < v.dimX; ++x)
      for (int y = 0; y < v.dimY; ++y)
        for (int z = 0; z < v.dimZ; ++z) at(x, y, z) = static_cast<WORD>(f(x, y, z));
  }
  int count(const std::function<bool(WORD)>& is) {
    int n = 0;
    for (WORD w : s.words()) n += is(w) ? 1 : 0;
    return n;
  }
  // Puts the undo copy back (what the main window's Undo does).
  void undo() { EXPECT_EQ(vol()._11getUdAnaDataLast(), 1); }

  testsupport::MessageBoxRecorder boxes;
  canvastest::Segmentation s;
  Host host;
  T* bar = nullptr;
};

// The tip a control of the toolbar shows (id 0: the tip registered for the toolbar itself).
inline CString tipOf(CSegmentCanvasToolbar& bar, int id) {
  if (id != 0) return afxui::input::controlToolTip(bar, id);
  CString text;
  bar.m_toolTip.GetText(text, &bar);
  return text;
}

inline CString captionOf(CWnd& dialog) {
  CString text;
  dialog.GetWindowText(text);
  return text;
}

}  // namespace toolbartest
