// CBioAnaDataRnd2D05FullScrn: the full-screen mosaic of the bio-image renderer: consecutive
// slices of one plane as a grid of tiles at one zoom, the current slice framed in red, a click
// on a tile making its slice current, and the layout, paging and placing of the grid.
#pragma once

#include "display/bio_render/BioAnaDataRnd2D04Plane.h"

#include <memory>
#include <vector>

class CBioAnaDataRnd2D05FullScrn : public CBioAnaDataRnd2D04Plane {
 public:
  CBioAnaDataRnd2D05FullScrn() = default;
  ~CBioAnaDataRnd2D05FullScrn() = default;

  // The tiles of a plane (-1: current; a valid code becomes current); 1.
  int prepare2DisplayFS(int plane);
  // 1, or 0 without an image, with a size not above 0 or when memory runs out.
  int prepare2DisplayFSColonal();
  int prepare2DisplayFSSagittal();
  int prepare2DisplayFSAxial();
  // The mosaic of a plane (-1: current; a valid code becomes current); 0 without words or for
  // another plane code, else 1.
  int display2FS(HDC hdc, CRect* window, int plane);
  // The result of the last tile copy (0 when none was drawn).
  int displayColonalFS(HDC hdc, CRect* window);
  int displaySagittalFS(HDC hdc, CRect* window);
  int displayAxialFS(HDC hdc, CRect* window);
  int _cleanFullScreenColorPlane(int plane);
  int _cleanFullScreenColor();
  int updateVisibleFullScreenDisplay();
  int setFSColumnRow(int columns, int rows, int plane, int first);
  int getDefaultLocationFS(CRect window, bool fit, bool integerFit, int plane);
  int moveFSViewPt(int step, int plane);
  // Makes the slice of the tile under the point current; the plane's current slice.
  int pt2slice(CPoint point, int left, int top, int plane);
  int pt2sliceCoronal(CPoint point, int left, int top);
  int pt2sliceSaggital(CPoint point, int left, int top);
  int pt2sliceAxial(CPoint point, int left, int top);
  int getDrawOriginFullScreen(int plane, int& x, int& y) const;
  int getDrawEndFullScreen(int plane, int& x, int& y) const;
  int moveShowOriginFullScreen(int dx, int dy, int plane);
  int zoomFullScreen(float z, bool absolute);
  float getFullScreenZoom() const { return fullScreenZoom; }

  // The mosaic's rectangle of a plane: top and left its origin, bottom and right its end.
  struct FsRect {
    INT32 top = 0, bottom = 0, left = 0, right = 0;
  };
  struct FsLayout {
    INT32 first = 0, columns = 2, rows = 1;
  };

  INT32 fsReserved = 0;
  INT32 fullScreenActive = 0;
  FsRect fsRect[3];                                              // axial, coronal, sagittal
  FsLayout fsLayout[3] = {{0, 2, 1}, {1, 2, 1}, {0, 2, 1}};      // axial, coronal, sagittal
  INT32 tileGap = 2;
  // rows x columns tiles of a plane, each w x h colour words from the bottom row; empty when
  // not prepared.
  std::vector<std::unique_ptr<RGBQUAD[]>> axialTiles, coronalTiles, sagittalTiles;

  // The tiles of a plane; null for another code.
  std::vector<std::unique_ptr<RGBQUAD[]>>* tilesOf(int plane);
  // The number of slices along a plane's slice axis (0 without an image).
  INT64 sliceCount(int plane) const;
  // A size times a zoom, truncated, kept to what screen coordinates can hold (a zoom read from
  // a file may be anything finite).
  static int scaledExtent(INT64 size, double zoom);

  // The tile buffers a plane holds when prepared: rows x columns, but no more than its slices.
  INT64 tileCount(int plane) const;

 private:
  int prepareTiles(int plane);
  int displayTiles(int plane, HDC hdc, CRect* window);
  int pointToSlice(int plane, CPoint point, int left, int top);
  void fillTile(int plane, INT64 slice, RGBQUAD* out) const;
  // The size of the tiles the plane's array holds; they must match the image to be drawn.
  INT64 m_tileSize[3] = {};
};
