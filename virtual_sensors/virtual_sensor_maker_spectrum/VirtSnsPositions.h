// The edits of a virtual sensor list that the maker dialogs share: a grid or one point of new
// sensors appended, the grid bounds read from a 3D selection box, and a private copy of a list
// for a worker.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <memory>

class C3DSelectqv;
class CVirtSnsPOXlistqv;

namespace vspositions {

// The bounds of a grid; one step for all three axes.
struct Grid {
  double xStart = 0, xEnd = 0;
  double yStart = 0, yEnd = 0;
  double zStart = 0, zEnd = 0;
  double step = 0;
};

// More points than a grid may add at once; a finer grid is refused with a message.
constexpr INT64 kMaxGridPoints = 100000;

// The number of points of the grid: x from xStart while x <= xEnd in steps of `step`, likewise y
// and z. 0 for a step of 0 or less, a bound that is not a finite number or an empty axis.
double gridPointCount(const Grid& grid);

// Appends one sensor per grid point (x outermost, z innermost), named "%s%d" with `prefix` and a
// running number from 1; when any was added, the list's current index becomes the first new one.
// The number added: 0 for an empty grid, -1 after a message for a grid of more than
// kMaxGridPoints points or when memory runs out (the sensors added before stay).
INT64 addGrid(CVirtSnsPOXlistqv& list, const Grid& grid, const CString& prefix);

// Appends one sensor at (x, y, z) named `name` and makes it current. 1, or 0 without memory.
int addPoint(CVirtSnsPOXlistqv& list, double x, double y, double z, const CString& name);

// The selection box's bounds in length units into the grid's bounds (the step stays).
void takeSelection(const C3DSelectqv& box, Grid& grid);

// A list holding copies of the records of `list`, slot for slot (absent slots stay absent), with
// its current index. Null when memory runs out.
std::unique_ptr<CVirtSnsPOXlistqv> copyOf(const CVirtSnsPOXlistqv& list);

}  // namespace vspositions
