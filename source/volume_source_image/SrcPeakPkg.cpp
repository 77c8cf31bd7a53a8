// The source peak package and its archive record.
#include "source/volume_source_image/SrcPeakPkg.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace {

// The fewest bytes one stored peak can take: flag, three grid indices, five doubles, the
// shortest string (a one-byte length) and the list number.
constexpr size_t kMinPeakBytes = 4 + 3 * 8 + 5 * 8 + 1 + 4;

// Both branches must name the same fields in the same order, because the archive holds bare values
// without labels. A new field changes the record layout and also the sum in kMinPeakBytes, now 4 +
// 24 + 40 + 1 + 4 = 73.
void transferPeak(CArchive& ar, SAM_PEAK& p) {
  if (ar.IsStoring()) {
    ar << p.flag << p.gridX << p.gridY << p.gridZ << p.locX << p.locY << p.locZ << p.value << p.latency << p.name
       << p.listID;
  } else {
    ar >> p.flag >> p.gridX >> p.gridY >> p.gridZ >> p.locX >> p.locY >> p.locZ >> p.value >> p.latency >> p.name >>
        p.listID;
  }
}

// The tag and version of a record; 0 after the message for the one that is not expected.
bool readTagAndVersion(CArchive& ar, const char* tag, int version, const char* tagError, const char* versionError) {
  CString read;
  ar >> read;
  if (read != tag) {
    AfxMessageBox(tagError);
    return false;
  }
  // The version is read only after the tag has matched, so a foreign record gives one message, not
  // two.
  int number = 0;
  ar >> number;
  if (number != version) {
    AfxMessageBox(versionError);
    return false;
  }
  return true;
}

// A tagged record: storing writes tag and version, then body(ar), and flushes; reading checks
// tag and version (readTagAndVersion) before body(ar). body's result, 0 for a wrong record.
template <class Body>
int serializeTagged(CArchive& ar, const char* tag, int version, const char* tagError, const char* versionError,
                    Body body) {
  if (ar.IsStoring()) {
    // The tag is written as a CString because readTagAndVersion reads it back as one.
    ar << CString(tag) << version;
    const int result = body(ar);
    ar.Flush();
    return result;
  }
  if (!readTagAndVersion(ar, tag, version, tagError, versionError)) return 0;
  return body(ar);
}

}  // namespace

// With unchanged totals and records present, the slots and their contents stay. Changed totals
// drop the old records first, and the new totals are stored only after both allocation steps have
// succeeded.
int CSrcPeakPkg::checkInitPeaks(int64_t items, int64_t peaks) {
  if (items != itemTotal || peaks != peakTotal) cleanPeaks();
  // This comes after the size comparison, so a request for 0 x 0 on a filled package frees its
  // records before returning 0.
  if (items < 1 || peaks < 1) return 0;
  if (!records.empty()) return 1;
  // Only the first allocation, the list of items, tells the user; an item's records fail silently.
  try {
    records.resize(static_cast<size_t>(items));
  } catch (const std::exception&) {  // bad_alloc or length_error
    records.clear();
    AfxMessageBox("Initializing Source Peak error! is memory enough?");
    return 0;
  }
  try {
    for (std::vector<SAM_PEAK>& item : records) item.resize(static_cast<size_t>(peaks));
  } catch (const std::exception&) {
    // Some items may already have their slots here. Dropping them all avoids items of unequal
    // length, which getPeak would index past.
    records.clear();
    return 0;
  }
  itemTotal = items;
  peakTotal = peaks;
  return 1;
}

// Shared first step of the methods that need records. It also sets totals left over from an
// earlier filling back to 0.
bool CSrcPeakPkg::zeroedWithoutRecords() {
  if (!records.empty()) return false;
  itemTotal = 0;
  peakTotal = 0;
  return true;
}

// With records present the totals keep their values until a later call finds the package empty.
// hasSrcPeaks tests the records as well, so it answers 0 at once.
int CSrcPeakPkg::cleanPeaks() {
  if (zeroedWithoutRecords()) return 0;
  records.clear();
  return 1;
}

int CSrcPeakPkg::resetPeaks() {
  if (zeroedWithoutRecords()) return 0;
  for (size_t i = 0; i < records.size(); ++i) {
    for (size_t j = 0; j < records[i].size(); ++j) {
      SAM_PEAK& p = records[i][j];
      // The reset must come before Format, or it would erase the new name. Slot 3 of item 0 ends
      // up as "VxlID:0 Peak:3".
      p = SAM_PEAK();
      p.name.Format("VxlID:%I64d Peak:%I64d", static_cast<long long>(i), static_cast<long long>(j));
    }
  }
  return 1;
}

// Indices are clamped, not rejected: with 3 items, item 7 reads item 2 and item -5 reads item 0.
// hasSrcPeaks guarantees totals of at least 1, without which std::clamp would get an upper bound
// below its lower one. The pointer leads into records and is no longer valid once they are freed
// or rebuilt.
SAM_PEAK* CSrcPeakPkg::getPeak(int64_t item, int64_t peak) {
  if (!hasSrcPeaks()) return nullptr;
  if (item == -1) item = itemCurrent;
  if (peak == -1) peak = peakCurrent;
  item = std::clamp<int64_t>(item, 0, itemTotal - 1);
  peak = std::clamp<int64_t>(peak, 0, peakTotal - 1);
  return &records[static_cast<size_t>(item)][static_cast<size_t>(peak)];
}

int CSrcPeakPkg::getPeakID2Location(int64_t item, int64_t peak, double& x, double& y, double& z) {
  // Zeroed first so that the early return leaves defined outputs.
  x = y = z = 0;
  const SAM_PEAK* p = getPeak(item, peak);
  if (p == nullptr) return 0;
  x = p->locX;
  y = p->locY;
  z = p->locZ;
  return 1;
}

int CSrcPeakPkg::setSrcPeakCurrent2ListID(int listID) {
  if (zeroedWithoutRecords()) return 0;
  // itemCurrent can come straight from an archive, so it is checked before it indexes records;
  // here it is refused, not clamped.
  if (peakTotal < 1 || itemCurrent < 0 || itemCurrent >= itemTotal) return -1;
  const auto& item = records[static_cast<size_t>(itemCurrent)];
  for (int64_t j = 0; j < peakTotal; ++j) {
    // The search ends at the first match, so duplicate list numbers resolve to the lowest index.
    // Without a match peakCurrent keeps its value.
    if (item[static_cast<size_t>(j)].listID == listID) {
      peakCurrent = j;
      return static_cast<int>(j);
    }
  }
  return -1;
}

// With 3 peaks the index runs 0, 1, 2, 0. Slots are visited whether or not their flag is set.
SAM_PEAK* CSrcPeakPkg02Prcs::getNexSrcPeak() {
  if (!hasSrcPeaks() || itemCurrent < 0 || itemCurrent >= itemTotal) return nullptr;
  ++peakCurrent;
  if (peakCurrent < 0 || peakCurrent >= peakTotal) peakCurrent = 0;
  return &records[static_cast<size_t>(itemCurrent)][static_cast<size_t>(peakCurrent)];
}

SAM_PEAK* CSrcPeakPkg02Prcs::getPreviousSrcPeak() {
  if (!hasSrcPeaks() || itemCurrent < 0 || itemCurrent >= itemTotal) return nullptr;
  --peakCurrent;
  // From peak 2 the steps go to 1, then 0, and stay at 0: the lower end does not wrap round to the
  // last peak.
  if (peakCurrent < 0 || peakCurrent >= peakTotal) peakCurrent = 0;
  return &records[static_cast<size_t>(itemCurrent)][static_cast<size_t>(peakCurrent)];
}

// Unlike getPeak, which clamps its own copies, this writes the clamped indices back, so a later
// step starts from the record returned here.
SAM_PEAK* CSrcPeakPkg02Prcs::getCurrentPeak() {
  if (!hasSrcPeaks()) return nullptr;
  itemCurrent = std::clamp<int64_t>(itemCurrent, 0, itemTotal - 1);
  peakCurrent = std::clamp<int64_t>(peakCurrent, 0, peakTotal - 1);
  return &records[static_cast<size_t>(itemCurrent)][static_cast<size_t>(peakCurrent)];
}

SAM_PEAK* CSrcPeakPkg02Prcs::getCurrentPeakArray(int64_t& count) {
  count = 0;
  if (!hasSrcPeaks()) return nullptr;
  itemCurrent = std::clamp<int64_t>(itemCurrent, 0, itemTotal - 1);
  count = peakTotal;
  // The slots of one item lie contiguously in its own vector, so count elements can be read from
  // this pointer; the next item does not follow them in memory.
  return records[static_cast<size_t>(itemCurrent)].data();
}

namespace {

// Grid, location and value parts shared by both listings.
// One peak's line after its lead (the indices): grid, location, value, latency, name, ending.
void appendPeakLine(CString& text, const CString& lead, const SAM_PEAK& p, const char* ending) {
  // The lead arrives ready-made because the listings differ there: getPeakInfoAll puts the flag
  // after the two indices, getPeakInfoKey leaves it out.
  text += lead;
  CString part;
  part.Format("%I64d %I64d %I64d   ", static_cast<long long>(p.gridX), static_cast<long long>(p.gridY),
              static_cast<long long>(p.gridZ));
  text += part;
  part.Format("%f %f %f   ", p.locX, p.locY, p.locZ);
  text += part;
  part.Format("%f %f   ", p.value, p.latency);
  text += part;
  text += p.name;
  text += ending;
}

}  // namespace

// Lists empty slots too, which is why the flag is a column here. Totals, current indices and
// search settings are printed even without records.
CString CSrcPeakPkg02Prcs::getPeakInfoAll() const {
  CString text, part;
  part.Format("Item per Voxel:%I64d ", static_cast<long long>(itemTotal));
  text += part;
  part.Format("Current Item:%I64d ", static_cast<long long>(itemCurrent));
  text += part;
  part.Format("Total Peaks:%I64d ", static_cast<long long>(peakTotal));
  text += part;
  part.Format("Current Peaks:%I64d ", static_cast<long long>(peakCurrent));
  text += part;
  text += "\nVoxelID, Peak, flag, GridID(X, Y, Z), Location(x, y, z), value, latency, name \n";
  if (hasSrcPeaks()) {
    for (int64_t i = 0; i < itemTotal; ++i) {
      for (int64_t j = 0; j < peakTotal; ++j) {
        const SAM_PEAK& p = records[static_cast<size_t>(i)][static_cast<size_t>(j)];
        part.Format("%I64d %I64d %d  ", static_cast<long long>(i), static_cast<long long>(j), p.flag);
        appendPeakLine(text, part, p, " \n");
      }
    }
  } else {
    text += "No Peak data \n";
  }
  part.Format("\n Peak Type%d, Separation%f Merge Peak%d Merge all%d Merge Radius%f TimeSlices:%I64d->%I64d \n",
              peakType, separation, mergePeak, mergeAll, mergeRadius, static_cast<long long>(sliceFrom),
              static_cast<long long>(sliceTo));
  text += part;
  return text;
}

CString CSrcPeakPkg02Prcs::getPeakInfoKey() const {
  if (!hasSrcPeaks()) return CString("No Peak data \n");
  CString text, part;
  for (int64_t i = 0; i < itemTotal; ++i) {
    for (int64_t j = 0; j < peakTotal; ++j) {
      const SAM_PEAK& p = records[static_cast<size_t>(i)][static_cast<size_t>(j)];
      // Empty slots are skipped, so a package with records but no flagged slot gives an empty
      // string, not the "No Peak data" text.
      if (p.flag == 0) continue;
      part.Format("%I64d %I64d   ", static_cast<long long>(i), static_cast<long long>(j));
      appendPeakLine(text, part, p, "  \n");
    }
  }
  return text;
}

// The callers supply the distance and its limit; this picks the peak. Being a template defined in
// a source file, it is instantiated by the callers here; one in another file would not link
// without an instantiation. The outputs are written last, so a result of 0 leaves them alone.
template <class Distance>
int CSrcPeakPkg04Show2D::nearPeak(double limit, Distance distance, int64_t& ix, int64_t& iy, int64_t& iz) const {
  if (!hasSrcPeaks() || itemCurrent < 0 || itemCurrent >= itemTotal || peakCurrent < 0 || peakCurrent >= peakTotal)
    return 0;
  const auto& item = records[static_cast<size_t>(itemCurrent)];
  int64_t found = -1;
  if (mergeAll) {
    // Starting best at the limit lets one comparison find the nearest peak and enforce the radius.
    // A distance equal to the limit is outside, and a NaN distance fails the test as well.
    double best = limit;
    for (int64_t j = 0; j < peakTotal; ++j) {
      const double d = distance(item[static_cast<size_t>(j)]);
      if (d < best) {  // strictly nearer: on equal distances the earlier peak stays
        best = d;
        found = j;
      }
    }
  } else if (distance(item[static_cast<size_t>(peakCurrent)]) < limit) {
    found = peakCurrent;
  }
  if (found < 0 || item[static_cast<size_t>(found)].flag == 0) return 0;
  const SAM_PEAK& p = item[static_cast<size_t>(found)];
  ix = p.gridX;
  iy = p.gridY;
  iz = p.gridZ;
  return 1;
}

int CSrcPeakPkg04Show2D::getCorrectXYZ(int64_t& ix, int64_t& iy, int64_t& iz, double wx, double wy,
                                       double wz) const {
  // ix, iy and iz are both input and output, so the distance works from copies.
  const int64_t x = ix, y = iy, z = iz;
  // With mergeRadius 10 the limit is 5: at weights of 1, a voxel 3, 3 and 0 steps away (about
  // 4.24) is caught, one 3, 4 and 0 steps away (5.0) is not. A weight multiplies the squared
  // difference, so a weight of 4 makes one step count as 2 units.
  return nearPeak(
      mergeRadius * 0.5,
      [&](const SAM_PEAK& p) {
        // Differences of indices from a file may be far apart: as doubles, they cannot overflow.
        const double dx = static_cast<double>(x) - static_cast<double>(p.gridX);
        const double dy = static_cast<double>(y) - static_cast<double>(p.gridY);
        const double dz = static_cast<double>(z) - static_cast<double>(p.gridZ);
        return std::sqrt(wx * dx * dx + wy * dy * dy + wz * dz * dz);
      },
      ix, iy, iz);
}

int CSrcPeakPkg04Show3D::getPeakXYZ4ColorF(double x, double y, double z, int64_t& ix, int64_t& iy,
                                           int64_t& iz) const {
  // The distance is taken to the stored millimetre location, but the answer is still the peak's
  // grid indices.
  return nearPeak(
      mergeRadius,
      [&](const SAM_PEAK& p) {
        const double dx = x - p.locX, dy = y - p.locY, dz = z - p.locZ;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
      },
      ix, iy, iz);
}

int CSrcPeakPkg09File::serialize(CArchive& ar) {
  return serializeTagged(ar, "SRC_PEAKS", kVersion, "Source Imaging File format error",
                         "CSrcPeakPkg09File: Wrong file format!", [this](CArchive& a) { return serialize20140117(a); });
}

// The layout is four counts, a has flag, the peaks when it is nonzero, then the search settings.
// Since the settings come last, a record refused for its counts leaves this package's settings as
// they were.
int CSrcPeakPkg09File::serialize20140117(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << itemTotal << itemCurrent << peakTotal << peakCurrent;
    const int has = hasSrcPeaks();
    ar << has;
    if (has) {
      for (auto& item : records)
        for (SAM_PEAK& p : item) transferPeak(ar, p);
    }
    ar << peakType << separation << mergePeak << mergeAll << mergeRadius << sliceFrom << sliceTo;
    return 1;
  }
  // Emptying first matters: the totals are overwritten next with the very values checkInitPeaks is
  // asked for, so it would see no change and keep the old slots.
  cleanPeaks();
  ar >> itemTotal >> itemCurrent >> peakTotal >> peakCurrent;
  int has = 0;
  ar >> has;
  // The division test keeps the product from overflowing before it reaches CanHold. Two items of
  // 10 peaks, for example, need at least 20 x 73 = 1460 bytes.
  if (has != 0) {
    // The counts come from the file: refuse those that cannot be there before allocating.
    if (itemTotal < 1 || peakTotal < 1 || itemTotal > INT64_MAX / peakTotal ||
        !ar.CanHold(static_cast<ULONGLONG>(itemTotal) * static_cast<ULONGLONG>(peakTotal), kMinPeakBytes)) {
      AfxMessageBox("Source peak counts do not fit the file!");
      itemTotal = peakTotal = 0;
      return 0;
    }
    if (!checkInitPeaks(itemTotal, peakTotal)) return 0;
    for (auto& item : records)
      for (SAM_PEAK& p : item) transferPeak(ar, p);
  }
  ar >> peakType >> separation >> mergePeak >> mergeAll >> mergeRadius >> sliceFrom >> sliceTo;
  return 1;
}

CSrcPeakPkgqv& CSrcPeakPkgqv::operator=(const CSrcPeakPkgqv& other) {
  if (this == &other) return *this;
  itemTotal = other.itemTotal;
  itemCurrent = other.itemCurrent;
  peakTotal = other.peakTotal;
  peakCurrent = other.peakCurrent;
  if (!other.hasSrcPeaks()) {
    cleanPeaks();
  } else {
    // The totals already equal the other package's, so checkInitPeaks would take old records for
    // fitting ones; clearing them makes it allocate. The slots are then copied into items of
    // matching shape.
    records.clear();
    if (checkInitPeaks(other.itemTotal, other.peakTotal)) records = other.records;
  }
  peakType = other.peakType;
  separation = other.separation;
  mergePeak = other.mergePeak;
  mergeAll = other.mergeAll;
  mergeRadius = other.mergeRadius;
  return *this;
}

// Cleaning comes first in all cases, so even a call with the same n drops the earlier values,
// unlike checkInitPeaks. A failure halfway goes through cleanData, which leaves the arrays either
// all of length n or all empty.
int CSrcDataParam::checkInitParam(int64_t n) {
  cleanData();
  if (n < 1) return 0;
  try {
    const size_t m = static_cast<size_t>(n);
    for (auto* v : {&posMin, &posMax, &posRange, &posHasD, &negMin, &negMax, &negRange, &negHasD}) v->assign(m, 0.0);
    posCount.assign(m, 0);
    negCount.assign(m, 0);
    posHasI.assign(m, 0);
    negHasI.assign(m, 0);
  } catch (const std::exception&) {  // bad_alloc or length_error
    cleanData();
    return 0;
  }
  return 1;
}

// Swapping with a temporary frees the storage at the end of the statement; clear() would keep the
// capacity.
int CSrcDataParam::cleanData() {
  for (auto* v : {&posMin, &posMax, &posRange, &posHasD, &negMin, &negMax, &negRange, &negHasD})
    std::vector<double>().swap(*v);
  std::vector<int64_t>().swap(posCount);
  std::vector<int64_t>().swap(negCount);
  std::vector<int>().swap(posHasI);
  std::vector<int>().swap(negHasI);
  return 1;
}

int CSrcDataParamqv::serializeSIP(CArchive& ar) {
  constexpr int kVersion = 20100918;
  return serializeTagged(ar, "SIPARAM", kVersion, "CSrcDataParamqv File format error",
                         "CSrcDataParamqv:Wrong file format!", [this](CArchive& a) { return serialize20100918(a); });
}
