// CDataGridRect: the sensor-to-grid container of the 2D contour maps. It holds the flat sensor
// layout (one entry per sensor with its channel index and the bounds of all entries) and a
// regular grid over it: a layout position, an interpolation record and a value for every cell.
//
// The container only owns and releases the arrays; the map that uses it fills them and reads
// and writes the members directly. Cells are addressed [column][row]: column follows x, row
// follows y.
#pragma once

// One sensor of the flat layout: its position in layout units and the index of its channel.
struct SnsrLocIndx {
  double x = 0.0;
  double y = 0.0;
  int channel = -1;
};

// A layout position.
struct GridPoint2D {
  double x = 0.0;
  double y = 0.0;
};

// How one cell is interpolated: `count` channels with their weights (which sum to 1). Whoever
// fills a cell allocates both arrays with new[]; the container deletes them with the grid, and
// releaseCell deletes them before a cell is filled anew. A cell filled by lendCells points into
// its lender's arrays instead (lender set) and owns nothing.
struct GridCellWeights {
  int count = 0;
  int* channels = nullptr;
  const void* lender = nullptr;
  double* weights = nullptr;
};

class CDataGridRect {
 public:
  // Grids of more cells than this are refused (no layout of the system comes near it).
  static constexpr long long maxCells = 1LL << 24;

  CDataGridRect() = default;
  CDataGridRect(const CDataGridRect&) = delete;
  CDataGridRect& operator=(const CDataGridRect&) = delete;
  ~CDataGridRect();

  // A new array of n sensor entries, kept as `sensors`, with sensorCount 0 (the caller counts
  // what it fills in); the previous entries are released. Null for n <= 0 or without memory.
  SnsrLocIndx* checkInitSnsrLoc2D(int n);
  // Makes the grid arrays for columns x rows cells: points (zero), cellWeights (empty records),
  // values (zero), xOffsets and yOffsets; sets columns and rows and returns values. A grid of
  // the same size keeps the arrays it has and makes only the missing ones; a grid of another
  // size is released first. Null for a size that is not positive, above maxCells, or without
  // memory (the grid is then empty).
  double** initDataGridRect(int columns, int rows);
  // Release the sensor entries (sensorCount 0) and the grid arrays with every cell's arrays
  // (columns and rows 0). Both return 1.
  int cleanSnsrLoc2D();
  int cleanDataGridRect();
  // Deletes a cell's own arrays and empties it (a lent cell is only emptied).
  static void releaseCell(GridCellWeights& cell);
  // Points every cell into arrays that `lender` keeps for as long as the cells use them: cell
  // (c, r) takes the next counts[c x rows + r] entries of channels and weights, cells column by
  // column. Releases what the cells held before. 0 without cells.
  int lendCells(const int* counts, int* channels, double* weights, const void* lender);

  // ---- The members the map reads and writes ----
  int sensorCount = 0;
  SnsrLocIndx* sensors = nullptr;
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
  double inverseScale = 1.0;
  int margin = 2;
  double dx = 1.0, dy = 1.0;
  int columns = 0, rows = 0;
  GridPoint2D** points = nullptr;         // [column][row]
  GridCellWeights** cellWeights = nullptr;  // [column][row]
  double** values = nullptr;              // [column][row]
  double sensorMin = 0.0, sensorMax = 0.0;
  double gridMin = 0.0, gridMax = 0.0;
  double maxAbs = 0.0;
  double minAbs = 0.0;  // the smallest magnitude of the values
  double* xOffsets = nullptr;  // columns entries
  double* yOffsets = nullptr;  // rows entries

 private:
  int sensorCapacity = 0;
};
