// CDlgMIHistogram, "Histogram": a resizable modal window that shows the renderer's histogram
// picture of the current view plane (CStCvHistogram, stretched to the control), and
// CDlgPopupZoominWnd: the borderless window that shows a magnified part of a slice view around
// the mouse pointer.
#pragma once

#include "afxui/afxui.h"

#include <memory>

class CAtmDta2DRndqv;
class CAtmDta2DRndDlgHooks;

class CStCvHistogram : public CStatic {
  DECLARE_DYNAMIC(CStCvHistogram)
 public:
  CStCvHistogram() = default;
  ~CStCvHistogram() override;

  // The size of the picture for the renderer's current plane: its in-plane width and twice
  // its height; false without a volume.
  static bool pictureSize(const CAtmDta2DRndqv& renderer, int& width, int& height);

  CAtmDta2DRndqv* renderer = nullptr;      // not owned
  CAtmDta2DRndDlgHooks* hooks = nullptr;  // draws the picture; not owned
  std::unique_ptr<CDC> memoryDC;          // the picture, made on the first paint
  std::unique_ptr<CBitmap> memoryBitmap;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  bool buildPicture(CDC& paintDC);
  int m_width = 0, m_height = 0;
};

class CDlgMIHistogram : public CDialog {
  DECLARE_DYNAMIC(CDlgMIHistogram)
 public:
  enum { IDD = 1037 };
  explicit CDlgMIHistogram(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // The renderer's histogram window: 0 when show is false, else runs it modally and returns 1
  // when it ends with OK, 2 otherwise.
  static int showFor(CAtmDta2DRndqv* renderer, CAtmDta2DRndDlgHooks* hooks, CWnd* parent, bool show);

  CStCvHistogram histogram;
  // The static above the histogram that shows bitmap resource 1019.
  enum { IDC_HEAD = 1039, IDB_HEAD = 1019 };

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Puts bitmap 1019 on the static above the histogram.
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

class CDlgPopupZoominWnd : public CDialog {
  DECLARE_DYNAMIC(CDlgPopupZoominWnd)
 public:
  enum { IDD = 1021 };
  CDlgPopupZoominWnd() : CDialog(IDD, nullptr) {}
  ~CDlgPopupZoominWnd() override;

  // Makes the window on first use (kept in `popup`, owned by the caller), gives it the source
  // window, the memory DC holding the view's picture, the point (in that DC) and the zoom, and
  // shows it as a 400 x 400 window centred on the point on the screen. 1, or 0 when the window
  // cannot be made.
  static int showFor(CDlgPopupZoominWnd*& popup, CWnd* source, CDC* sourceDC, CPoint point, float zoom);
  // Hides the window; 0.
  static int hide(CDlgPopupZoominWnd* popup);

  CWnd* sourceWnd = nullptr;  // not owned
  CDC* sourceDC = nullptr;    // not owned
  CPoint centre{0, 0};
  float zoom = 1.0f;

 protected:
  // The left (or top) edge of the source square of `size` pixels around `centre`.
  virtual int sourceEdge(int centre, int size) const { return static_cast<int>(centre - size * 0.5); }

  afx_msg void OnPaint();
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};
