// CMEGSpctmDraw7MColumns: the spectra of all shown channels at once, one pixel per time and
// frequency point, in columns of rows growing upward from their base lines, with the channel
// names in each column's left margin, a time-domain scale bar and the trial's time selection.
#pragma once

#include "display/spectrum/MEGSpctmDraw6OneChnl.h"

class CMEGSpctmDraw7MColumns : public CMEGSpctmDraw6OneChnl01Std {
 public:
  CMEGSpctmDraw7MColumns() = default;

  // The spectra without layout and decorations: the window drawing for m_viewMode 0 and 1,
  // the peak drawing otherwise.
  int drawColumnSpctmB(CDC* dc, CRect rect, int spectralClass, int component);

  int m_columnCount = 3;
  int m_reservedI = 30;
  int m_showBaseLines = 1;
  int m_showChnlNames = 1;
  int m_rowsPerColumn = 3;
  int m_columnWidth = 3;
  int m_rowHeight = 3;

 protected:
  // Rows per column, row height and column width for the rectangle; 0 without a trial, with
  // names switched off (the last layout stays) or without shown channels.
  int _calculateColumnBlockH(CDC* dc, CRect rect, int spectralClass, int component);
  int _drawColumnChannelBaseLine(CDC* dc, CRect rect, int spectralClass, int component);
  int _drawColumnChannelName(CDC* dc, CRect rect, int spectralClass, int component);
  int _drawTimeDmnScaleBar(CDC* dc, CRect rect, int spectralClass, int component);
  int drawColumnSpctmWindView(CDC* dc, CRect rect, int spectralClass, int component);
  int drawColumnSpctmPeakView(CDC* dc, CRect rect, int spectralClass, int component);

  // Column geometry for a rectangle whose left edge is x0: the column pitch, the left edge of
  // column k's spectrum area, and the base line of row r.
  INT64 columnPitch() const { return m_marginLeft + m_columnWidth + m_columnGap; }
  INT64 columnLeft(INT64 x0, int k) const { return x0 + m_marginLeft + k * columnPitch(); }
  INT64 rowBase(int r) const { return m_marginTop + static_cast<INT64>(r + 1) * m_rowHeight; }
  // Calls place(channel, row, column) for every shown channel whose spectrum the drawing takes
  // (its component array present; with shownData through the dataset's shown-channel query),
  // in index order.
  template <class Place>
  void forEachDrawnChannel(int spectralClass, int component, bool shownData, Place place);

 private:
  int drawColumns(CDC* dc, const CRect& rect, int spectralClass, int component, bool peak);
};
