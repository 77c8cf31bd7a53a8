// CDavaredarNoteItem ... CDavaredarNoteItemqv: one note on an image: a line, rectangle, ellipse
// or closed polygon in image coordinates with its pen and its text, drawn at an origin and a
// zoom, and its archive record "MINOTEITEMDATA".
#pragma once

#include "afx/Collections.h"
#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <vector>

class CArchive;
class CDC;
class CPen;
struct HDC__;
typedef HDC__* HDC;

// One step of a note's outline in device coordinates: a move to the point or a line to it.
struct NotePathStep {
  bool move = false;
  CPoint point;
  bool operator==(const NotePathStep&) const = default;
};

class CDavaredarNoteItem {
 public:
  CDavaredarNoteItem();
  // A copy holds copies of the points and a pen of the same style, width and colour.
  CDavaredarNoteItem(const CDavaredarNoteItem& other);
  CDavaredarNoteItem& operator=(const CDavaredarNoteItem&) = delete;
  ~CDavaredarNoteItem();

  // Appends copies of the two points, p0 first; 1.
  int add2Pts(CPoint p0, CPoint p1);
  // Appends a copy of every non-null CPoint* of the array, in order; 0.
  int addPointsA(CPtrArray& points);
  // Draws the shape at origin (x, y) and zoom `scale`; 1, or 0 for an ellipse of no extent.
  // The CDC entry draws the note's pen and an arrow head on lines; the HDC entry a pen made
  // like the note's, and lines without a head.
  int drawNoteItem(HDC hdc, int x, int y, float scale);
  int drawNoteItem(CDC* dc, int x, int y, float scale);
  // The outline that drawing traces, step by step; the result is drawNoteItem's.
  int notePath(int x, int y, float scale, bool arrowHead, std::vector<NotePathStep>& path) const;

  // Exchanges every field with the other note (loading reads into a fresh note first).
  void swap(CDavaredarNoteItem& other);

  CPtrArray m_arPoints;  // CPoint*, owned
  CString m_strNote;
  int m_nNoteType = 201;
  CPen* m_pPen = nullptr;  // owned

 private:
  int drawWith(CDC* dc, int x, int y, float scale, bool arrowHead);
};

class CDavaredarNoteItem3File : public CDavaredarNoteItem {
 public:
  // The outcome of reading one record, for a list that must know whether it can go on.
  enum class LoadResult { withPen, withoutPen, failed };

  // Stores or loads the record. Storing: 1 when a pen was written, 0 for a pen flag 0.
  // Loading: 1 when a pen was read, 0 without one or when the record was refused (a wrong tag
  // says "MINOTEITEMDATA file format error!"; another version nothing). A refused record leaves
  // the note as it was; an archive that ends early throws CArchiveException.
  int serialize(CArchive& ar);
  // Loading as serialize does, telling a refused record from one without a pen.
  LoadResult load(CArchive& ar);

 private:
  int serialize2003_8_16(CArchive& ar);
  LoadResult load2003_8_16(CArchive& ar);
};

class CDavaredarNoteItemqv : public CDavaredarNoteItem3File {};
