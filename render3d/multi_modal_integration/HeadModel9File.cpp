// The ".hdm" head-model reader. Lengths in the file are centimetres and become millimetres;
// MRI fiducials (voxels) and the voxel resolution (mm) are kept as read.
#include "render3d/multi_modal_integration/HeadModel.h"

#include "afx/MessageBox.h"
#include "render3d/multi_modal_integration/AnsiLineSource.h"

#include <filesystem>
#include <system_error>

using ansi_text::parseNumbers;
using ansi_text::takeKey;

namespace {
// The files are in cm; the fits and the frames work in mm, and cm taken as mm makes every
// sphere ten times too small.
constexpr double kMmPerCm = 10.0;

// Ended and Failed are kept apart because readSection accepts the end of the input as a normal
// close but reports an unreadable line as an error.
enum class Step { Closed, Skip, Line, Failed, Ended };

// The next line of a section: its closing brace, a "{" (or comment) line to skip, a line to
// read, a line that cannot be read, or the end of the input.
Step nextSectionLine(CAnsiLineSource& ar, CString& line, bool skipComments) {
  // Tested before reading, so that exhausted input gives Ended and not a failed read.
  if (ar.atEnd()) return Step::Ended;
  if (!ar.readLine(line)) return Step::Failed;
  // The brace counts anywhere in the line and is tested first, so a line with both braces, or a
  // comment holding "}", closes the section.
  if (line.Find("}") >= 0) return Step::Closed;
  if (line.Find("{") >= 0) return Step::Skip;
  // With skipComments off, a line holding "//" still reaches the body, so a text value or file
  // path containing it is kept.
  if (skipComments && line.Find("//") >= 0) return Step::Skip;
  return Step::Line;
}

// Runs a section: body(line) takes one line and returns false when a value cannot be read.
// A section that the file ends inside is taken as far as it goes.
template <class Body>
int readSection(CAnsiLineSource& ar, bool skipComments, Body body) {
  CString line;
  for (;;) {
    switch (nextSectionLine(ar, line, skipComments)) {
      case Step::Closed:
      case Step::Ended:
        return 1;
      case Step::Failed:
        return 0;
      case Step::Skip:
        break;
      case Step::Line:
        if (!body(line)) return 0;
        break;
    }
  }
}

// The three numbers go through a local array first, so a line with fewer than three leaves pos
// unchanged.
bool readPoint(const CString& rest, double scale, double* pos) {
  double xyz[3] = {0, 0, 0};
  if (parseNumbers(rest, xyz, 3) < 3) return false;
  for (int k = 0; k < 3; ++k) pos[k] = xyz[k] * scale;
  return true;
}
}  // namespace

// A path without ".hdm" or a file that does not exist returns 0 silently; only a file that exists
// but cannot be opened brings up a message.
int CHeadModel9File::findReadHeadModel(CString& path) {
  m_readNote.Empty();
  if (path.Find(".hdm") < 0) return 0;
  std::error_code ec;
  // The error_code overload reports a file system error as false instead of throwing.
  if (!std::filesystem::exists(std::filesystem::u8path(path.toUtf8()), ec)) return 0;
  CAnsiLineSource source;
  if (!source.open(path)) {
    AfxMessageBox("Open file Failed", MB_OK);
    return 0;
  }
  return readHeadModel(source);
}

// Collects unrecognised lines with their numbers, one per row, in m_readNote. It does not stop the
// read, so a result of 1 can still come with a note.
void CHeadModel9File::noteSkipped(const CAnsiLineSource& ar, const CString& line) {
  if (!m_readNote.IsEmpty()) m_readNote += "\n";
  CString text;
  text.Format("line %d not read: ", ar.lineNumber());
  m_readNote += text + line;
}

// Looks for section headers and lets the matching reader consume lines up to the closing brace,
// then goes on from there. A reader that returns 0 ends the whole read, while values stored by
// earlier sections stay.
int CHeadModel9File::readHeadModel(CAnsiLineSource& ar) {
  using Reader = int (CHeadModel9File::*)(CAnsiLineSource&);
  struct Header {
    const char* word;
    Reader read;
  };
  // Tried from top to bottom by substring, and the first hit wins. A new header word that contains
  // an earlier one, such as "Model", must therefore stand before it.
  static const Header kHeaders[] = {
      {"File_Info", &CHeadModel9File::_01ReadFileInfo},
      {"Model", &CHeadModel9File::_02ReadModel},
      {"MEG_Sphere:", &CHeadModel9File::_03ReadMEGSphere},
      {"Voxel_Resolution:", &CHeadModel9File::_04ReadMRIVoxelResolution},
      {"MRI_Fid_Points:", &CHeadModel9File::_06ReadMRIFidPointsVoxel},
      {"MEG_Fid_Points:", &CHeadModel9File::_07ReadMEGFidPoints},
      {"MultiSphere_Data", &CHeadModel9File::_08ReadMultiSphereData},
  };
  CString line;
  while (!ar.atEnd()) {
    if (!ar.readLine(line)) return 0;
    // Tested before the headers, so a commented-out header does not open a section.
    if (line.Find("//") >= 0) continue;
    bool section = false;
    for (const Header& h : kHeaders) {
      if (line.Find(h.word) < 0) continue;
      section = true;
      if (!(this->*h.read)(ar)) {
        if (!m_readNote.IsEmpty()) m_readNote += "\n";
        CString text;
        text.Format("line %d of section %s cannot be read", ar.lineNumber(), h.word);
        m_readNote += text;
        return 0;
      }
      break;
    }
    if (!section && ansi_text::trimmed(line).GetLength() > 0) noteSkipped(ar, line);
  }
  return 1;
}

// These values are kept as text and nothing is parsed, so an odd line is noted and cannot fail the
// section.
int CHeadModel9File::_01ReadFileInfo(CAnsiLineSource& ar) {
  return readSection(ar, false, [this, &ar](CString line) {
    if (takeKey(line, "VERSION:")) versionText = line;
    else if (takeKey(line, "DATE:")) dateText = line;
    else if (takeKey(line, "PATIENT:")) patientText = line;
    else if (takeKey(line, "STATUS:")) statusText = line;
    else noteSkipped(ar, line);
    return true;
  });
}

int CHeadModel9File::_02ReadModel(CAnsiLineSource& ar) {
  return readSection(ar, false, [this, &ar](CString line) {
    if (takeKey(line, "MODEL_TYPE:")) modelType = line;
    else if (takeKey(line, "MRI_FILE:")) mriFile = line;
    else noteSkipped(ar, line);
    return true;
  });
}

// The keys may come in any order, and one that is absent leaves its field as it was. "RADIUS: 8.5"
// is stored as 85 mm.
int CHeadModel9File::_03ReadMEGSphere(CAnsiLineSource& ar) {
  return readSection(ar, false, [this, &ar](CString line) {
    static const char* const kKeys[4] = {"ORIGIN_X:", "ORIGIN_Y:", "ORIGIN_Z:", "RADIUS:"};
    double* const targets[4] = {&megSphere.centreX, &megSphere.centreY, &megSphere.centreZ, &megSphere.radius};
    return readKeyedNumber(ar, line, kKeys, targets, 4, kMmPerCm);
  });
}

int CHeadModel9File::_04ReadMRIVoxelResolution(CAnsiLineSource& ar) {
  return readSection(ar, true, [this, &ar](CString line) {
    static const char* const kKeys[3] = {"SAGITTAL:", "CORONAL:", "AXIAL:"};
    double* const targets[3] = {&voxelResolution[0], &voxelResolution[1], &voxelResolution[2]};
    return readKeyedNumber(ar, line, kKeys, targets, 3, 1.0);
  });
}

// keys and targets run in parallel over n entries. The result is false only when a key is present
// without a number; a line with no known key is noted and accepted.
bool CHeadModel9File::readKeyedNumber(const CAnsiLineSource& ar, CString line, const char* const* keys,
                                      double* const* targets, int n, double scale) {
  for (int k = 0; k < n; ++k) {
    if (!takeKey(line, keys[k])) continue;
    double v = 0;
    if (parseNumbers(line, &v, 1) < 1) return false;
    *targets[k] = v * scale;
    return true;
  }
  noteSkipped(ar, line);
  return true;
}

// Slots 0, 1 and 2 are nasion, left ear and right ear, the same order as the MEG points; the scale
// of 1.0 keeps voxel units.
int CHeadModel9File::_06ReadMRIFidPointsVoxel(CAnsiLineSource& ar) {
  return readSection(ar, true, [this, &ar](CString line) {
    static const char* const kKeys[3] = {"NASION:", "LEFT_EAR:", "RIGHT_EAR:"};
    for (int k = 0; k < 3; ++k)
      if (takeKey(line, kKeys[k])) return readPoint(line, 1.0, mriFiducials.fidPt[k].posXYZ);
    noteSkipped(ar, line);
    return true;
  });
}

int CHeadModel9File::_07ReadMEGFidPoints(CAnsiLineSource& ar) {
  return readSection(ar, true, [this, &ar](CString line) {
    if (takeKey(line, "Nasion:")) return readPoint(line, kMmPerCm, megFiducials.fidPt[0].posXYZ);
    // The key with the colon is tried first, because cutting only "LeftEar" from "LeftEar: 1 2 3"
    // would leave the colon in front of the numbers.
    if (takeKey(line, "LeftEar:") || takeKey(line, "LeftEar")) return readPoint(line, kMmPerCm, megFiducials.fidPt[1].posXYZ);
    if (takeKey(line, "RightEar:")) return readPoint(line, kMmPerCm, megFiducials.fidPt[2].posXYZ);
    if (takeKey(line, "Nominal:")) {
      // Any text without "FALSE" in capitals, even an empty one, counts as nominal.
      nominalFlag = line.Find("FALSE") >= 0 ? 0 : 1;
      return true;
    }
    noteSkipped(ar, line);
    return true;
  });
}

int CHeadModel9File::_08ReadMultiSphereData(CAnsiLineSource& ar) {
  return readSection(ar, true, [this](CString line) {
    if (takeKey(line, "SEARCH_RADIUS:")) {
      double v = 0;
      if (parseNumbers(line, &v, 1) < 1) return false;
      searchRadius = v * kMmPerCm;
      return true;
    }
    if (takeKey(line, "HEADSHAPE_FILE:")) {
      headshapeFile = line;
      return true;
    }
    const CString text = ansi_text::trimmed(line);
    // Blank lines must leave here, since the row parser below would fail on them and end the read.
    if (text.IsEmpty()) return true;
    int end = 0;
    while (end < text.GetLength() && text[end] != u' ' && text[end] != u'\t') ++end;
    CString name = text.Left(end);
    // Sensor names are written with a colon ("MLC11:"); the sphere is named like the channel.
    if (name.GetLength() > 1 && name[name.GetLength() - 1] == u':') name = name.Left(name.GetLength() - 1);
    double v[4] = {0, 0, 0, 0};
    // Unlike the other sections, an unknown line is not just noted here: without four numbers
    // after its first word it fails the section and with it the file.
    if (parseNumbers(text.Mid(end), v, 4) < 4) return false;
    CPoint3Du centre{v[0] * kMmPerCm, v[1] * kMmPerCm, v[2] * kMmPerCm};
    addLocalSphere(centre, v[3] * kMmPerCm, name);
    return true;
  });
}
