// CAtmDta2DRnd3FullScrn: the full-screen grid: consecutive slices of a plane, rows by columns,
// one small image per cell at one zoom for all planes, the current slice framed in red;
// paging, the slice under a window point and the grid's default location.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd2Plane.h"

#include <algorithm>
#include <memory>
#include <vector>

class CAtmDta2DRnd3FullScrn : public CAtmDta2DRnd2Plane {
 public:
  CAtmDta2DRnd3FullScrn();
  ~CAtmDta2DRnd3FullScrn() override;

  // Builds the cells of a plane (-1: current; a valid code becomes current); 1.
  int prepare2DisplayFS(int plane);
  // 1 when built (or a mode that fills nothing), 0 without volume, for fewer than one cell or
  // when memory runs out (the cells are then released).
  int prepare2DisplayFSColonal();
  int prepare2DisplayFSSagittal();
  int prepare2DisplayFSAxial();
  // Draws the grid of a plane (-1: current; a valid code becomes current); 1, 0 without voxels
  // or for another code (not stored, no box: this runs while painting).
  int display2FS(HDC hdc, CRect rect, int plane);
  // The scan lines of the last cell copied; 0 when none was.
  int displayColonalFS(HDC hdc, CRect rect);
  int displaySagittalFS(HDC hdc, CRect rect);
  int displayAxialFS(HDC hdc, CRect rect);

  // Makes the slice of the cell under pt current; the plane's current slice.
  int pt2slice(CPoint pt, int originX, int originY, int plane);
  int pt2sliceCoronal(CPoint pt, int originX, int originY);
  int pt2sliceSaggital(CPoint pt, int originX, int originY);
  int pt2sliceAxial(CPoint pt, int originX, int originY);

  int setFSColumnRow(int columns, int rows, int plane, int start);
  // A grid's columns or rows as the layout takes them for a plane of `size` slices: 1 .. size - 1
  // (1 for a plane of one slice or none).
  static INT32 boundedGridCount(INT64 n, INT64 size);
  // Pages the grid; 0 when it already shows the whole axis.
  int moveFSViewPt(int step, int plane);
  int getDefaultLocationFS(CRect rect, bool zoomed, bool fitToRect, int plane);
  int getDrawOriginFullScreen(int plane, int& x, int& y);
  int getDrawEndFullScreen(int plane, int& x, int& y);
  int moveShowOriginFullScreen(int dx, int dy, int plane);
  int zoomFullScreen(float value, bool absolute);
  float getFullScreenZoom() const { return overlayZoom; }
  int updateVisibleFullScreenDisplay();
  int _cleanFullScreenColorPlane(int plane);
  int _cleanFullScreenColor();

  struct GridRect {
    INT32 originY = 0, endY = 0, originX = 0, endX = 0;
  };
  struct GridLayout {
    INT32 start = 0, columns = 2, rows = 1;
  };

  INT32 fullScreenOn = 0;
  INT32 fullScreenActive = 0;
  GridRect gridRect[3];                          // axial, coronal, sagittal
  GridLayout gridLayout[3] = {{0, 2, 1}, {1, 2, 1}, {0, 2, 1}};  // axial, coronal, sagittal
  INT32 imageBorder = 2;

  // The cells of a plane (each image width x image height pixels, bottom row first) and the
  // slice of its first cell; empty when not built.
  // The cells of a plane (10, 11 or 12).
  const std::vector<std::unique_ptr<RGBQUAD[]>>& cellsOf(int plane) const { return m_cells[std::max(planeSlot(plane), 0)]; }
  INT32 cellCount(int plane) const { return isViewPlane(plane) ? m_cellCount[planeSlot(plane)] : 0; }

 private:
  int prepareFS(int plane);
  int displayFS(CDC* dc, CRect rect, int plane);
  int pt2sliceOf(CPoint pt, int originX, int originY, int plane);
  // The cells hold the slices of the plane's layout for the attached volume.
  bool cellsCurrent(int plane) const;
  // The cells of the plane's layout that show a slice of the attached volume.
  INT64 slotCount(int plane) const;

  std::vector<std::unique_ptr<RGBQUAD[]>> m_cells[3];  // axial, coronal, sagittal
  INT32 m_cellCount[3] = {};
  INT32 m_cellStart[3] = {};
  const CAnaDataqv* m_cellVolume[3] = {};
};
