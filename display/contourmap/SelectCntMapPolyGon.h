// CSelectCntMapPolyGon and CSelectCntMapPolyGonqv: a closed outline drawn on a map with the
// mouse, point by point in whole pixels, a working copy of it that can be moved, scaled and
// flipped into another frame, point-in-polygon tests, and the archive of both point lists.
#pragma once

#include "afx/Collections.h"
#include "afx/Geometry.h"
#include "afx/Types.h"

class CArchive;
class CDC;

class CSelectCntMapPolyGon {
 public:
  // A gap between two mouse positions is filled with at most this many points.
  static constexpr int maxFillPoints = 1 << 20;

  CSelectCntMapPolyGon() = default;
  CSelectCntMapPolyGon(const CSelectCntMapPolyGon&) = delete;
  CSelectCntMapPolyGon& operator=(const CSelectCntMapPolyGon&) = delete;
  virtual ~CSelectCntMapPolyGon();

  // Appends p unless it equals the outline's last point (0 then).
  int addPt2Polygon(CPoint p);
  // Appends p so that the outline has no gaps: a step longer than one pixel is filled with
  // the points along it. 0 for p equal to the last point, and with the message "Add pointer to
  // polygon err" when the points cannot be added (also for a gap of more than maxFillPoints).
  int addPt2PolygonFill(CPoint p);
  // Fills back to the first point. 0 for an empty outline.
  int closePolygon();
  // The outline with the DC's pen, back to its first point. 0 for an empty outline.
  int drawPolygon(CDC* dc) const;
  // The working list becomes a copy of the outline. 0 for an empty outline.
  int initWorkPolygon();
  // The bounds of the working list, also kept as the object's bounds. 0 when it is empty.
  int getPolygonWorkedRange(int& xMin, int& xMax, int& yMin, int& yMax);
  // Working points: y becomes height - y. 0 when empty.
  int reverseY(int height);
  // Working points: ((x - dx) / zoom, (y - dy) / zoom), truncated toward zero. 0 when empty
  // or for zoom 0 (nothing changes then).
  int shiftZoom(int dx, int dy, int zoom);
  // Ray tests over the working list (two formulations of the crossing count). 0 when empty.
  int isInPolygon01(int x, int y) const;
  int isInPolygon02(int x, int y) const;
  // The index of p's partner on its row among the working points other than `index`: the
  // nearest one to the right when an odd number lie there, else the nearest to the left when
  // an odd number lie there; with points on one side only, the nearest of that side; else -1.
  int findXdirectionPair(int index, const CPoint* p) const;
  // 0 when the working list is empty or (x, y) lies outside the stored bounds; else the answer
  // of isInPolygon02. The last two arguments are not used.
  int isInPolygon(int x, int y, int, int) const;
  // Empties the outline (0 when it was empty, leaving the working list), then the working list
  // (1 when it held points).
  int resetPolygon();

  int outlineCount() const { return static_cast<int>(outline.GetSize()); }
  int workingCount() const { return static_cast<int>(working.GetSize()); }
  // Point i of a list (no null entries are ever kept).
  CPoint outlinePoint(int i) const;
  CPoint workingPoint(int i) const;

  int xMin = 0, xMax = 0, yMin = 0, yMax = 0;

 protected:
  static void release(CPtrArray& list);
  static bool append(CPtrArray& list, LONG x, LONG y);

  CPtrArray outline;  // POINT*, owned
  CPtrArray working;  // POINT*, owned
};

class CSelectCntMapPolyGonqv : public CSelectCntMapPolyGon {
 public:
  CSelectCntMapPolyGonqv() = default;
  ~CSelectCntMapPolyGonqv() override = default;

  // Stores the bounds, the outline and the working list (each a count, then per entry 1 with
  // x and y, or 0), all as 32-bit integers without tag or version. Loading checks every count
  // against the bytes that remain and replaces both lists only when everything was read; a
  // short or damaged archive throws CArchiveException and leaves the object as it was. 1.
  int serialize(CArchive& ar);
};
