// The network image record "SAM3DDATA" and the backup file of the network data.
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "source/volume_source_image/SrcImagArchive.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using srcimgarchive::transfer;

// Bytes of t x n rows of n doubles; false for a negative count or an overflow.
bool rowBytes(int64_t t, int64_t w, int64_t h, int64_t d, uint64_t& bytes) {
  // The casts below would turn a negative count into a huge positive one, so signs are tested
  // first. Zero counts pass and give zero bytes.
  if (t < 0 || w < 0 || h < 0 || d < 0) return false;
  uint64_t n = 0;
  // Each step multiplies into the result of the step before, and the chain stops at the first
  // overflow, so bytes means something only when true is returned. For t = 2, w = 3, h = 4, d = 5:
  // n = 60, 60 x 60 = 3600 values a slice, 7200 for both, 57600 bytes.
  return !__builtin_mul_overflow(static_cast<uint64_t>(w), static_cast<uint64_t>(h), &n) &&
         !__builtin_mul_overflow(n, static_cast<uint64_t>(d), &n) && !__builtin_mul_overflow(n, n, &bytes) &&
         !__builtin_mul_overflow(bytes, static_cast<uint64_t>(t), &bytes) &&
         !__builtin_mul_overflow(bytes, uint64_t{8}, &bytes);
}

using C = CVolumSourcCoherencImag09File;
using Block = int (C::*)(CArchive&);

// The list order is the byte layout of the record: no block is preceded by a tag or length, so
// none can be skipped or moved without misreading the ones after it. The first block that does not
// return 1 ends the run with the archive part way through the record; exceptions pass through to
// the caller.
int runBlocks(C& image, CArchive& ar, std::initializer_list<Block> blocks) {
  for (Block b : blocks) {
    if ((image.*b)(ar) != 1) return 0;
  }
  return 1;
}

constexpr const char* kFormatError = "Source Imaging File format error";

}  // namespace

// Storing uses the 20150703 layout whatever version was loaded, so kVersion has to be a number
// whose case below reads that layout. A change of layout needs a new number, a new case and a
// block list of its own, while the older lists stay as they are for existing records.
int C::serializeSam3D(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("SAM3DDATA") << kVersion;
    const int result = serialize20150703(ar);
    ar.Flush();
    return result;
  }
  CString tag;
  ar >> tag;
  // The tag and version are checked before any block runs, so a foreign record is refused with the
  // image untouched.
  if (tag != "SAM3DDATA") {
    AfxMessageBox(kFormatError);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20110412: return serialize20110412(ar);
    case 20130126: return serialize20130126(ar);
    case 20150328: return serialize20150328(ar);
    case 20150703: return serialize20150703(ar);
    default:
      AfxMessageBox("CVolumSourcCoherencImag09File:Wrong file format!");
      return 0;
  }
}

// The oldest layout, the one that starts with the header block that is read and dropped.
int C::serialize20110412(CArchive& ar) {
  return runBlocks(*this, ar,
                   {&C::_00serializeSamHdr_obsolete, &C::_01serializeSamVoxel, &C::_02serializeMarks,
                    &C::_03serializeSamBackup, &C::_04serializeOthers, &C::_05serializeOrigDataInfo,
                    &C::_06serializeShowParameters_obsolete20150702, &C::_07serializeCoordinates});
}

int C::serialize20130126(CArchive& ar) {
  return runBlocks(*this, ar,
                   {&C::_01serializeSamVoxel, &C::_02serializeMarks, &C::_03serializeSamBackup, &C::_04serializeOthers,
                    &C::_05serializeOrigDataInfo, &C::_06serializeShowParameters_obsolete20150702,
                    &C::_07serializeCoordinates});
}

// The first layout with the network block; loading an older one never calls _08serializeNetwk.
int C::serialize20150328(CArchive& ar) {
  return runBlocks(*this, ar,
                   {&C::_01serializeSamVoxel, &C::_02serializeMarks, &C::_03serializeSamBackup, &C::_04serializeOthers,
                    &C::_05serializeOrigDataInfo, &C::_06serializeShowParameters_obsolete20150702,
                    &C::_07serializeCoordinates, &C::_08serializeNetwk});
}

// Differs from 20150328 only in the display block, which has three more values at its end. This is
// also the list used for storing.
int C::serialize20150703(CArchive& ar) {
  return runBlocks(*this, ar,
                   {&C::_01serializeSamVoxel, &C::_02serializeMarks, &C::_03serializeSamBackup, &C::_04serializeOthers,
                    &C::_05serializeOrigDataInfo, &C::_06serializeShowParameters, &C::_07serializeCoordinates,
                    &C::_08serializeNetwk});
}

// 1,176 bytes of an old header that no member takes anything from.
int C::_00serializeSamHdr_obsolete(CArchive& ar) {
  // The layout used for storing does not contain this block, so there is nothing to write. On load
  // the bytes must still be consumed, or the voxel block would start reading inside the header.
  if (ar.IsStoring()) return 1;
  BYTE skipped[1176];
  ar.ReadExact(skipped, sizeof skipped);
  return 1;
}

// Layout: slice count, current slice, depth, height, width, flag, then for each slice n rows of n
// doubles, where n is the number of voxels. The sizes go depth first, the reverse of the argument
// order of rowBytes and newMatrix3D.
int C::_01serializeSamVoxel(CArchive& ar) {
  if (ar.IsStoring()) {
    const int64_t n = getSizeWHD();
    // With flag 0 the sizes are still stored, but no rows follow.
    const int flag = netTimVxlData && n > 0 && timeSliceTotal > 0 ? 1 : 0;
    ar << timeSliceTotal << timeSliceID << sizeD << sizeH << sizeW << flag;
    if (flag) {
      for (int64_t t = 0; t < timeSliceTotal; ++t)
        for (int64_t i = 0; i < n; ++i) ar.Write(netTimVxlData[t][i], static_cast<size_t>(n * sizeof(double)));
    }
    return 1;
  }
  _clean();
  // The counts are read into locals and reach the members only after the check below has accepted
  // them.
  int64_t t = 0, id = 0, d = 0, h = 0, w = 0;
  int flag = 0;
  ar >> t >> id >> d >> h >> w >> flag;
  // With a flag set, every count must be at least 1 and the rows must fit in what is left of the
  // archive: one slice of 2 x 2 x 2 voxels needs 8 x 8 x 8 = 512 bytes. Without a flag zero counts
  // are accepted, since nothing is allocated for them.
  uint64_t bytes = 0;
  // Counts the record cannot hold are refused before anything is allocated.
  if (!rowBytes(t, w, h, d, bytes) || (flag && (t < 1 || w < 1 || h < 1 || d < 1 || bytes > ar.GetRemaining()))) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  timeSliceTotal = t;
  timeSliceID = id;
  sizeD = d;
  sizeH = h;
  sizeW = w;
  if (!flag) return 1;
  double*** data = newMatrix3D(t, w, h, d, false);
  if (!data) {
    timeSliceTotal = 0;
    sizeW = sizeH = sizeD = 0;
    AfxMessageBox("Not enough memory!?");
    return 0;
  }
  const int64_t n = w * h * d;
  try {
    for (int64_t s = 0; s < t; ++s)
      for (int64_t i = 0; i < n; ++i) ar.ReadArray(data[s][i], static_cast<size_t>(n));
  } catch (...) {
    // A failed read throws while the matrix is still held only by the local pointer, so it has to
    // be freed here. The counts are zeroed so that they do not describe rows that were never kept,
    // and the exception goes on to the caller.
    freeMatrix3D(data, t, n);
    timeSliceTotal = 0;
    sizeW = sizeH = sizeD = 0;
    throw;
  }
  netTimVxlData = data;
  noteValuesChanged();
  // Only the index is clamped, timeSliceID keeps the stored number: with 3 slices and a stored 5,
  // slice 2 becomes current.
  crntSliceData = data[std::clamp<int64_t>(timeSliceID, 0, t - 1)];
  return 1;
}

// transfer works in both directions, so one sequence of calls defines both writing and reading. No
// count is stored for the peaks, so the loading image must hold as many as the storing one did.
int C::_02serializeMarks(CArchive& ar) {
  for (SAM_PEAK& p : samPeaks) transfer(ar, p.flag, p.gridX, p.gridY, p.gridZ);
  transfer(ar, minSeparatD, crntPeakID, totalPeaks, peakMode, mergeSamPeak, nearestPeak, peakSize);
  return 1;
}

// The header of the backup, written the same way into the image record and at the start of the
// backup file itself. A change here alters both formats.
int C::_bkSerialize(CArchive& ar) {
  transfer(ar, bkFileName, bkSizeW, bkSizeH, bkSizeD, bkTimeSlices, bkStep);
  bkFiducial.serialize(ar);
  return 1;
}

// Storing copies the backup file into the record behind a flag, and loading writes it out to a new
// backup file. Both go one row of n doubles at a time, so the whole matrix is never in memory.
int C::_03serializeSamBackup(CArchive& ar) {
  if (ar.IsStoring()) {
    uint64_t bytes = 0;
    const int64_t n = bkSizeW * bkSizeH * bkSizeD;
    bool ok = bkFile && rowBytes(bkTimeSlices, bkSizeW, bkSizeH, bkSizeD, bytes) && n > 0 && bkTimeSlices > 0;
    std::vector<double> row;
    if (ok) {
      // The file's own header is read first, so the rows it holds are known to be there before
      // the flag promises them.
      bkFile->SeekToBegin();
      CArchive in(bkFile, CArchive::load);
      C header;
      header._bkSerialize(in);
      // The sizes in the file must agree with the members, because the members set the header and
      // the number of rows written below.
      ok = header.bkSizeW == bkSizeW && header.bkSizeH == bkSizeH && header.bkSizeD == bkSizeD &&
           header.bkTimeSlices == bkTimeSlices && in.GetRemaining() >= bytes;
      if (ok) {
        try {
          row.resize(static_cast<size_t>(n));
        } catch (const std::bad_alloc&) {
          AfxMessageBox("Is memory enough?!");
          // The backup is left out but the record stays readable, hence the result 1. The return
          // also keeps the zero flag at the end of this branch from being written a second time.
          ar << 0;
          return 1;
        }
        ar << 1;
        _bkSerialize(ar);
        for (int64_t r = 0; r < bkTimeSlices * n; ++r) {
          in.ReadArray(row.data(), row.size());
          ar.Write(row.data(), static_cast<size_t>(row.size() * sizeof(double)));
        }
      }
      in.Close();
    }
    if (!ok) ar << 0;
    return 1;
  }
  int flag = 0;
  ar >> flag;
  if (!flag) return 1;
  _bkSerialize(ar);
  uint64_t bytes = 0;
  const int64_t n = bkSizeW * bkSizeH * bkSizeD;
  if (!rowBytes(bkTimeSlices, bkSizeW, bkSizeH, bkSizeD, bytes) || bytes > ar.GetRemaining()) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  std::vector<double> row;
  try {
    row.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Is memory enough?!");
    return 0;
  }
  if (!_bkFileOpen()) {
    AfxMessageBox("Open source volume backup file error!");
    return 0;
  }
  bkFile->SeekToBegin();
  CArchive out(bkFile, CArchive::store);
  _bkSerialize(out);
  // One row per voxel and slice: 2 slices of 8 voxels make 16 rows of 8 doubles, 64 bytes each.
  for (int64_t r = 0; r < bkTimeSlices * n; ++r) {
    ar.ReadArray(row.data(), row.size());
    out.Write(row.data(), static_cast<size_t>(row.size() * sizeof(double)));
  }
  // Closing the archive writes out its buffer but leaves bkFile open for later use.
  out.Close();
  return 1;
}

int C::_04serializeOthers(CArchive& ar) {
  // Stored as 2; on load the number is read into this local and dropped, which keeps the following
  // fields aligned.
  int marker = 2;
  transfer(ar, marker, halfExtent, samName, normFactorNegative, normFactorPositive, normalized);
  return 1;
}

int C::_05serializeOrigDataInfo(CArchive& ar) {
  transfer(ar, origDataKind, origDataCount, srcMoments);
  // The outer loop runs over the second index, so the file holds all six values for k = 0, then
  // those for k = 1 and k = 2.
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 6; ++r) transfer(ar, origRanges[r][k]);
  // An empty entry is stored as a lone 0 flag and is not recreated on load: the entries A, empty,
  // C come back as A, C.
  if (ar.IsStoring()) {
    ar << static_cast<int64_t>(mfb4SI.size());
    for (const auto& b : mfb4SI) {
      ar << (b ? 1 : 0);
      if (b) ar << b->low << b->high << b->width;
    }
    return 1;
  }
  _cleanMFB4SI();
  int64_t count = 0;
  ar >> count;
  // Each band takes at least its four-byte flag.
  if (count < 0 || static_cast<uint64_t>(count) > ar.GetRemaining() / 4) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  for (int64_t i = 0; i < count; ++i) {
    int present = 0;
    ar >> present;
    if (present != 1) continue;
    double low = 0, high = 0, width = 0;
    ar >> low >> high >> width;
    auto* band = new (std::nothrow) CNetFreqBand{low, high, width};
    if (!band) {
      AfxMessageBox("Is memory enough?!");
      return 0;
    }
    mfb4SI.emplace_back(band);
  }
  return 1;
}

// Also the first part of the current display block, so a field added here would shift the data of
// every layout. New fields belong in _06serializeShowParameters, after this call.
int C::_06serializeShowParameters_obsolete20150702(CArchive& ar) {
  transfer(ar, showComponentID);
  for (int i = 0; i < 3; ++i)
    transfer(ar, componentOffset[i], samMax[i], samMin[i], cutActive[i], cutSuppress[i], limitSuppress[i],
             limitActive[i], colorRatio[i], netThreshold[i]);
  transfer(ar, samShown, colorMode, colorBasic, colorSuppress, colorActive, showDataID);
  transfer(ar, showExtraD[0], showExtraD[1], showExtraD[2], showExtraI, showFiducialPt, hideSelectRegion, showExtraI2);
  transfer(ar, showDataID);  // stored twice; the second copy is the one kept
  return 1;
}

int C::_06serializeShowParameters(CArchive& ar) {
  _06serializeShowParameters_obsolete20150702(ar);
  transfer(ar, showExtraI3[0], showExtraI3[1], showExtraI3[2]);
  return 1;
}

int C::_07serializeCoordinates(CArchive& ar) {
  for (int k = 0; k < 3; ++k) transfer(ar, samRangeX[k], samRangeY[k], samRangeZ[k]);
  transfer(ar, samStep[0], samStep[1], samStep[2]);
  megSnsFiducial.serialize(ar);
  mriFiducialVoxel.serialize(ar);
  samFiducialWk.serialize(ar);
  samOriginal.serialize(ar);
  samRotation.serialize(ar);
  return 1;
}

// The three thresholds are also in the display block. This block is read later, so its copies are
// the ones that remain.
int C::_08serializeNetwk(CArchive& ar) {
  transfer(ar, netSliceMode, netExtraI, cohRangeMin, cohRangeMax, netThreshold[0], netThreshold[1], netThreshold[2]);
  transfer(ar, showConnect, connectMax, connectDirection, connectColor, connectSize, connectWeighted, linkSizeMax,
           linkSizeMin, showSources, sourceSize, netExtraI2, netColor1, netColor2);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Backup file

int C::_bkFileOpen() {
  // A file still open would otherwise be leaked and never removed from the disk.
  _bkFileClose();
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/soravex-network-XXXXXX.fvdata";
  // mkstemps replaces the six X in place and creates the file, so the name cannot clash with an
  // existing one. The 7 is the length of the suffix ".fvdata" and must change with it.
  const int fd = mkstemps(path.data(), 7);
  if (fd < 0) {
    CString text;
    text.Format("Create backup file error:%s %d", path.c_str(), static_cast<int>(CFileException::genericException));
    AfxMessageBox(text);
    return 0;
  }
  ::close(fd);
  auto* file = new CFile;
  CFileException error;
  const CString name(path.c_str());
  // The file already exists at this point, so a failed open has to remove it from the disk as well
  // as delete the object.
  if (!file->Open(name, CFile::modeCreate | CFile::modeReadWrite, &error)) {
    CString text;
    text.Format("Create backup file error:%s %d", path.c_str(), error.m_cause);
    AfxMessageBox(text);
    delete file;
    std::remove(path.c_str());
    return 0;
  }
  bkFile = file;
  bkFileName = name;
  return 1;
}

int C::_bkFileClose() { return dropBackFile(); }

// Compares the four counts only; equal sizes say nothing about equal values, step or fiducials.
int C::_sameBkSrcSize() const {
  return sizeW == bkSizeW && sizeH == bkSizeH && sizeD == bkSizeD && timeSliceTotal == bkTimeSlices ? 1 : 0;
}

int C::_bkStoreFvData() {
  if (!bkFile && !_bkFileOpen()) return 0;
  // An open backup file is reused, so it is emptied first; otherwise a smaller image would leave
  // rows of a larger one behind its own.
  bkFile->SetLength(0);
  bkFile->SeekToBegin();
  const int64_t n = getSizeWHD();
  if (!netTimVxlData || timeSliceTotal * n <= 0) return 0;
  // These members are what _bkSerialize writes, so they must be set before the header goes out.
  bkSizeW = sizeW;
  bkSizeH = sizeH;
  bkSizeD = sizeD;
  bkTimeSlices = timeSliceTotal;
  bkStep = samStep[0];
  bkFiducial = samFiducialWk;
  CArchive out(bkFile, CArchive::store, 4096);
  _bkSerialize(out);
  for (int64_t t = 0; t < timeSliceTotal; ++t)
    for (int64_t i = 0; i < n; ++i) out.Write(netTimVxlData[t][i], static_cast<size_t>(n * sizeof(double)));
  out.Close();
  return 1;
}

int C::_bkLoadFvData() {
  if (!bkFile && !_bkFileOpen()) return 0;
  bkFile->SeekToBegin();
  CArchive in(bkFile, CArchive::load, 4096);
  // The header is read into a separate object, so neither the image nor its own backup members
  // change before the file has been checked.
  C header;
  header._bkSerialize(in);
  uint64_t bytes = 0;
  const int64_t w = header.bkSizeW, h = header.bkSizeH, d = header.bkSizeD, t = header.bkTimeSlices;
  // A file that does not hold the rows its header names leaves the image as it is.
  if (!rowBytes(t, w, h, d, bytes) || t < 1 || w < 1 || h < 1 || d < 1 || bytes > in.GetRemaining()) return 0;
  double*** data = newMatrix3D(t, w, h, d, false);
  if (!data) return 0;  // newMatrix3D said "Is memory enough?!"
  const int64_t n = w * h * d;
  for (int64_t s = 0; s < t; ++s)
    for (int64_t i = 0; i < n; ++i) in.ReadArray(data[s][i], static_cast<size_t>(n));
  in.Close();
  // The old matrix has to be freed with the old slice count and sizes, so this comes before the
  // new ones are assigned.
  freeMatrix3D(netTimVxlData, timeSliceTotal, getSizeWHD());
  netTimVxlData = data;
  noteValuesChanged();
  sizeW = w;
  sizeH = h;
  sizeD = d;
  timeSliceTotal = t;
  samStep[0] = header.bkStep;
  samFiducialWk = header.bkFiducial;
  // Here timeSliceID itself is corrected: a current slice of 4 becomes 1 when the backup holds 2
  // slices.
  timeSliceID = std::clamp<int64_t>(timeSliceID, 0, t - 1);
  crntSliceData = data[timeSliceID];
  return 1;
}
