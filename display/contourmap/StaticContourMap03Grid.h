// CStaticContourMap03Grid: the map's sensor list, the grid over the sensor layout, the
// inverse-distance interpolation records of its cells and the grid values of the current
// data selection.
#pragma once

#include "display/contourmap/StaticContourMap.h"

class CStaticContourMap03Grid : public CStaticContourMap02Waveform {
  DECLARE_DYNAMIC(CStaticContourMap03Grid)
 public:
  CStaticContourMap03Grid() = default;
  ~CStaticContourMap03Grid() override;

  // The grid's sensor entries: every channel good in all trials and of the type (0 MEG, 1 EEG
  // measuring channels) with its 2D position; channels whose position is not finite are left
  // out. 0 (with a message for a layout without width or height) when there is none to lay out.
  int collectSensorLocations(int type);
  // The grid of columns x rows points, xMin on column margin and xMax on column
  // columns - margin (rows alike). 0 without sensors or memory.
  int buildGrid(int columns, int rows, int margin);
  // Every cell's record: the sensors nearer than the search radius R, in list order, weighted
  // 1 - d / R + 0.125 and normalised. 0 without sensors or grid, or for R <= 0.
  int buildGridWeights(bool meanSpacing);
  // The grid values of the dataset's current selection, scaled to the sensors' span. 0 without
  // data or records, and when the sensor values or the grid have no span ("Grid data range is
  // 0.0?"); the cells then hold the unscaled sums and the ranges stay as they were. A value
  // that is not finite is left out of the ranges (its cells stay not finite).
  int computeGridValues();
  // collectSensorLocations, buildGrid, buildGridWeights and computeGridValues. 1 or 0.
  int rebuildMap();
  // Release the sensor entries and the grid, so that the next rebuildMap starts from nothing.
  int resetGrid();

  // Counts the changes of the grid values, so that what was derived from them (lines) knows
  // when it is stale.
  unsigned valuesVersion() const { return m_valuesVersion; }

 protected:
  void valuesChanged() { ++m_valuesVersion; }
  DECLARE_MESSAGE_MAP()

 private:
  unsigned m_valuesVersion = 0;
};
