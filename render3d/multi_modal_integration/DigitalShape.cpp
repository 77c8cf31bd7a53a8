// The head-shape classes and their ".shape" and ".shape_info" readers.
#include "render3d/multi_modal_integration/DigitalShape.h"

#include "afx/MessageBox.h"
#include "render3d/multi_modal_integration/AnsiLineSource.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {
// The files are in cm; the fits and the frames work in mm, and cm taken as mm makes every
// sphere ten times too small.
constexpr double kMmPerCm = 10.0;

// The integer a count line begins with (after optional white space).
bool leadingInteger(const CString& line, long long& value) {
  const std::string s = line.toUtf8();
  const char* p = s.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
  // strtoll gives 0 for text without digits, so without this test a title line would pass as a
  // count of zero. Text after the digits does not matter: "12 points" gives 12.
  if (*digits < '0' || *digits > '9') return false;
  value = std::strtoll(p, nullptr, 10);
  return true;
}
}  // namespace

// Version, file name, coordinate system, voxel size and landmarks are left as they are.
int CDigitalShape::initDefaults() {
  points.clear();
  stateWord3 = 0;
  stateWord1 = 1;
  shapeKind = 1;
  return 0;
}

int CDigitalShape01Info::hasFidPoints() const {
  return landmarks.totalFidPts > 0 ? 1 : 0;
}

bool CDigitalShape09File::openSource(const CString& path, const char* extension, CAnsiLineSource& source,
                                     bool keepPartial) {
  // Cleared before the first test, so a note from an earlier read does not outlive a call that
  // ends here.
  m_readNote.Empty();
  if (path.Find(extension) < 0) return false;
  std::error_code ec;
  // A wrong extension or a missing file ends the read silently; the message box is kept for a file
  // that exists but cannot be opened or read.
  if (!std::filesystem::exists(std::filesystem::u8path(path.toUtf8()), ec)) return false;
  const CAnsiLineSource::OpenResult opened = source.openFile(path);
  if (opened == CAnsiLineSource::OpenResult::CannotOpen ||
      (opened == CAnsiLineSource::OpenResult::ReadFailed && !keepPartial)) {
    AfxMessageBox("Open file Failed", MB_OK);
    return false;
  }
  return true;
}

int CDigitalShape09File::readError(const CAnsiLineSource& source) {
  // openFile() dropped the piece cut off by the failure, so this is the number of the last
  // complete line that was read.
  m_readNote.Format("reading failed after line %d", source.lineNumber());
  AfxMessageBox("Reading trigger error!", MB_OK);
  return 0;
}

int CDigitalShape09File::findReadHeadshape(CString& path) {
  CAnsiLineSource source;
  if (!openSource(path, ".shape", source, true)) return 0;
  return readHeadshape(source);
}

// Lines before the count that do not begin with an integer are skipped as a heading. For example
// "head", "2", "1 2 3", "4 5 6" gives the count 2 and the points (10, 20, 30) and (40, 50, 60) mm.
// Points pushed before an error stay in the list.
int CDigitalShape09File::readHeadshape(CAnsiLineSource& source) {
  CString line;
  long long count = 0;
  bool found = false;
  while (!found && !source.atEnd()) {
    if (!source.readLine(line)) {
      m_readNote.Format("line %d cannot be read", source.lineNumber());
      return 0;
    }
    found = leadingInteger(line, count);
  }
  if (!found && source.readFailed()) return readError(source);
  long long read = 0;
  for (; read < count; ++read) {
    if (!source.readLine(line)) {
      // readLine() gives 0 for three reasons. The long line is tested first because it can also
      // occur in a file whose reading failed later; what remains after both tests is a file that
      // simply ended early.
      if (source.longLine()) {
        m_readNote.Format("line %d is longer than %d bytes", source.lineNumber(), static_cast<int>(CAnsiLineSource::kMaxLine));
        return 0;
      }
      if (source.readFailed()) return readError(source);
      m_readNote.Format("%lld points announced, %lld found", count, read);
      return 1;
    }
    double xyz[3] = {0, 0, 0};
    // Numbers after the third are ignored.
    if (ansi_text::parseNumbers(line, xyz, 3) < 3) {
      m_readNote.Format("line %d does not hold three numbers", source.lineNumber());
      return 0;
    }
    points.push_back({xyz[0] * kMmPerCm, xyz[1] * kMmPerCm, xyz[2] * kMmPerCm});
  }
  if (!source.atEnd()) m_readNote.Format("lines after the %lld announced points were not read", count);
  return 1;
}

int CDigitalShape09File::findReadHeadshapeInfo(CString& path) {
  CAnsiLineSource source;
  // Unlike the point file, an information file whose reading failed is refused as a whole, so no
  // values are taken from a part of it.
  if (!openSource(path, ".shape_info", source, false)) return 0;
  return readHeadshapeInfo(source);
}

int CDigitalShape09File::readHeadshapeInfo(CAnsiLineSource& source) {
  using namespace ansi_text;
  CString line;
  int ignored = 0;
  while (!source.atEnd()) {
    if (!source.readLine(line)) {
      m_readNote.Format("line %d cannot be read", source.lineNumber());
      return 0;
    }
    // These marks count anywhere in the line, so a value followed by a "//" remark is skipped with
    // it. Such lines are not added to ignored.
    if (line.Find("//") >= 0 || line.Find("MRI_info") >= 0 || line.Find("{") >= 0) continue;
    if (line.Find("}") >= 0) break;
    const int lineNo = source.lineNumber();
    auto bad = [&](const char* key) {
      m_readNote.Format("line %d: the value of %s cannot be read", lineNo, key);
      return 0;
    };
    // Keys are removed from this copy one after another, while line keeps the full text for the
    // VERSION fallback below.
    CString rest = line;
    if (takeKey(rest, "VERSION:")) {
      double v = 0;
      // The bound keeps the cast to int within range. The fraction is cut off, so 3.7 is stored as
      // 3.
      if (parseNumbers(rest, &v, 1) == 1 && std::fabs(v) < 2147483647.0) {
        version = static_cast<int>(std::trunc(v));
        continue;
      }
      // An unreadable version is no error: the key is put back and the line is tried against the
      // other keys. If none matches, it counts as not understood.
      rest = line;
    }
    bool taken = false;
    if (takeKey(rest, "FILENAME:")) {
      fileName = trimmed(rest);
      taken = true;
    }
    static const char* const kLandmarkKeys[3] = {"NASION:", "LEFT_EAR:", "RIGHT_EAR:"};
    for (int k = 0; k < 3; ++k) {
      if (!takeKey(rest, kLandmarkKeys[k])) continue;
      double xyz[3] = {0, 0, 0};
      // A malformed landmark ends the read with 0; values stored from earlier lines stay in the
      // object.
      if (parseNumbers(rest, xyz, 3) < 3) return bad(kLandmarkKeys[k]);
      // Writes the position only: the point does not become set.
      landmarks.fidPt[k].setFidPtPosition(xyz[0], xyz[1], xyz[2]);
      taken = true;
    }
    static const char* const kVoxelKeys[3] = {"MM_PER_VOXEL_SAGITTAL:", "MM_PER_VOXEL_CORONAL:", "MM_PER_VOXEL_AXIAL:"};
    for (int k = 0; k < 3; ++k) {
      if (!takeKey(rest, kVoxelKeys[k])) continue;
      double v = 0;
      if (parseNumbers(rest, &v, 1) < 1) return bad(kVoxelKeys[k]);
      // kVoxelKeys has the order of voxelSize: sagittal, coronal, axial.
      voxelSize[k] = v;
      taken = true;
    }
    if (takeKey(rest, "COORDINATES:")) {
      coordinateSystem = trimmed(rest);
      taken = true;
    }
    if (!taken) ++ignored;
  }
  if (ignored > 0) m_readNote.Format("%d lines were not understood", ignored);
  return 1;
}
