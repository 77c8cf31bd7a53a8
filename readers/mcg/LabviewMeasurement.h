// CLabviewMeasurement: a LabVIEW measurement text file (.lvm) read whole, as LabVIEW's "Write To
// Measurement File" writes it: the file header, one or more data segments (a segment header with
// one value per channel, the column titles, rows of numbers), with or without X columns.
#pragma once

#include "afx/String.h"

#include <string>
#include <string_view>
#include <vector>

class CMcgLineReader;

// One Y channel of the file, its rows of every segment one after the other.
struct LVM_CHANNEL {
  CString name;      // its column title
  std::string unit;  // Y_Unit_Label as written; empty when the file gives none
  std::vector<double> values;
};

class CLabviewMeasurement {
 public:
  // Reads the file from its first line to its end. False, with the reason in failure, when any
  // part of it is not as LabVIEW writes it; nothing is then kept. A segment short of the rows
  // its header announces keeps the rows it holds (see dropped).
  bool read(CMcgLineReader& lines);

  // The first line of a LabVIEW measurement file.
  static bool isFirstLine(std::string_view line);

  std::vector<LVM_CHANNEL> channels;
  // The X value of each row: the file's (first) X column, or X0 + row x Delta_X of its segment
  // when the file has no X column. Seconds when the X dimension is time.
  std::vector<double> x;
  double deltaX = 0;  // the channels' common sample interval
  CString failure;
  // What a file cut short (or segments short of their rows) lost, after the file's name in a
  // sentence ("is cut short: ..."); empty when the file is whole.
  CString dropped;
};

// Femtotesla per unit of a Y_Unit_Label naming a magnetic field (T, mT, uT, nT, pT, fT) or the
// volts of the OPM sensors' analog output (V, mV; 2.7 V per nT); false for any other label.
bool lvmFemtoteslaPerUnit(std::string_view unit, double& factor);
