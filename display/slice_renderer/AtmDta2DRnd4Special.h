// CAtmDta2DRnd4Special: the renderer's special displays and resets: the popup window that
// magnifies the view around the mouse point, the grey-value spectrum of the current slice with
// the display window marked, the row-profile picture of the current slice, the release and
// rebuild of all display data, the first slices and window of a new volume, and the permanent
// cut of grey values outside the display window. It is also what the renderer's dialogs call
// for their pictures, refreshes and the cut.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd3FullScrn.h"
#include "display/slice_renderer/DlgRendererHooks.h"

#include <memory>

class CDlgPopupZoominWnd;
class CWnd;

class CAtmDta2DRnd4Special : public CAtmDta2DRnd3FullScrn, public CAtmDta2DRndDlgHooks {
 public:
  CAtmDta2DRnd4Special();
  ~CAtmDta2DRnd4Special() override;

  // Makes the popup on first use, gives it the window, its DC, the point (client coordinates of
  // window) and the zoom, and shows it as 400 x 400 centred on the point; 1, 0 when the popup
  // cannot be made.
  int showPopupZoomWnd(CWnd* window, CDC* dc, CPoint pt, float zoom);
  // Hides the popup when there is one; 0.
  int hidePopupZoomWnd(CWnd* window);

  // The grey-value spectrum of the current slice, one bin per pixel column of rect, green bars
  // on black, the display window between two red lines and inverted; 0 without voxels or DC.
  int drawSpctmWnd(CDC* dc, CRect rect) override;
  // Every image row of the current slice as a curve of its grey values, on white; 0 without
  // voxels or DC.
  int drawHistogramWnd(CDC* dc, CRect rect) override;
  // Asks, keeps an undo copy, then sets grey 0 (marks kept) outside the display window; 1 when
  // done, 0 without voxels, on No, or when the undo copy cannot be kept (nothing changed).
  int cutDisplayLimits() override;
  // The middle slices, the montage starts at them, the data range, the full display window and
  // the best origin of a newly attached volume; 1, 0 without a volume.
  int initPrepare2DShow();
  // Releases the bitmap headers, the plane images and the montage cells; 1.
  int _cleanAllDisplayData();
  // Releases all display data, recomputes the data range and rebuilds the current plane's image
  // and montage ("Wrong paint plane" and nothing built for another plane code); 0.
  int updateAllDisplayDefault();
  // The visible plane image and montage prepared again; 1.
  int updateVisibleDisplay();

  int updateVisiblePlaneDisplay() override { return CAtmDta2DRnd2Plane::updateVisiblePlaneDisplay(); }
  int updateVisibleFullScreenDisplay() override { return CAtmDta2DRnd3FullScrn::updateVisibleFullScreenDisplay(); }

  CDlgPopupZoominWnd* popupWindow() const { return m_popup.get(); }
  INT32 spectrumMaxCount() const { return m_spectrumMax; }
  INT32 spectrumBinCount() const { return m_spectrumBins; }
  const INT32* spectrumBins() const { return m_spectrum.get(); }
  double spectrumBinWidth() const { return m_spectrumWidth; }

 protected:
  // Counts the grey values of the current slice into as many bins as rect is wide; 1.
  int _prepareSlcSptm(CRect rect);

 private:
  void releaseSpectrum();

  std::unique_ptr<CDlgPopupZoominWnd> m_popup;
  INT32 m_spectrumMax = 0;
  INT32 m_spectrumBins = 0;
  std::unique_ptr<INT32[]> m_spectrum;
  double m_spectrumWidth = 1.0;
};
