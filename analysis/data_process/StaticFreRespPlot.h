// CStaticFreRespPlot: a static control that draws one row or one column of a table of doubles
// (kernels or frequency responses) over a grid, scaled around zero or from minimum to maximum.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"

#include <vector>

class CStaticFreRespPlot : public CStatic {
  DECLARE_DYNAMIC(CStaticFreRespPlot)
 public:
  CStaticFreRespPlot() = default;
  ~CStaticFreRespPlot() override;

  // Copies rowCount rows of columnCount values; a table of another size replaces the one held
  // (which is freed first). False, nothing copied, for null values or a count of 0 or less.
  bool setViewData(double** values, INT64 rowCount, INT64 columnCount, CString text);
  int freeViewData();
  // index -1 keeps the present one; clamped into the lines of the present direction. 0 without
  // lines.
  int setViewIndex(INT64 index);
  // One line on, wrapping to the first after the last.
  int nextViewIndex();
  // The present index clamped and the range of its line; 0 without a table.
  int updateViewRange();
  // Points of the line for a client rectangle, in drawing order (empty when there is no line to
  // draw). Updates the range as the painting does.
  std::vector<CPoint> linePoints(const CRect& client);

  static double** allocRows2D(INT64 rowCount, INT64 columnCount, bool zero);
  static int freeRows2D(INT64 rowCount, double*** table);

  int columnMode = 0;
  INT64 rows = 0;
  INT64 columns = 0;
  double** table = nullptr;  // owned: rows arrays of columns values
  INT64 viewIndex = 0;
  double valueMin = 0;
  double valueMax = 0;
  CString title = "Unknow";
  int gridDivisions = 10;
  int margin = 2;
  int minMaxMode = 0;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  // Lines in the present direction: columns in column mode, rows otherwise.
  INT64 lineCount() const { return columnMode ? columns : rows; }
  double valueAt(INT64 i) const { return columnMode ? table[i][viewIndex] : table[viewIndex][i]; }
};
