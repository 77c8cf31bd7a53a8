// The 3D extent of a trial's placed sensors or electrodes, kept in the first six values of a
// layout record, that the recorded and acquired trials share.
#pragma once

class CContourMap2DInfoqv;

// The smallest box holding the points added so far (all zero before the first).
struct SensorBox3D {
  double lo[3] = {0.0, 0.0, 0.0};
  double hi[3] = {0.0, 0.0, 0.0};
  int counted = 0;

  void add(const double p[3]);
  // Writes the box into the 3D limits of `layout`; the number of points.
  int storeInto(CContourMap2DInfoqv& layout) const;
};

// Centre and size of the 3D limits of `layout`.
void centreAndExtent3D(const CContourMap2DInfoqv& layout, double& cx, double& cy, double& cz, double& ex, double& ey,
                       double& ez);

// The 3D limits of `layout`.
void limits3D(const CContourMap2DInfoqv& layout, double& xMin, double& xMax, double& yMin, double& yMax, double& zMin,
              double& zMax);

// Scales the 2D limits of `layout` by `factor`, kept as its projection scale.
void scaleLimits2D(CContourMap2DInfoqv& layout, double factor);

// Whether an electrode array of size ex x ey x ez (mm) is used: below 1 mm or above 210 mm in its
// largest side the user is asked. With `refuseOnNo` only a "No" refuses, else every answer but
// "Yes" does.
bool eegArraySizeAccepted(double ex, double ey, double ez, bool refuseOnNo);
