// Reading LabVIEW measurement text files whole, and the units their channels may be given in.
#include "readers/mcg/LabviewMeasurement.h"

#include "readers/mcg/McgLineReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::string_view kEndOfHeader = "***End_of_Header***";

bool isSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The cells of a line between separators, trimmed; empty cells at the end are dropped (LabVIEW
// ends header lines with a separator).
void split(std::string_view line, char sep, std::vector<std::string_view>& cells) {
  cells.clear();
  size_t start = 0;
  for (;;) {
    const size_t at = line.find(sep, start);
    cells.push_back(trim(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  while (!cells.empty() && cells.back().empty()) cells.pop_back();
}

// Shown in a message: the start of a text from the file.
CString quoted(std::string_view text) {
  const size_t keep = 40;
  return mcgWide(text.size() > keep ? std::string(text.substr(0, keep)) + "..." : std::string(text));
}

double relativeGap(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b)); }

class CLvmParser {
 public:
  CLvmParser(CMcgLineReader& lines, CLabviewMeasurement& out) : m_lines(lines), m_out(out) {}

  bool run() {
    if (!fileHeader()) return false;
    if (!next()) return fail("it holds no data segment");
    bool more = true;
    for (bool first = true; more; first = false)
      if (!segment(first, more)) return false;
    if (m_out.x.empty()) return fail("it holds no samples");
    m_out.dropped = shortText();
    return true;
  }

 private:
  enum XColumns { kNoX, kOneX, kMultiX };

  bool fail(const CString& why) {
    m_out.failure = why;
    return false;
  }

  // The next line that holds more than separators and blanks.
  bool next() {
    while (m_lines.next(m_line)) {
      for (char c : m_line)
        if (c != m_sep && c != '\t' && !isSpace(c)) return true;
    }
    return false;
  }

  bool number(std::string_view cell, double& out) {
    if (m_decimal == ',') {
      if (cell.find('.') != std::string_view::npos) return false;
      m_scratch.assign(cell);
      for (char& c : m_scratch)
        if (c == ',') c = '.';
      cell = m_scratch;
    }
    if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
    if (cell.empty()) return false;
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), out, std::chars_format::general);
    return ec == std::errc() && end == cell.data() + cell.size();
  }

  // Cells [from, to) of the line as numbers; false at the first that is none.
  bool numbers(size_t from, size_t to, std::vector<double>& out, std::string_view& bad) {
    out.clear();
    for (size_t i = from; i < to && i < m_cells.size(); ++i) {
      double v = 0;
      if (!number(m_cells[i], v)) {
        bad = m_cells[i];
        return false;
      }
      out.push_back(v);
    }
    return true;
  }

  bool fileHeader() {
    if (!next()) return fail("it is empty");
    if (!CLabviewMeasurement::isFirstLine(trim(m_line))) return fail("its first line is not \"LabVIEW Measurement\"");
    for (;;) {
      if (!next()) return fail("its file header does not end with ***End_of_Header***");
      const std::string_view line = trim(m_line);
      if (startsWith(line, kEndOfHeader)) break;
      // Key and value stand between separators; before the Separator line is read it may be either.
      const size_t cut = line.find_first_of("\t,");
      if (cut == std::string_view::npos) continue;
      const std::string_view key = trim(line.substr(0, cut));
      std::string_view value = line.substr(cut + 1);
      value = trim(value.substr(0, value.find(line[cut])));
      if (key == "Separator") {
        if (value == "Tab") {
          m_sep = '\t';
        } else if (value == "Comma") {
          m_sep = ',';
        } else {
          CString why;
          why.Format("its separator \"%s\" is neither Tab nor Comma", quoted(value));
          return fail(why);
        }
      } else if (key == "Decimal_Separator") {
        if (value != "." && value != ",") {
          CString why;
          why.Format("its decimal separator \"%s\" is neither a point nor a comma", quoted(value));
          return fail(why);
        }
        m_decimal = value[0];
      } else if (key == "X_Columns") {
        if (value == "No") {
          m_xColumns = kNoX;
        } else if (value == "One") {
          m_xColumns = kOneX;
        } else if (value == "Multi") {
          m_xColumns = kMultiX;
        } else {
          CString why;
          why.Format("its X_Columns \"%s\" is none of No, One and Multi", quoted(value));
          return fail(why);
        }
      }
    }
    if (m_sep == ',' && m_decimal == ',') return fail("it separates both its columns and its decimals with commas");
    return true;
  }

  // One segment from its header (in m_line) to the line that starts the next one; `more` tells
  // whether one follows.
  bool segment(bool first, bool& more) {
    long long channels = -1;
    std::vector<double> samples, x0, deltaX;
    std::vector<std::string> units;
    std::vector<double> values;
    std::string_view bad;
    for (;;) {
      split(m_line, m_sep, m_cells);
      const std::string_view key = m_cells.empty() ? std::string_view() : m_cells[0];
      if (startsWith(key, kEndOfHeader)) break;
      if (key == "Channels") {
        double v = 0;
        if (m_cells.size() < 2 || !number(m_cells[1], v) || v < 1 || v > 9e18 || v != std::floor(v))
          return fail("its Channels line gives no channel count");
        channels = static_cast<long long>(v);
      } else if (key == "Samples" || key == "X0" || key == "Delta_X") {
        if (!numbers(1, m_cells.size(), values, bad)) {
          CString why;
          why.Format("its %s line holds \"%s\", which is no number", mcgWide(key), quoted(bad));
          return fail(why);
        }
        (key == "Samples" ? samples : key == "X0" ? x0 : deltaX) = values;
      } else if (key == "Y_Unit_Label") {
        units.clear();
        for (size_t i = 1; i < m_cells.size(); ++i) units.emplace_back(m_cells[i]);
      } else if (key == "X_Dimension") {
        for (size_t i = 1; i < m_cells.size(); ++i)
          if (!m_cells[i].empty() && !equalNoCase(m_cells[i], "Time")) {
            CString why;
            why.Format("its X dimension is \"%s\", not time", quoted(m_cells[i]));
            return fail(why);
          }
      }
      // Date, Time, Notes and the like say nothing the dataset keeps.
      if (!next()) return fail("a segment header does not end with ***End_of_Header***");
    }
    if (channels < 1) return fail("a segment header gives no channel count");
    // Every count below is checked against the values a line really holds before anything is
    // sized from it, so a header announcing billions of channels costs nothing.
    const auto n = static_cast<size_t>(channels);
    if (samples.size() != n || deltaX.size() != n || (!x0.empty() && x0.size() != n) || units.size() > n) {
      CString why;
      why.Format("its segment header announces %lld channels but lists %d sample counts and %d sample intervals",
                 channels, static_cast<int>(samples.size()), static_cast<int>(deltaX.size()));
      return fail(why);
    }
    units.resize(n);
    for (size_t i = 0; i < n; ++i) {
      if (!(samples[i] >= 0) || samples[i] > 9e18 || samples[i] != std::floor(samples[i]))
        return fail("its Samples line holds a count that is no whole number");
      if (samples[i] != samples[0]) return fail("its channels hold different numbers of samples");
      if (!(deltaX[i] > 0) || !std::isfinite(deltaX[i]) || !std::isfinite(1.0 / deltaX[i]))
        return fail("its Delta_X line holds an interval that is not above 0");
      if (relativeGap(deltaX[i], deltaX[0]) > 1e-9) return fail("its channels are sampled at different intervals");
      if (!x0.empty() && (!std::isfinite(x0[i]) || x0[i] != x0[0])) return fail("its channels start at different times");
    }
    const double start = x0.empty() ? 0.0 : x0[0];
    const auto announced = static_cast<long long>(samples[0]);

    if (!next()) return fail("a segment ends before its column titles");
    split(m_line, m_sep, m_cells);
    const size_t columns = n + (m_xColumns == kOneX ? 1 : 0) + (m_xColumns == kMultiX ? n : 0);
    const bool comment = m_cells.size() == columns + 1 && m_cells.back() == "Comment";
    if (m_cells.size() != columns && !comment) {
      CString why;
      why.Format("its column titles name %d columns, not the %d of its %lld channels", static_cast<int>(m_cells.size()),
                 static_cast<int>(columns), channels);
      return fail(why);
    }
    std::vector<LVM_CHANNEL> titled(n);
    for (size_t i = 0; i < n; ++i) {
      const size_t y = m_xColumns == kOneX ? i + 1 : (m_xColumns == kMultiX ? 2 * i + 1 : i);
      if (m_xColumns != kNoX && m_cells[m_xColumns == kOneX ? 0 : y - 1] != "X_Value")
        return fail("its column titles do not start the X columns with X_Value");
      titled[i].name = mcgWide(m_cells[y]);
      titled[i].unit = units[i];
    }
    if (first) {
      m_out.channels = std::move(titled);
      m_out.deltaX = deltaX[0];
    } else {
      bool same = m_out.channels.size() == n && relativeGap(m_out.deltaX, deltaX[0]) <= 1e-9;
      for (size_t i = 0; same && i < n; ++i)
        same = m_out.channels[i].name == titled[i].name && m_out.channels[i].unit == titled[i].unit;
      if (!same) return fail("its segments do not hold the same channels at the same interval");
    }

    long long rows = 0;
    bool partial = false;  // the file ends inside a row
    more = false;
    while (next()) {
      split(m_line, m_sep, m_cells);
      if (!m_cells.empty() && m_cells[0] == "Channels") {
        more = true;
        break;
      }
      // A cell past the columns is the row's comment.
      const bool counted = m_cells.size() >= columns && m_cells.size() <= columns + (comment ? 1 : 0);
      const bool read = counted && numbers(0, columns, values, bad);
      // The file's last line may lack its line end. It is the segment's last row when it holds
      // every column as a number and completes the rows the header announces. In a segment that
      // falls short of them the file was cut, and a last line without its end is a row cut short
      // (its last number may be cut too, and still read as one): it is dropped.
      if (!m_lines.lineEnded() && !(read && rows + 1 >= announced)) {
        partial = true;
        break;
      }
      if (!counted) {
        CString why;
        why.Format("row %lld of a segment holds %d values, not %d", rows + 1, static_cast<int>(m_cells.size()),
                   static_cast<int>(columns));
        return fail(why);
      }
      if (!read) {
        CString why;
        why.Format("row %lld of a segment holds \"%s\", which is no number", rows + 1, quoted(bad));
        return fail(why);
      }
      m_out.x.push_back(m_xColumns == kNoX ? start + static_cast<double>(rows) * deltaX[0] : values[0]);
      for (size_t i = 0; i < n; ++i) {
        const size_t y = m_xColumns == kOneX ? i + 1 : (m_xColumns == kMultiX ? 2 * i + 1 : i);
        m_out.channels[i].values.push_back(values[y]);
      }
      ++rows;
    }
    // Rows written under one header after its segment (LabVIEW's "one header only") follow its
    // own; fewer than it announces, in the last segment, means the file was cut. The rows there
    // are are read, and what is missing is said.
    if (rows < announced || partial) m_short.push_back({rows, announced, !more, partial});
    return true;
  }

  // What the segments short of their rows lost, for one message; empty when none is.
  CString shortText() const {
    CString text;
    if (m_short.empty()) return text;
    const ShortSegment& s = m_short.front();
    if (m_short.size() == 1 && s.last) {
      if (s.rows < s.announced)
        text.Format("is cut short: its last segment ends after %lld of the %lld rows its header announces%s; the %lld "
                    "whole rows are read and the rest were dropped",
                    s.rows, s.announced, s.partial ? ", inside a row" : "", s.rows);
      else
        text = "is cut short inside its last row, which was dropped";
      return text;
    }
    long long missing = 0;
    bool partial = false;
    for (const ShortSegment& e : m_short) {
      missing += std::max(0LL, e.announced - e.rows);
      partial = partial || e.partial;
    }
    if (m_short.size() == 1)
      text.Format("holds a segment with %lld of the %lld rows its header announces%s; the rows it holds are read", s.rows,
                  s.announced, partial ? ", and ends inside a row, which was dropped" : "");
    else
      text.Format("holds %d segments with fewer rows than their headers announce (%lld rows missing in all)%s; the "
                  "rows they hold are read",
                  static_cast<int>(m_short.size()), missing, partial ? ", and ends inside a row, which was dropped" : "");
    return text;
  }


  CMcgLineReader& m_lines;
  CLabviewMeasurement& m_out;
  std::string m_line;
  std::string m_scratch;
  std::vector<std::string_view> m_cells;
  char m_sep = '\t';
  char m_decimal = '.';
  XColumns m_xColumns = kOneX;
  // The segments that hold fewer rows than their headers announce, or end the file inside a row.
  struct ShortSegment {
    long long rows, announced;
    bool last, partial;
  };
  std::vector<ShortSegment> m_short;
};

}  // namespace

bool CLabviewMeasurement::isFirstLine(std::string_view line) { return startsWith(line, "LabVIEW Measurement"); }

bool CLabviewMeasurement::read(CMcgLineReader& lines) {
  channels.clear();
  x.clear();
  deltaX = 0;
  failure.Empty();
  dropped.Empty();
  CLvmParser parser(lines, *this);
  if (parser.run()) return true;
  channels.clear();
  x.clear();
  return false;
}

bool lvmFemtoteslaPerUnit(std::string_view unit, double& factor) {
  unit = trim(unit);
  // The sensors' analog output is 2.7 V per nT: 0.0027 V per pT.
  constexpr double kFemtoteslaPerVolt = 1000.0 / 0.0027;
  struct Unit {
    const char* label;
    double factor;
  };
  static const Unit kUnits[] = {
      {"V", kFemtoteslaPerVolt}, {"Volts", kFemtoteslaPerVolt}, {"Volt", kFemtoteslaPerVolt},
      {"mV", kFemtoteslaPerVolt / 1000}, {"T", 1e15}, {"Tesla", 1e15}, {"mT", 1e12}, {"uT", 1e9},
      {"\xB5T", 1e9}, {"\xC2\xB5T", 1e9}, {"nT", 1e6}, {"pT", 1e3}, {"fT", 1},
  };
  for (const Unit& u : kUnits)
    if (unit == u.label) {
      factor = u.factor;
      return true;
    }
  return false;
}
