// CFixPoint and CFixPointqv: the fixation mark of a visual stimulus (a filled circle or
// rectangle at a chosen place, the screen centre or the image centre), its GDI drawing and its
// "FIXPOINTQV" archive.
#pragma once

#include "afx/Geometry.h"
#include "afx/Object.h"
#include "afx/Types.h"

class CArchive;
class CDC;

class CFixPoint : public CObject {
  DECLARE_DYNAMIC(CFixPoint)

 public:
  enum Placement : int { kUserDefined = 0, kScreenCenter = 1, kImageCenter = 2 };

  CFixPoint() = default;
  CFixPoint(const CFixPoint&) = default;
  CFixPoint& operator=(const CFixPoint&) = default;
  ~CFixPoint() override = default;

  // The setup dialog on a copy of the values; 1 and the values taken on OK, else 0.
  int setupFixPoint();
  // Draws by placement (image size for the image centre); 0. Other placements draw nothing.
  int drawFixPoint(CDC* dc, int width, int height);
  int drawFixPointUserDefined(CDC* dc);
  // Always an ellipse, whatever the shape.
  int drawFixPointScreenCenter(CDC* dc);
  int drawFixPointImageCenter(CDC* dc, int width, int height);

  int m_bEnabled = 1;
  COLORREF m_crColor = 0x0000FFFF;
  int m_nHeight = 10;
  int m_nWidth = 10;
  int m_nX = 0;
  int m_nY = 0;
  int m_nShape = 1;  // 1 circle, 0 rectangle
  int m_nPlacement = kScreenCenter;

 private:
  void drawEllipse(CDC* dc, int left, int top) const;
};

class CFixPointqv : public CFixPoint {
  DECLARE_DYNAMIC(CFixPointqv)

 public:
  static constexpr const char* kTag = "FIXPOINTQV";
  static constexpr int kVersion20040322 = 20040322;
  static constexpr int kVersion20070216 = 20070216;

  // Stores version 20070216; loads 20040322 (placement kept) and 20070216. 0 for a foreign or
  // damaged record, which leaves the members unchanged.
  int serialize(CArchive& ar);
  int serialize2004_3_22(CArchive& ar);
  int serialize20070216(CArchive& ar);
};
