// CCxcLinkGraph: graph measures of the network of channel links that a link map shows, and the
// report text the link map dialogs print. Nodes are the rows of the cross-channel matrix; two
// nodes are linked when the window mean of their pair (either direction) reaches the threshold.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <vector>

class CMDTrialqv;
class CSnsCohDataqv;

// One summary: sum, smallest, mean, largest and root mean square of `count` values (all 0
// without values).
struct CxcGraphStats {
  double sum = 0.0, min = 0.0, mean = 0.0, max = 0.0, rms = 0.0;
  INT64 count = 0;
  void add(double v);
  void finish();
};

struct CxcGraphMeasures {
  INT64 connections = 0;  // the sum of the source rows' degrees
  INT64 sources = 0;      // source rows with at least one link
  INT64 clustered = 0;    // source rows with at least two links
  INT64 hubMin = 0, hubMean = 0, hubMax = 0, hubRms = 0;  // the degrees, rounded
  CxcGraphStats edge;     // the window means of the links
  CxcGraphStats path;     // shortest path lengths (links) from each source row to every reachable node
  CxcGraphStats clce;     // clustering coefficients (A^3)_ii / (k (k - 1))
  CxcGraphStats clcex;    // (A^3)_ii * 2 / ((M - 1) M), the triangles against all pairs of the matrix
};

class CCxcLinkGraph {
 public:
  // The measures over nodes whose entry of `usable` is non-zero (one per matrix row; empty:
  // every row). Only `seed` is a source row with activeOnly, else every row. 1, or 0 without
  // a matrix.
  static int measure(const CSnsCohDataqv& data, const std::vector<char>& usable, bool useThreshold, double threshold,
                     bool activeOnly, INT64 seed, CxcGraphMeasures& out);
  // The report lines of the measures; the seed line only with activeOnly.
  static CString reportText(const CxcGraphMeasures& m, bool precise, bool activeOnly, INT64 seed, const CString& seedName);
  // The whole report of a map control: sensorKind 1 counts the channels with a MEG sensor (an
  // empty text when a sensor has no first coil), 2 those with an EEG electrode. A negative
  // threshold is set to 0. "No Data" without trial, data or matrix; "No network connection \n"
  // without links. `total` receives the number of connections.
  static CString graphTheoryReport(CMDTrialqv* trial, const CSnsCohDataqv* data, int sensorKind, double& threshold,
                                   bool useThreshold, bool precise, bool activeOnly, int& total);
};
