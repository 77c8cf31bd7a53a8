// Import of CTF DipoleFit text files and 4D/MSI dipole tables into a dipole set.
#include "source/dipole/DipoleFace.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/FileFind.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "source/dipole/TextScan.h"

#include <new>
#include <cmath>
#include <memory>
#include <string>

using dipole_detail::scanText;

namespace {

// The limit is inclusive and applies to each axis on its own. Going beyond it does not reject a
// dipole, it only makes acceptLocation ask the user.
constexpr double kLocationLimit = 300.0;  // mm; beyond this a position is taken for a unit error

bool has(const CString& line, const char* text) { return line.Find(text) >= 0; }

std::string utf8(const CString& s) { return s.toUtf8(); }

// A zero vector is left as it is, which avoids a division by zero. For example (3, 0, 4) has
// length 5 and becomes (0.6, 0, 0.8).
void normalise(double* v) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length > 0)
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

const float kColourCodes[8][3] = {{1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}};

// Opens path for reading; the message and null when it cannot be opened.
std::unique_ptr<CFile> openText(const CString& path) {
  auto file = std::make_unique<CFile>();
  CFileException error;
  if (!file->Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    CString text;
    text.Format("Can't open file %s, error = %u\n", path, static_cast<unsigned>(error.m_lOsError));
    AfxMessageBox(text);
    return nullptr;
  }
  return file;
}

enum class SectionLine { data, end, endOfFile };

}  // namespace

// The next line of a section: lines holding "{" and comments ("//") are passed over, a line
// holding "}" ends the section.
static SectionLine nextSectionLine(CDipoleFace8Import01_CTF& reader, CArchive& ar, CString& line) {
  // The opening brace and comment tests come before the test for "}", so a line holding both kinds
  // of mark is passed over and does not end the section. On data the caller finds the text in
  // line.
  while (reader.readANSI(ar, line)) {
    if (has(line, "{") || has(line, "//")) continue;
    return has(line, "}") ? SectionLine::end : SectionLine::data;
  }
  return SectionLine::endOfFile;
}

// After a section stopped early (no dipole space, no memory): its remaining lines are passed
// over, so that the import goes on with the sections after it.
static SectionLine skipRestOfSection(CDipoleFace8Import01_CTF& reader, CArchive& ar, CString& line) {
  // The result is end or endOfFile, never data, so the caller can still tell a closed section from
  // a file that ran out inside it.
  SectionLine kind;
  while ((kind = nextSectionLine(reader, ar, line)) == SectionLine::data) {
  }
  return kind;
}

// nextSectionLine for a dipole table, whose unit line (holding "(cm)", also as a comment) is
// passed over after it sets the units: centimetres, the moment in nAm where it says "(nAm)" and, where inSeconds is
// given, latencies in seconds where it says "(s)".
static SectionLine nextDipoleLine(CDipoleFace8Import01_CTF& reader, CArchive& ar, CString& line, bool& inCm,
                                  bool* inSeconds = nullptr) {
  while (reader.readANSI(ar, line)) {
    // This test has to precede the "//" test. A unit line written as a comment would otherwise be
    // dropped and the centimetre values would be taken for millimetres. inCm is only ever raised
    // here, so it applies to the rows that follow the unit line.
    if (has(line, "(cm)")) {
      inCm = true;
      reader.locationUnitCode = 3;
      if (has(line, "(nAm)")) reader.momentInNAm = 1;
      if (inSeconds != nullptr && has(line, "(s)")) *inSeconds = true;
      continue;
    }
    if (has(line, "{") || has(line, "//")) continue;
    return has(line, "}") ? SectionLine::end : SectionLine::data;
  }
  return SectionLine::endOfFile;
}

// A read position in mm (the table's in cm where inCm) and orientation as doubles; false, after
// the message, when the set already holds `total` dipoles, as many as it can.
static bool dipoleVectors(int total, const float* p, const float* o, bool inCm, double* pos, double* ori) {
  // The check comes before pos and ori are written, so after false the caller must not use them.
  // Callers leave their row loop at that point, which gives one message instead of one for each
  // remaining row.
  if (total >= CDipoleFace::kMaxDipoles) {
    AfxMessageBox("No dipole space");
    return false;
  }
  for (int k = 0; k < 3; ++k) {
    pos[k] = p[k];
    // Only the position is scaled: 4.5 cm becomes 45 mm. The orientation is a direction and
    // appendImported brings it to unit length later.
    if (inCm) pos[k] *= 10.0;
    ori[k] = o[k];
  }
  return true;
}

// CTF's axes (x, y, z) to this system's (y, z, x).
template <class T>
static int ctfAxesToOwn(T& a, T& b, T& c) {
  // The first value is saved because the next assignment overwrites it. The values (1, 2, 3) come
  // out as (2, 3, 1).
  const T oldA = a;
  a = b;
  b = c;
  c = oldA;
  return 1;
}

int CDipoleFace8Import01_CTF::coordinateCtf2qv(float& a, float& b, float& c) { return ctfAxesToOwn(a, b, c); }

int CDipoleFace8Import01_CTF::coordinateCtf2qv_double(double& a, double& b, double& c) {
  return ctfAxesToOwn(a, b, c);
}

int CDipoleFace8Import01_CTF::readANSI(CArchive& ar, CString& line) { return dipole_detail::readAnsiLine(ar, line); }

bool CDipoleFace8Import01_CTF::acceptLocation(double x, double y, double z) const {
  // A NaN coordinate fails the comparison too, so it leads to the question as well.
  if (std::fabs(x) <= kLocationLimit && std::fabs(y) <= kLocationLimit && std::fabs(z) <= kLocationLimit) return true;
  CString text;
  text.Format("It seems the dipole location is wrong (%.3f x %.3f x %.3f), do you like to import?", x, y, z);
  // The answer decides on this one position only: on No the callers skip the row and go on with
  // the next, on Yes the values are taken unchanged.
  return AfxMessageBox(text, MB_YESNO) == IDYES;
}

std::vector<CString> CDipoleFace8Import01_CTF::filesToImport(const CString& path, bool askAll) const {
  std::vector<CString> files;
  // The question is put only when askAll is set. With No, or without askAll, the list holds just
  // the given path.
  if (askAll && AfxMessageBox("Would you like to select all files in the same fold?", MB_YESNO) == IDYES) {
    // Either kind of separator may occur, so the later of the two is used. A path without any
    // gives -1 and an empty folder.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const CString folder = slash >= 0 ? path.Left(slash + 1) : CString();
    CFileFind finder;
    // The last four characters serve as the extension, so "run1.dip" searches for "*.dip" in its
    // folder.
    BOOL more = finder.FindFile(folder + "*" + path.Right(4));
    while (more) {
      // FindNextFile has to run before the finder describes a file, and its result says whether
      // another one follows. The file just reached is therefore handled even when more has become
      // false.
      more = finder.FindNextFile();
      if (!finder.IsDots() && !finder.IsDirectory()) files.push_back(finder.GetFilePath());
    }
  }
  // A search that finds nothing falls back to the given path, so the list is never empty.
  if (files.empty()) files.push_back(path);
  return files;
}

// Runs once after all files of an import, since a later section of a file can still remove dipoles
// it added. It relies on importFirst as set by readImportFiles.
int CDipoleFace8Import01_CTF::finishImport() {
  importEnd = totalDipoles;
  // Starting at importFirst leaves the stored raw placement of older dipoles alone. The new ones
  // need theirs because transferDipole3D_MRIFit computes positions from the raw ones. Empty slots
  // are passed over.
  for (int i = importFirst; i < importEnd; ++i)
    if (dipoles[i]) dipoles[i]->backUpLocationRotationRaw();
  CString text;
  // The printed range is half open: with importFirst 5 and importEnd 8 the text reads "3 (5-8)"
  // and the dipoles are in slots 5 to 7.
  text.Format("Total imported dipoles:%d (%d-%d)\n", importEnd - importFirst, importFirst, importEnd);
  AfxMessageBox(text);
  updateDipoleList();
  return 1;
}

// The steps depend on their order: all files are parsed first, then the fiducials are set from the
// sphere and points those files supplied, then finishImport stores the raw placements and reports.
// Cancelling or an empty selection returns 0 with nothing changed.
int CDipoleFace8Import01_CTF::importCTFDipoles() {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT,
                     CString("CTF Dipole Files(*.DIP)|*.DIP|All Files(*.*)|*.*||"));
  if (dialog.DoModal() != IDOK) return 0;
  std::vector<CString> files;
  POSITION pos = dialog.GetStartPosition();
  while (pos) files.push_back(dialog.GetNextPathName(pos));
  if (files.empty()) return 0;
  if (!readImportFiles(files, [this](const CString& f) { return parseCTFDipoles(f); })) return 1;
  // Done once for the whole batch, because the sphere and the fiducial points may come from
  // different files. Fiducials marked as fixed are not touched.
  if (!ctfFiducialsFixed) setCtfFiducial();
  return finishImport();
}

bool CDipoleFace8Import01_CTF::findImportFile(const CString& path, CString& found) const {
  CFileFind finder;
  if (!finder.FindFile(path)) {
    CString text;
    text.Format("Find file:%s error \n", path);
    AfxMessageBox(text);
    return false;
  }
  // The first file's details are available only after this call. The path is then taken from the
  // finder and not from the argument.
  finder.FindNextFile();
  found = finder.GetFilePath();
  return true;
}

bool CDipoleFace8Import01_CTF::readImportFiles(const std::vector<CString>& files,
                                               const std::function<int(const CString&)>& parse) {
  // Must be recorded before the first parse, as finishImport counts and backs up from here.
  importFirst = totalDipoles;
  try {
    // The result of parse is ignored on purpose of the loop: a file that cannot be opened returns
    // 0 after its message, and the next file is still read. Only an exception ends the batch.
    for (const CString& f : files) parse(f);
  } catch (CFileException& e) {
    AfxMessageBox(e.GetErrorMessage());
    return false;
  } catch (CMemoryException&) {
    return false;
  }
  return true;
}

// The common last step for every imported row. It expects millimetres in CTF axes, and it turns
// the caller's pos and ori in place, so they must not be converted beforehand or reused as file
// values afterwards. Null tells the caller to stop its table.
CDipolesqv* CDipoleFace8Import01_CTF::appendImported(double* pos, double* ori, double moment,
                                                     const std::string& label) {
  CDipolesqv* d = nullptr;
  try {
    d = appendNew();
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Not enough memory");
  }
  if (!d) return nullptr;
  // Position and orientation need the same axis change, or the dipole would point in a wrong
  // direction relative to its place.
  coordinateCtf2qv_double(pos[0], pos[1], pos[2]);
  coordinateCtf2qv_double(ori[0], ori[1], ori[2]);
  normalise(ori);
  // currentDipole is read after appendNew has run, so the number follows the state that call
  // leaves behind.
  d->number = currentDipole + 1;
  std::copy(pos, pos + 3, d->position);
  std::copy(ori, ori + 3, d->orientation);
  d->moment = moment;
  if (!label.empty()) d->label = CString(label);
  return d;
}

int CDipoleFace8Import01_CTF::importCTFDipolesX(CString& path, bool askAll) {
  CString found;
  if (!findImportFile(path, found)) return 0;
  if (!readImportFiles(filesToImport(found, askAll), [this](const CString& f) { return parseCTFDipoles(f); }))
    return 1;
  if (!ctfFiducialsFixed) setCtfFiducial();
  return finishImport();
}

// Looks for section headings and hands the archive to the matching reader, which consumes the
// lines up to its closing brace. A heading must be the whole line, in upper or lower case, and
// lines that match none are ignored. A reader that reports 0 ends the parsing of this file.
int CDipoleFace8Import01_CTF::parseCTFDipoles(CString path) {
  std::unique_ptr<CFile> file = openText(path);
  if (!file) return 0;
  CArchive ar(file.get(), CArchive::load);
  // The first slot this file can fill. The moving dipole, flag and fit sections use it to address
  // this file's dipoles and leave those of earlier files alone.
  const int base = totalDipoles;
  CString line;
  while (readANSI(ar, line)) {
    if (line.CompareNoCase(CString("File_Info")) == 0) {
      if (!readCtfFileInfo(ar)) break;
    } else if (line.CompareNoCase(CString("Model")) == 0) {
      if (!readCtfModelInfo(ar)) break;
    } else if (line.CompareNoCase(CString("MEG_Sphere")) == 0) {
      readCtfMEGsphere(ar);
    } else if (line.CompareNoCase(CString("Dipoles")) == 0) {
      if (!readCtfDipoles(ar)) break;
    } else if (line.CompareNoCase(CString("Fit_Results")) == 0) {
      // On No the section is not read as such: its lines simply pass through this loop as unknown
      // ones.
      if (AfxMessageBox("This is moving dipoles, would you like to import?", MB_YESNO) == IDYES)
        if (!readCtfMovingDipoles(ar, base)) break;
    } else if (line.CompareNoCase(CString("Dipole_Flags")) == 0) {
      readCtfDipoleFlag(ar, base);
    } else if (line.CompareNoCase(CString("Dipole_FitInfo")) == 0) {
      readCtfDipoleFitInfo(ar, base);
    } else if (line.CompareNoCase(CString("Fid_Points")) == 0) {
      readCtfMriFiducialPt(ar);
    }
  }
  // The archive works on the file, so it is closed first.
  ar.Close();
  file->Close();
  return 1;
}

int CDipoleFace8Import01_CTF::readCtfFileInfo(CArchive& ar) {
  CString line;
  SectionLine kind;
  while ((kind = nextSectionLine(*this, ar, line)) == SectionLine::data) {
    // Both keys are 8 characters long, so "VERSION:2" keeps "2". A space after the colon stays
    // part of the value.
    if (has(line, "VERSION:")) fileInfo = line.Mid(8);
    else if (has(line, "PATIENT:")) patientName = line.Mid(8);
  }
  return kind == SectionLine::end ? 1 : 0;
}

int CDipoleFace8Import01_CTF::readCtfModelInfo(CArchive& ar) {
  CString line;
  SectionLine kind;
  while ((kind = nextSectionLine(*this, ar, line)) == SectionLine::data) {
    if (has(line, "MODEL_TYPE:") && has(line, "MEG_ONLY")) megOnlyModel = 1;
    if (has(line, "MRI_FILE:")) mriFileName = line.Mid(9);
  }
  return kind == SectionLine::end ? 1 : 0;
}

int CDipoleFace8Import01_CTF::readCtfMEGsphere(CArchive& ar) {
  double value[4] = {0, 0, 0, 0};  // centre x, y, z and radius
  int counted = 0;
  const char* keys[4] = {"ORIGIN_X:", "ORIGIN_Y:", "ORIGIN_Z:", "RADIUS:"};
  CString line;
  while (nextSectionLine(*this, ar, line) == SectionLine::data) {
    // At most one key is taken from a line, as the break ends the search at the first match.
    for (int k = 0; k < 4; ++k)
      if (has(line, keys[k])) {
        ++counted;
        std::string word;
        float v = 0;
        // The factor 10 brings the values to millimetres, so 7.5 in the file becomes 75. A line
        // whose number cannot be read leaves its value at 0.
        if (scanText(utf8(line), "%s  %f", {word, v}) == 2) value[k] = v * 10.0;
        break;
      }
  }
  if (counted < 4) AfxMessageBox("MEG Sphere reading error: not enough points");
  // The centre is turned before the comparison below, since megSphere is kept in this system's
  // axes. The radius has no direction and stays out of it.
  coordinateCtf2qv_double(value[0], value[1], value[2]);
  // The first sphere read is kept, and later ones are only compared with it. The tolerance is 3
  // for each centre axis and 6 for the radius: radii of 75 and 80 pass quietly, while a centre
  // moved by 4 along one axis brings the message.
  if (megSphereRead) {
    if (std::fabs(value[0] - megSphere.centreX) > 3 || std::fabs(value[1] - megSphere.centreY) > 3 ||
        std::fabs(value[2] - megSphere.centreZ) > 3 || std::fabs(value[3] - megSphere.radius) > 6)
      AfxMessageBox("The different between new and old sphere model > 3 mm");
    return 1;
  }
  megSphere.centreX = value[0];
  megSphere.centreY = value[1];
  megSphere.centreZ = value[2];
  megSphere.radius = value[3];
  if (!ctfFiducialsFixed) headSphere = megSphere;  // fixed fiducials keep their head sphere too
  megSphereRead = 1;
  return 1;
}

int CDipoleFace8Import01_CTF::readCtfDipoles(CArchive& ar) {
  bool inCm = false;
  CString line;
  SectionLine next;
  while ((next = nextDipoleLine(*this, ar, line, inCm)) == SectionLine::data) {
    int index = 0;
    float p[3], o[3], m = 0;
    std::string label;
    // Index, three position values, three orientation values and the moment make 8, so a row
    // without a label is still accepted. Shorter rows are skipped.
    if (scanText(utf8(line), "%d : %f %f %f   %f %f %f   %f  %s", {index, p[0], p[1], p[2], o[0], o[1], o[2], m, label}) < 8)
      continue;
    double pos[3], ori[3];
    // A full set ends the table with break, whereas a position the user declines below costs only
    // its own row.
    if (!dipoleVectors(totalDipoles, p, o, inCm, pos, ori)) break;
    if (!acceptLocation(pos[0], pos[1], pos[2])) continue;
    if (!appendImported(pos, ori, m, label)) break;
  }
  // next is still data only when the loop was left by break. The rest must then be consumed, or
  // parseCTFDipoles would go on in the middle of this table.
  if (next == SectionLine::data) next = skipRestOfSection(*this, ar, line);
  if (!inCm) AfxMessageBox("Can't find dipole location unit is cm or mm!");
  return next == SectionLine::end ? totalDipoles : 0;
}

int CDipoleFace8Import01_CTF::readCtfMovingDipoles(CArchive& ar, int base) {
  // Moving dipoles replace the fixed dipoles this file added: those go first.
  for (int i = base; i < totalDipoles; ++i) {
    delete dipoles[i];
    dipoles[i] = nullptr;
  }
  totalDipoles = base;
  // currentDipole must not point at a removed slot. With base 0 it becomes -1.
  if (currentDipole >= totalDipoles) currentDipole = totalDipoles - 1;
  bool inCm = false, inSeconds = false;
  CString line;
  SectionLine next;
  while ((next = nextDipoleLine(*this, ar, line, inCm, &inSeconds)) == SectionLine::data) {
    int index = 0, id = 0, secondId = 0;
    float lat = 0, p[3], o[3], m = 0, err = 0;
    std::string label;
    // The numbers up to the fit error make 12, so the label is again optional. A row without one
    // is given the label "Non" below.
    if (scanText(utf8(line), "%d: %d %d %f  %f %f %f   %f %f %f   %f  %f %s",
                 {index, id, secondId, lat, p[0], p[1], p[2], o[0], o[1], o[2], m, err, label}) < 12)
      continue;
    double pos[3], ori[3];
    if (!dipoleVectors(totalDipoles, p, o, inCm, pos, ori)) break;
    CDipolesqv* d = appendImported(pos, ori, m, label.empty() ? std::string("Non") : label);
    if (!d) break;
    // Latency is stored in milliseconds: 0.5 read in seconds becomes 500, while without a "(s)"
    // mark the number is taken as it stands.
    d->latency = inSeconds ? lat * 1000.0 : lat;
    d->id = id;
    d->secondId = secondId;
    d->fitError = err;
  }
  if (next == SectionLine::data) next = skipRestOfSection(*this, ar, line);
  if (!inCm) AfxMessageBox("Can't find dipole location unit is cm or mm!");
  if (!inSeconds) AfxMessageBox("Can't find latency unit is second or millisecond!");
  return next == SectionLine::end ? totalDipoles : 0;
}

// Flag and fit-information lines apply to this file's dipoles in line order; lines beyond them
// are counted for the check but create nothing.
int CDipoleFace8Import01_CTF::readCtfDipoleFlag(CArchive& ar, int base) {
  // Counts the readable lines, and base + used is the slot the next one applies to. The index
  // printed in the line is read but does not select the dipole.
  int used = 0;
  CString line;
  while (nextSectionLine(*this, ar, line) == SectionLine::data) {
    int index = 0, colourCode = 0, displayCode = 0, a = 0, b = 0, c = 0;
    if (scanText(utf8(line), "%d: %d %d %d %d %d", {index, colourCode, displayCode, a, b, c}) != 6) continue;
    if (base + used >= kMaxDipoles) {
      AfxMessageBox("No dipole space");
      break;
    }
    if (base + used < totalDipoles && dipoles[base + used]) {
      CDipolesqv* d = dipoles[base + used];
      // Codes 0 to 6 pick their own row and anything else, such as -1 or 9, picks row 7, so the
      // table is never read out of bounds.
      const float* rgb = kColourCodes[colourCode >= 0 && colourCode <= 6 ? colourCode : 7];
      std::copy(rgb, rgb + 3, d->colourRGB);
      // Codes 0 and 3 give kind 1, codes 1 and 4 give kind 2, and all others give 0.
      d->displayKind = displayCode == 0 || displayCode == 3 ? 1 : displayCode == 1 || displayCode == 4 ? 2 : 0;
    }
    ++used;
  }
  // With base 10 and 13 dipoles in the set, exactly 3 lines are expected. More or fewer bring the
  // message, but what was already applied stays.
  if (base + used != totalDipoles) AfxMessageBox("It seems the CTF dipole file is not correct!");
  return base + used;
}

int CDipoleFace8Import01_CTF::readCtfDipoleFitInfo(CArchive& ar, int base) {
  int used = 0;
  CString line;
  while (nextSectionLine(*this, ar, line) == SectionLine::data) {
    // By words: the vendor may write the integer columns with decimals.
    const std::string text = utf8(line);
    const size_t colon = text.find(':');
    if (colon == std::string::npos) continue;
    int index = 0;
    if (scanText(text.substr(0, colon), "%d", {index}) != 1) continue;
    const std::vector<std::string> words = dipole_detail::splitWords(std::string_view(text).substr(colon + 1));
    if (words.size() < 8) continue;
    double v[8];
    bool numbers = true;
    // After the first word that is no number the rest are not converted and their entries in v
    // stay unset. The line must therefore be dropped before v is used.
    for (int k = 0; k < 8; ++k) numbers = numbers && dipole_detail::wordToDouble(words[static_cast<size_t>(k)], v[k]);
    if (!numbers) continue;
    if (base + used >= kMaxDipoles) {
      AfxMessageBox("No dipole space");
      break;
    }
    if (base + used < totalDipoles && dipoles[base + used]) {
      CDipolesqv* d = dipoles[base + used];
      // Rounding accepts an integer column written as "2.00" and gives 2.
      d->id = static_cast<int>(std::lround(v[0]));
      d->secondId = static_cast<int>(std::lround(v[1]));
      // The third column is multiplied to milliseconds, the same unit the moving dipole table
      // stores.
      d->latency = 1000.0 * v[2];
      d->fitError = v[4];
    }
    ++used;
  }
  if (base + used != totalDipoles) AfxMessageBox("It seems the CTF dipole file is not correct!");
  return base + used;
}

int CDipoleFace8Import01_CTF::readCtfMriFiducialPt(CArchive& ar) {
  // Clearing first keeps points of an earlier file from mixing with those of this one.
  mriFiducials.resetAllFiducialPt();
  CString line;
  SectionLine kind;
  while ((kind = nextSectionLine(*this, ar, line)) == SectionLine::data) {
    const int colon = line.Find(':');
    if (colon < 0) continue;
    int which = has(line, "NASION:") ? 0 : has(line, "LEFT_EAR") ? 1 : has(line, "RIGHT_EAR") ? 2 : -1;
    if (which < 0) continue;
    int i1 = 0, i2 = 0, i3 = 0;
    if (scanText(utf8(line.Mid(colon + 1)), "%d %d %d", {i1, i2, i3}) != 3) continue;  // no point from a bad line
    // Voxel indices of the MRI turned into the axes of the slice views.
    const double x = volumeDimensions[1] - i1, y = volumeDimensions[0] - i3, z = volumeDimensions[2] - i2;
    // The indices change order as well as direction here. With all three volume dimensions at 256,
    // the line "100 120 90" arrives as x = 156, y = 166 and z = 136.
    if (which == 0) mriFiducials.setNasionf(x, y, z);
    else if (which == 1) mriFiducials.setLeftEarf(x, y, z);
    else mriFiducials.setRightEarf(x, y, z);
  }
  return kind == SectionLine::end ? 1 : 0;
}

int CDipoleFace8Import01_CTF::setCtfFiducial() {
  // The sphere is required in both branches below, since its radius becomes that of the head
  // sphere even when the fiducials come from the MRI.
  if (!megSphereRead) {
    AfxMessageBox("Can't set CTF dipole fiducial points without MEG sphere");
    return 0;
  }
  if (mriFiducials.getTotalFiduciaryPts(true) >= 3) {
    // Millimetres from the ear midpoint, with the voxel size of the volume the views show.
    double n[3], l[3], r[3];
    mriFiducials.getNasion(n[0], n[1], n[2]);
    mriFiducials.getLeftEar(l[0], l[1], l[2]);
    mriFiducials.getRightEar(r[0], r[1], r[2]);
    double mm[3][3];
    for (int a = 0; a < 3; ++a) {
      // The midpoint is taken per axis in voxels before scaling. With ears at 100 and 160 and a
      // spacing of 0.5, mid is 130 and the ears land at -15 and 15 mm, so the origin lies halfway
      // between them.
      const double mid = (l[a] + r[a]) / 2;
      mm[0][a] = (l[a] - mid) * voxelSpacing[a];
      mm[1][a] = (r[a] - mid) * voxelSpacing[a];
      mm[2][a] = (n[a] - mid) * voxelSpacing[a];
    }
    headFiducials.resetAllFiducialPt();
    headFiducials.setAllFiducialPtShap(2);
    headFiducials.setAllFiducialSize3D(4.0);
    headFiducials.setLeftEarf(mm[0][0], mm[0][1], mm[0][2]);
    headFiducials.setRightEarf(mm[1][0], mm[1][1], mm[1][2]);
    headFiducials.setNasionf(mm[2][0], mm[2][1], mm[2][2]);
  } else {
    // Without three MRI points the fiducials are placed on the sphere itself: the nasion on the
    // third axis and the ears on the first. This agrees with ctfAxesToOwn, which moves CTF's x to
    // the third axis and its y to the first.
    const double radius = megSphere.radius;
    headFiducials.resetAllFiducialPt();
    headFiducials.setAllFiducialPtShap(2);
    headFiducials.setAllFiducialSize3D(radius / 20);
    headFiducials.setNasionf(0, 0, radius);
    headFiducials.setLeftEarf(radius, 0, 0);
    headFiducials.setRightEarf(-radius, 0, 0);
  }
  // The fiducials set above are relative to the origin, so the head sphere is centred there too.
  headSphere.centreX = headSphere.centreY = headSphere.centreZ = 0;
  headSphere.radius = megSphere.radius;
  return 1;
}

int CDipoleFace8Import02_4DMSI::import4DMSIDipolesX(CString& path, bool askAll) {
  CString found;
  if (!findImportFile(path, found)) return 0;
  if (!readImportFiles(filesToImport(found, askAll), [this](const CString& f) { return parse4DDipoles(f); }))
    return 1;
  // The 4D parser reads no sphere, so a fixed radius of 70 is used for both spheres. Only the head
  // sphere's centre is reset.
  headSphere.centreX = headSphere.centreY = headSphere.centreZ = 0;
  headSphere.radius = 70.0;
  megSphere.radius = 70.0;
  return finishImport();
}

int CDipoleFace8Import02_4DMSI::parse4DDipoles(CString path) {
  std::unique_ptr<CFile> file = openText(path);
  if (!file) return 0;
  CArchive ar(file.get(), CArchive::load);
  CString line;
  while (readANSI(ar, line)) {
    // The export's legend lines are skipped before anything else, so that a legend holding
    // "Latency" or "Disk Media:" starts no block.
    bool legend = false;
    for (const char* word : {"Code", "Circle", "Square", "Triangle", "Dot", "Shape"}) legend = legend || has(line, word);
    if (legend) continue;
    if (has(line, "Disk Media:")) {
      if (!read4DMSIFileInfo(ar)) break;
    } else if (has(line, "Latency")) {
      // The table reader takes the lines after the heading for itself, so nothing is left to look
      // for and the loop ends.
      read4DMSIDipoles(ar);
      break;
    }
  }
  ar.Close();
  file->Close();
  return 1;
}

int CDipoleFace8Import02_4DMSI::read4DMSIFileInfo(CArchive& ar) {
  CString line;
  while (readANSI(ar, line)) {
    if (has(line, "Date of File:")) return 1;
    const bool patient = has(line, "MRI/CT Patient:"), dipoleFile = has(line, "Dipole File:");
    // The offsets are the lengths of the keys, 15 characters here and 12 for "Dipole File:".
    if (patient) patientName = line.Mid(15);
    if (dipoleFile) fileInfo = line.Mid(12);
    // The first line with neither key closes the block. It has been consumed by then, so the
    // caller continues with the line after it.
    if (!patient && !dipoleFile) return 1;
  }
  return 0;
}

int CDipoleFace8Import02_4DMSI::read4DMSIDipoles(CArchive& ar) {
  // The units are set outright, because this reader looks for no unit line: positions are scaled
  // from centimetres.
  locationUnitCode = 3;
  momentInNAm = 1;
  CString line;
  while (readANSI(ar, line)) {
    if (line.IsEmpty() || line == CString(" ")) continue;
    float v[12];
    int skipA = 0, skipB = 0;
    std::string w1, w2, w3, label;
    // Twelve numbers, an integer, three words and another integer make 17, and the label is an
    // optional 18th field. Heading or text lines yield fewer and are skipped.
    if (scanText(utf8(line), "%f %f %f %f %f %f %f %f %f %f %f %f %d %s %s %s %d %s",
                 {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], skipA, w1, w2, w3, skipB,
                  label}) < 17)
      continue;
    if (totalDipoles >= kMaxDipoles) {
      AfxMessageBox("No dipole space");
      return totalDipoles;
    }
    // The first column is the latency, so the position starts at v[1], the orientation at v[4],
    // and the moment is v[7].
    double pos[3] = {v[1] * 10.0, v[2] * 10.0, v[3] * 10.0}, ori[3] = {v[4], v[5], v[6]};
    if (!acceptLocation(pos[0], pos[1], pos[2])) continue;
    CDipolesqv* d = appendImported(pos, ori, v[7], label);
    if (!d) return totalDipoles;
    d->latency = v[0];
    d->importValues[0] = v[8];
    d->importValues[1] = v[11];
    // A fraction is turned into the percentage that remains: 0.75 gives a fitError of 25.
    d->fitError = 100.0 - 100.0 * v[10];
  }
  return 0;
}
