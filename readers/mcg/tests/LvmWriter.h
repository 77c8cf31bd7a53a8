// LabVIEW measurement files for the reader tests, written as LabVIEW's "Write To Measurement
// File" writes them: the file header, then per segment its header (one value per channel), the
// column titles and the rows.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lvmfix {

struct Lvm {
  char separator = '\t';  // or ','
  char decimal = '.';     // or ','
  std::string xColumns = "One";  // "No", "One" or "Multi"
  bool multiHeadings = true;     // a header for every segment; false: the first one only
  std::string lineEnd = "\r\n";
  bool commentColumn = true;
  std::vector<std::string> names;
  std::vector<std::string> units;  // Y_Unit_Label per channel; none at all when empty
  double deltaX = 0.001;
  double x0 = 0;
  // Segments of rows; each row one value per channel.
  std::vector<std::vector<std::vector<double>>> segments;
  std::string xDimension = "Time";

  std::string number(double v, const char* format = "%.6f") const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    std::string s = buffer;
    if (decimal == ',')
      for (char& c : s)
        if (c == '.') c = ',';
    return s;
  }

  // key, then one value per channel, each after a separator, the line ending with one more.
  std::string perChannel(const std::string& key, const std::string& value) const {
    std::string s = key;
    for (size_t i = 0; i < names.size(); ++i) s += separator + value;
    return s + separator + lineEnd;
  }

  std::string segmentHeader(size_t rows, double start) const {
    std::string s = "Channels" + std::string(1, separator) + std::to_string(names.size()) + separator + lineEnd;
    s += perChannel("Samples", std::to_string(rows));
    s += perChannel("Date", "2021/05/04");
    s += perChannel("Time", "10:41:22.5127156249999945");
    if (!units.empty()) {
      s += "Y_Unit_Label";
      for (const std::string& u : units) s += separator + u;
      s += separator + lineEnd;
    }
    s += perChannel("X_Dimension", xDimension);
    s += perChannel("X0", number(start, "%.16E"));
    s += perChannel("Delta_X", number(deltaX));
    s += "***End_of_Header***" + std::string(1, separator) + lineEnd;
    std::string titles = xColumns == "One" ? "X_Value" : "";
    for (size_t i = 0; i < names.size(); ++i) {
      if (xColumns == "Multi") titles += std::string(titles.empty() ? "" : std::string(1, separator)) + "X_Value";
      titles += (titles.empty() ? "" : std::string(1, separator)) + names[i];
    }
    if (commentColumn) titles += separator + std::string("Comment");
    return s + titles + lineEnd;
  }

  std::string text() const {
    std::string s = "LabVIEW Measurement" + std::string(1, separator) + lineEnd;
    const std::string sep(1, separator);
    s += "Writer_Version" + sep + "2" + lineEnd + "Reader_Version" + sep + "2" + lineEnd;
    s += "Separator" + sep + (separator == '\t' ? "Tab" : "Comma") + lineEnd;
    s += "Decimal_Separator" + sep + decimal + lineEnd;
    s += "Multi_Headings" + sep + (multiHeadings ? "Yes" : "No") + lineEnd;
    s += "X_Columns" + sep + xColumns + lineEnd;
    s += "Time_Pref" + sep + "Relative" + lineEnd;
    s += "Operator" + sep + "Heart lab" + lineEnd;
    s += "Date" + sep + "2021/05/04" + lineEnd + "Time" + sep + "10:41:22.5127156249999945" + lineEnd;
    s += "***End_of_Header***" + sep + lineEnd + sep + lineEnd;
    size_t row = 0;
    for (size_t g = 0; g < segments.size(); ++g) {
      const double start = x0 + static_cast<double>(row) * deltaX;
      if (g == 0 || multiHeadings) s += segmentHeader(segments[g].size(), start);
      for (const std::vector<double>& values : segments[g]) {
        const double x = x0 + static_cast<double>(row++) * deltaX;
        std::string line;
        if (xColumns == "One") line = number(x);
        for (double v : values) {
          if (xColumns == "Multi") line += (line.empty() ? "" : sep) + number(x);
          line += (line.empty() ? "" : sep) + number(v);
        }
        s += line + lineEnd;
      }
    }
    return s;
  }
};

}  // namespace lvmfix
