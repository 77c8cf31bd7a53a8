// Plain 3D point records: a point of three doubles and the three main fiducials of a head.
#pragma once

struct CPoint3Du {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Nasion, left and right pre-auricular points, in this order.
struct Fid3Points {
  CPoint3Du nasion;
  CPoint3Du leftEar;
  CPoint3Du rightEar;
};
