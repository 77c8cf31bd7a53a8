// Dipole set archives (the tagged current layout and three older untagged ones), the text export
// for spreadsheets and the choice of importer by file extension.
#include "source/dipole/DipoleFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Dialog.h"
#include "source/dipole/ArchiveFields.h"

#include <memory>
#include <vector>

namespace {

using dipole_detail::Fields;
using DipoleList = std::vector<std::unique_ptr<CDipolesqv>>;

// What a load reads, gathered apart from the set so that a file that fails half-way changes
// nothing. It starts as a copy of the set's fields, so a layout keeps what it does not hold.
struct Staged {
  // The set's dipoles are not copied: list starts empty and is filled by the load. Fields of the
  // set that have no member here, such as show2DOverlap, are left alone by a load.
  explicit Staged(const CDipoleFace& s)
      : currentDipole(s.currentDipole), totalDipoles(s.totalDipoles), spareValue(s.spareValue),
        showOrientationAll(s.showOrientationAll), megSphereRead(s.megSphereRead), fileInfo(s.fileInfo),
        patientName(s.patientName), mriFileName(s.mriFileName), megOnlyModel(s.megOnlyModel),
        locationUnitCode(s.locationUnitCode), momentInNAm(s.momentInNAm), ctfFiducialsFixed(s.ctfFiducialsFixed),
        showCurrentDipoleOnly(s.showCurrentDipoleOnly), mergeRadius(s.mergeRadius),
        showFiducialPoints(s.showFiducialPoints), showDipoleArray(s.showDipoleArray), headSphere(s.headSphere),
        megSphere(s.megSphere), rotationSphere(s.rotationSphere), mriFiducials(s.mriFiducials),
        headFiducials(s.headFiducials) {
    std::copy(s.newDipolePosition, s.newDipolePosition + 3, newDipolePosition);
    std::copy(s.volumeDimensions, s.volumeDimensions + 3, volumeDimensions);
    std::copy(s.voxelSpacing, s.voxelSpacing + 3, voxelSpacing);
  }

  // The only step of a load that changes the set, so it has to come last, after every read has
  // succeeded. It can run once, because release hands the dipoles over to the set.
  void commitTo(CDipoleFace& s) {
    // The old dipoles are freed before their slots are overwritten. The call is handed the count
    // and the current index too, so both are assigned after it.
    s.cleanDipoles();
    for (size_t i = 0; i < list.size(); ++i) s.dipoles[i] = list[i].release();
    // The count comes from the list, not from the staged totalDipoles, and includes gaps: a
    // dipole, an empty entry and a dipole give 3.
    s.totalDipoles = static_cast<int>(list.size());
    s.currentDipole = currentDipole;
    s.spareValue = spareValue;
    s.showOrientationAll = showOrientationAll;
    std::copy(newDipolePosition, newDipolePosition + 3, s.newDipolePosition);
    s.megSphereRead = megSphereRead;
    s.fileInfo = fileInfo;
    s.patientName = patientName;
    s.mriFileName = mriFileName;
    s.megOnlyModel = megOnlyModel;
    s.locationUnitCode = locationUnitCode;
    s.momentInNAm = momentInNAm;
    s.ctfFiducialsFixed = ctfFiducialsFixed;
    s.showCurrentDipoleOnly = showCurrentDipoleOnly;
    s.mergeRadius = mergeRadius;
    s.showFiducialPoints = showFiducialPoints;
    s.showDipoleArray = showDipoleArray;
    std::copy(volumeDimensions, volumeDimensions + 3, s.volumeDimensions);
    std::copy(voxelSpacing, voxelSpacing + 3, s.voxelSpacing);
    s.headSphere = headSphere;
    s.megSphere = megSphere;
    s.rotationSphere = rotationSphere;
    s.mriFiducials = mriFiducials;
    s.headFiducials = headFiducials;
  }

  int currentDipole, totalDipoles;
  double spareValue;
  int showOrientationAll;
  double newDipolePosition[3];
  int megSphereRead;
  CString fileInfo, patientName, mriFileName;
  int megOnlyModel, locationUnitCode, momentInNAm;
  bool ctfFiducialsFixed;
  int showCurrentDipoleOnly;
  float mergeRadius;
  int showFiducialPoints, showDipoleArray;
  int volumeDimensions[3];
  double voxelSpacing[3];
  CSphereqv headSphere, megSphere, rotationSphere;
  CFiducialqv mriFiducials, headFiducials;
  // Owns the dipoles until commitTo; a load that gives up frees them with the Staged object.
  DipoleList list;
};

// The set section of the current layout, for the set (storing) or a staged load.
template <class S>
void setSection(CArchive& ar, S& s) {
  // The order of these fields is the file format: moving, adding or removing one makes existing
  // files unreadable. Spheres and fiducials are not part of it, so a load keeps those of the set.
  Fields f{ar};
  f(s.spareValue)(s.showOrientationAll)(s.newDipolePosition[0])(s.newDipolePosition[1])(s.newDipolePosition[2]);
  f(s.megSphereRead)(s.fileInfo)(s.patientName)(s.mriFileName)(s.megOnlyModel)(s.locationUnitCode)(s.momentInNAm);
  f(s.ctfFiducialsFixed)(s.showCurrentDipoleOnly)(s.mergeRadius)(s.showFiducialPoints)(s.showDipoleArray);
  f(s.volumeDimensions[0])(s.volumeDimensions[1])(s.volumeDimensions[2]);
  f(s.voxelSpacing[0])(s.voxelSpacing[1])(s.voxelSpacing[2]);
}

// Fields 1 to 17 of the 2001-11-18 layout.
template <class S>
bool head2001_11_18(CArchive& ar, S& s) {
  Fields f{ar};
  f(s.showCurrentDipoleOnly)(s.rotationSphere.centreX)(s.rotationSphere.centreY)(s.rotationSphere.centreZ);
  f(s.fileInfo)(s.mriFileName)(s.patientName)(s.megOnlyModel)(s.locationUnitCode)(s.showFiducialPoints);
  // The fiducials can fail on their own and end the load here, before the fields after them are
  // read from a wrong position.
  if (!s.mriFiducials.serialize(ar) || !s.headFiducials.serialize(ar)) return false;
  f(s.megSphereRead)(s.showOrientationAll)(s.showDipoleArray)(s.spareValue);
  f(s.voxelSpacing[0])(s.voxelSpacing[1])(s.voxelSpacing[2]);
  f(s.newDipolePosition[0])(s.newDipolePosition[1])(s.newDipolePosition[2]);
  // The members hold y, x, z but this layout holds z, y, x: a volume of x 256, y 200, z 100 is
  // kept as {200, 256, 100} and written as 100, 200, 256. The current layout writes the members in
  // their own order.
  f(s.volumeDimensions[2])(s.volumeDimensions[0])(s.volumeDimensions[1]);
  return true;
}

// Fields 1 to 7 of the 2001-09-01 layout, which the 2001-01-01 layout shares up to the spacing.
void head2001(CArchive& ar, Staged& s, bool withSphere) {
  Fields f{ar};
  f(s.megSphereRead)(s.showOrientationAll)(s.showDipoleArray)(s.spareValue);
  f(s.voxelSpacing[0])(s.voxelSpacing[1])(s.voxelSpacing[2]);
  f(s.newDipolePosition[0])(s.newDipolePosition[1])(s.newDipolePosition[2]);
  // The 2001-01-01 layout holds the MEG sphere here, field by field; the 2001-09-01 layout has it
  // among the closing records that tailSpheres reads.
  if (withSphere) f(s.megSphere.radius)(s.megSphere.centreX)(s.megSphere.centreY)(s.megSphere.centreZ);
  f(s.volumeDimensions[2])(s.volumeDimensions[0])(s.volumeDimensions[1]);
}

// Checks a dipole count from a file against the list's capacity and the bytes left (each record
// needs at least four); false with a message when it cannot be right.
bool countFits(CArchive& ar, int count) {
  // Negative counts are ruled out before the cast, which would turn them into huge unsigned
  // values. A count of 1000 needs at least 4000 bytes left, so a damaged count is refused before
  // any dipole is made.
  if (count < 0 || count > CDipoleFace::kMaxDipoles || !ar.CanHold(static_cast<ULONGLONG>(count), 4)) {
    AfxMessageBox("Dipole file format error");
    return false;
  }
  return true;
}

// Reads count dipoles of an older layout into s.list; a dipole the set holds in that slot lends
// the fields the dipole record does not hold.
bool readOldDipoles(CArchive& ar, const CDipoleFace& set, Staged& s, int count) {
  if (!countFits(ar, count)) return false;
  s.list.clear();
  for (int i = 0; i < count; ++i) {
    // The set's dipole is copied, not moved, so the set stays whole if a later record fails. With
    // 3 dipoles in the set and 5 in the file, the first three records start from copies and the
    // last two from defaults.
    auto d = i < set.totalDipoles && set.dipoles[i] ? std::make_unique<CDipolesqv>(*set.dipoles[i])
                                                     : std::make_unique<CDipolesqv>();
    if (!d->serializeObsolete20050629(ar)) return false;
    s.list.push_back(std::move(d));
  }
  return true;
}

// The closing sphere records of the 2001-09-01 and 2001-11-18 layouts.
bool tailSpheres(CArchive& ar, Staged& s) {
  // The third record is read only to move the archive past it; the order of the calls is the order
  // in the file.
  CSphereqv unused;
  return s.headSphere.serialize(ar) && s.megSphere.serialize(ar) && unused.serialize(ar);
}

}  // namespace

int CDipoleFace9File::serializeDipolesFace(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("DIPOLESFACEQV") << 20050629;
    serialize20050629(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  // A wrong tag returns 0 without a message, while a known tag with another version shows one. The
  // tag has been taken from the archive by then, so a caller that tries another layout has to go
  // back first.
  if (tag.CompareNoCase(CString("DIPOLESFACEQV")) != 0) return 0;
  int version = 0;
  ar >> version;
  if (version != 20050629) {
    AfxMessageBox("Wrong file format!");
    return 0;
  }
  return serialize20050629(ar);
}

// The layout is the current index, the slot count, a flag per slot followed by the dipole when it
// is set, then the set section. Storing and loading are written separately and must be kept in
// step.
int CDipoleFace9File::serialize20050629(CArchive& ar) {
  if (ar.IsStoring()) {
    _00serializeDipoles(ar);
    _01serializeDipoleFace(ar);
    return 1;
  }
  Staged s(*this);
  Fields f{ar};
  int total = 0;
  f(s.currentDipole)(total);
  if (!countFits(ar, total)) return 0;
  std::vector<bool> present;
  for (int i = 0; i < total; ++i) {
    int flag = 0;
    ar >> flag;
    std::unique_ptr<CDipolesqv> d;
    if (flag != 0) {
      // Each dipole starts from defaults; unlike readOldDipoles, nothing is lent by the set.
      d = std::make_unique<CDipolesqv>();
      if (!d->serializeObsolete20050629(ar)) return 0;
    }
    s.list.push_back(std::move(d));  // an empty entry is a gap
  }
  setSection(ar, s);
  // A return or an exception before this line leaves the set as it was.
  s.commitTo(*this);
  return 1;
}

// Gaps keep their place, so the stored current index still fits: A, null, B is written as count 3,
// then 1 and A, 0, 1 and B.
int CDipoleFace9File::_00serializeDipoles(CArchive& ar) {
  // Storing only; loading goes through serialize20050629.
  Fields f{ar};
  f(currentDipole)(totalDipoles);
  for (int i = 0; i < totalDipoles; ++i) {
    if (dipoles[i]) {
      ar << 1;
      dipoles[i]->serializeObsolete20050629(ar);
    } else {
      ar << 0;
    }
  }
  return 1;
}

int CDipoleFace9File::_01serializeDipoleFace(CArchive& ar) {
  setSection(ar, *this);
  return 1;
}

// Storing writes the 2001-11-18 layout; loading picks the layout by the first number. The
// 2001-01-01 layout has no version number but starts with 0 or 1, which is consumed here and not
// handed on.
int CDipoleFace9File::serializeObsolete20050630(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 20011118;
    return serialize2001_11_18(ar);
  }
  int first = 0;
  ar >> first;
  if (first == 0 || first == 1) return Serialize20010101(ar);
  if (first == 20010901) return Serialize20010901(ar);
  if (first == 20011118) return serialize2001_11_18(ar);
  AfxMessageBox("Dipole file format error");
  return 0;
}

int CDipoleFace9File::serialize2001_11_18(CArchive& ar) {
  if (ar.IsStoring()) {
    // The layout holds a list without gaps: the dipoles are written in order, gaps left out.
    head2001_11_18(ar, *this);
    int count = 0;
    // Counts the dipoles that are present, because the loop below writes no flag for a gap and the
    // reader expects exactly this many records.
    for (int i = 0; i < totalDipoles; ++i) count += dipoles[i] != nullptr;
    ar << currentDipole << count;
    for (int i = 0; i < totalDipoles; ++i)
      if (dipoles[i]) dipoles[i]->serializeObsolete20050629(ar);
    // A default sphere fills the third closing record, which tailSpheres reads and drops.
    CSphereqv unused;
    headSphere.serialize(ar);
    megSphere.serialize(ar);
    unused.serialize(ar);
    return 1;
  }
  Staged s(*this);
  if (!head2001_11_18(ar, s)) return 0;
  int total = 0;
  ar >> s.currentDipole >> total;
  // The dipoles must be read before the closing spheres, which follow them in the file; the ||
  // keeps that order and stops at the first failure.
  if (!readOldDipoles(ar, *this, s, total) || !tailSpheres(ar, s)) return 0;
  s.commitTo(*this);
  return 1;
}

// Load only: storing returns 1 and writes nothing.
int CDipoleFace9File::Serialize20010901(CArchive& ar) {
  if (ar.IsStoring()) return 1;
  Staged s(*this);
  head2001(ar, s, false);
  int total = 0;
  ar >> s.currentDipole >> total;
  if (!readOldDipoles(ar, *this, s, total) || !tailSpheres(ar, s)) return 0;
  s.commitTo(*this);
  return 1;
}

// Load only, like the 2001-09-01 layout. No sphere records follow the dipoles, so the set keeps
// its head sphere.
int CDipoleFace9File::Serialize20010101(CArchive& ar) {
  if (ar.IsStoring()) return 1;
  Staged s(*this);
  head2001(ar, s, true);
  int total = 0;
  ar >> s.currentDipole >> total;
  if (!readOldDipoles(ar, *this, s, total)) return 0;
  s.commitTo(*this);
  return 1;
}

bool CDipoleFace9File::writeExportFile(const CString& path) const {
  return afx::saveFile(path, [&](CFile& file) {
    CArchive ar(&file, CArchive::store, 4096);
    auto line = [&](const CString& text) {
      // Characters are written one by one as 16-bit units, so the file holds bare text without the
      // length that storing a CString object would add.
      for (char16_t c : text.str()) ar << c;
    };
    line(CString("The following data were exported from Tessavar for Microsoft Excel\n"));
    line(CString("ID\t Latency\t Xp  Yp  Zp\t\tXo  Yo  Zo\t\tFitError  Moment  Lable \n"));
    for (int i = 0; i < totalDipoles; ++i) {
      const CDipolesqv* d = dipoles[i];
      // Gaps give no row, and the first column is the dipole's own id, not its slot.
      if (!d) continue;
      CString text;
      text.Format("%d  %.2f   %.2f %.2f %.2f   %.2f %.2f %.2f   %.2f  %.2f  %s \n", d->id, d->latency, d->position[0],
                  d->position[1], d->position[2], d->orientation[0], d->orientation[1], d->orientation[2],
                  d->fitError, d->moment, d->label);
      line(text);
    }
    // Closing writes out what is still buffered, so it has to happen before the callback reports
    // success.
    ar.Close();
    return true;
  });
}

// Returns 1 only when the file was written; a cancelled dialog or an empty path gives 0 without a
// message.
int CDipoleFace9File::exportExelFile() {
  CFileDialog dialog(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     CString("Text file(*.txt)|*.txt|All Files(*.*)|*.*||"));
  if (dialog.DoModal() != IDOK) return 0;
  CString path = dialog.GetPathName();
  if (path.IsEmpty()) return 0;
  if (path.Find(".txt") < 0) path += ".txt";
  if (!writeExportFile(path)) {
    AfxMessageBox("File could not be opened ");
    return 0;
  }
  return 1;
}

int CDipoleFace9File::importDipoleX(CString& path, bool askAll) {
  // Shorter paths cannot hold a dot and three letters, which is what the comparisons below need.
  if (path.GetLength() < 4) return 0;
  const CString ext = path.Right(4);
  if (ext == CString(".dip") || ext == CString(".DIP")) return importCTFDipolesX(path, askAll);
  if (ext == CString(".txt") || ext == CString(".TXT")) return import4DMSIDipolesX(path, askAll);
  // Other extensions, mixed case such as .Dip included, are refused without a message.
  return 0;
}

