// The bio-image archive, the raw image file and the deep copy of a whole bio-image.
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "core/geometry/VoxelGridFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// Written at the front of the archive and compared exactly on loading, before the version and any
// field are read. Changing it makes existing archives unreadable.
constexpr char kTag[] = "BIOANADATAQV";
// Words travel in pieces that every file layer takes in one call.
constexpr INT64 kChunkWords = INT64(1) << 24;

// One routine serves both directions, so the order of fields is written down once and saving and
// loading cannot drift apart. The type of v selects the archive operator, so changing a member's
// type can change the file layout.
template <class T>
void io(CArchive& ar, T& v) {
  if (ar.IsStoring())
    ar << v;
  else
    ar >> v;
}

// The comma fold runs strictly from left to right, so the order of the arguments is the order in
// the file.
template <class... T>
void ioAll(CArchive& ar, T&... v) {
  (io(ar, v), ...);
}

// The words of a block. Loading allocates them only once the archive is known to hold them
// all; false with the message given when it does not, or with "Not enough memory".
bool exchangeWords(CArchive& ar, std::unique_ptr<UINT32[]>& block, INT64 n, const char* shortMessage) {
  // Storing relies on the caller to pass a block that really holds n words. A piece is at most
  // 2^24 words, or 64 MiB: 40,000,000 words go out as 16,777,216, again 16,777,216, and 6,445,568.
  if (ar.IsStoring()) {
    for (INT64 done = 0; done < n;) {
      const INT64 part = std::min(n - done, kChunkWords);
      ar.WriteArray(block.get() + done, static_cast<size_t>(part));
      done += part;
    }
    return true;
  }
  // The n < 1 test also catches the -1 that the count functions return for sizes that are invalid
  // or too large, before n is converted to an unsigned type.
  if (n < 1 || !ar.CanHold(static_cast<ULONGLONG>(n), sizeof(UINT32))) {
    AfxMessageBox(shortMessage);
    return false;
  }
  std::unique_ptr<UINT32[]> read(new (std::nothrow) UINT32[static_cast<size_t>(n)]);
  if (!read) {
    AfxMessageBox("Not enough memory");
    return false;
  }
  for (INT64 done = 0; done < n;) {
    const INT64 part = std::min(n - done, kChunkWords);
    ar.ReadArray(read.get() + done, static_cast<size_t>(part));
    done += part;
  }
  // The block is replaced only after the last piece has arrived. If a read throws, the new array
  // is freed and the block keeps what it held.
  block = std::move(read);
  return true;
}

}  // namespace

// These fields travel ahead of the rest, which is why _03serializeAnaDataInfo leaves out texts7[3]
// and values13[1].
int CBioAnaData09File::serializeHeader(CArchive& ar) {
  io(ar, values13[1]);
  for (INT64& v : imageInfo) io(ar, v);
  io(ar, int15);
  io(ar, texts7[3]);
  return 1;
}

int CBioAnaData09File::_00serializeAnaData(CArchive& ar) {
  INT32 flag = hasAnaData();
  // The sizes and the flag must precede the words, since loading computes the number of words from
  // them. The flag is overwritten on loading, so the archive decides whether words follow. Y comes
  // before X here, unlike in the backup and undo blocks; both orders are part of the format.
  ioAll(ar, dimY, dimX, dimZ, spaceX, spaceY, spaceZ, flag);
  if (flag && !exchangeWords(ar, words, currentCount(), "Reading AnaData Error! \n")) return 0;
  ioAll(ar, planeX, planeY, planeZ, dataSetting, loadScaleX, loadScaleY, loadScaleZ, grayScaleFactor, dataMin,
        dataMax, dataSetting2, headValue);
  // A refused nested record leaves the archive at an unknown place: the part fails.
  return sphere.serialize(ar) && sphere2.serialize(ar) ? 1 : 0;
}

// Shared by the backup and the undo copy. The fiducials follow even when the flag is 0, so an
// empty block still takes up its place in the archive.
int CBioAnaData09File::serializeCopyBlock(CArchive& ar, CBioBlock& block, CFiducialqv& fiducials) {
  INT32 flag = block.holdsData() ? 1 : 0;
  ioAll(ar, block.dimX, block.dimY, block.dimZ, block.spaceX, block.spaceY, block.spaceZ, flag);
  if (flag && !exchangeWords(ar, block.words, block.count(), "Reading bk AnaData Error! \n")) return 0;
  return fiducials.serialize(ar) ? 1 : 0;
}

int CBioAnaData09File::_01serializeBkAnaData(CArchive& ar) { return serializeCopyBlock(ar, backup, bkFiducials); }

int CBioAnaData09File::_02serializeUdAnaData(CArchive& ar) { return serializeCopyBlock(ar, undo, udFiducials); }

int CBioAnaData09File::_03serializeAnaDataInfo(CArchive& ar) {
  ioAll(ar, infoSetting[0], infoSetting[1], infoSetting[2], tissueType, name, nameTexts[0], nameTexts[1]);
  // Day, day of week, hour, milliseconds, minute, month, second, year.
  for (int part : {3, 2, 4, 7, 5, 1, 6, 0}) io(ar, dateTime[part]);
  for (int k : {0, 1, 2, 4, 5, 6}) io(ar, texts7[k]);
  io(ar, value7);
  // Entries 21 to 25 of texts28 are not archived; 26 and 27 follow below among other fields.
  // adoptLoaded carries those five over from the image being loaded into.
  for (int k = 0; k < 21; ++k) io(ar, texts28[k]);
  ioAll(ar, texts28[26], texts14[0], texts14[1], values13[0], texts28[27], values9[0], values9[1], texts10[0],
        texts10[1]);
  // The triples are interleaved by index, A, D, E, B, C for element 0, then for 1 and 2. Writing
  // each triple in one go would change the format.
  for (int i = 0; i < 3; ++i) ioAll(ar, tripleA[i], tripleD[i], tripleE[i], tripleB[i], tripleC[i]);
  for (double& v : orientation) io(ar, v);
  // The mm fiducials are stored here and once more in _06serializeAnaData4Coordinates; on loading,
  // the later copy is the one that remains.
  return fiducialsMm.serialize(ar) ? 1 : 0;
}

int CBioAnaData09File::_04serializeAnaData2DShow(CArchive& ar) {
  ioAll(ar, displayMin, displayMax, level, gain, shown, fiducialsShown, change2D, display2DInt);
  return 1;
}

int CBioAnaData09File::_05serializeAnaData3DShow(CArchive& ar) {
  ioAll(ar, flag3D, change3D);
  for (int i = 0; i < 3; ++i) ioAll(ar, centreMove[i], companion[i]);
  ioAll(ar, cutMode, markComponents, mergeModality, int3D, surfaceFlag, stepMode, flags3D[0], flags3D[1], flags3D[2]);
  // The mark colours and the 2D colour setting belong to the 2D class but are archived in this
  // part, not in _04serializeAnaData2DShow.
  ioAll(ar, colorBasic, colorMark1, colorMark2, colorMark3, colorMarks, color2DSetting);
  ioAll(ar, visibleLow, visibleHigh, brightness3D, contrast3D, stepX, stepY, stepZ, fiducialDrawSize);
  // The normals are exchanged only if the material succeeded; after a refused record the archive
  // position can no longer be relied on.
  const int m = material.serialize(ar);
  return m && rawVtxNmls.serialize(ar) ? 1 : 0;
}

int CBioAnaData09File::_06serializeAnaData4Coordinates(CArchive& ar) {
  ioAll(ar, coordState, coordMode);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) ioAll(ar, matrixA[i][j], matrixB[i][j]);
  if (!translation.serialize(ar) || !rotation.serialize(ar)) return 0;
  if (!fiducialsVoxel.serialize(ar) || !fiducialsMm.serialize(ar)) return 0;
  return originMm.serialize(ar) && originVoxel.serialize(ar) ? 1 : 0;
}

int CBioAnaData09File::serialize20140728(CArchive& ar) {
  // The order of the calls is the file layout. The && chain stops at the first part that fails, so
  // no later part reads from a wrong position.
  return serializeHeader(ar) && _00serializeAnaData(ar) && _01serializeBkAnaData(ar) && _02serializeUdAnaData(ar) &&
                 _03serializeAnaDataInfo(ar) && _04serializeAnaData2DShow(ar) && _05serializeAnaData3DShow(ar) &&
                 _06serializeAnaData4Coordinates(ar)
             ? 1
             : 0;
}

void CBioAnaData09File::adoptLoaded(CBioAnaData09File&& loaded) {
  // What the archive does not carry stays this image's own.
  auto sgmnt = std::move(sgmnt2DViewers);
  // Viewers, callbacks and the selector and pick pointers tie this image to the running program.
  // They are set aside first because the move assignment below replaces every member with that of
  // the loaded image.
  auto analyz = std::move(analyz2DViewers);
  auto views3D = std::move(viewers3D);
  const Callback refresh = refreshViewers;
  const Refresh3DCallback refresh3D = refresh3DSgmnt;
  C3DSelectqv* const box = selector;
  C3DPickqv* const pk = pick;
  // These five are texts28[21] to texts28[25], the entries that _03serializeAnaDataInfo skips.
  CString unarchived[5];
  for (int k = 0; k < 5; ++k) unarchived[k] = texts28[21 + k];
  const BYTE b12[2] = {bytes12[0], bytes12[1]};
  const BYTE b18[2] = {bytes18[0], bytes18[1]};
  const INT32 i18[2] = {ints18[0], ints18[1]};

  *this = std::move(loaded);

  sgmnt2DViewers = std::move(sgmnt);
  analyz2DViewers = std::move(analyz);
  viewers3D = std::move(views3D);
  refreshViewers = refresh;
  refresh3DSgmnt = refresh3D;
  selector = box;
  pick = pk;
  for (int k = 0; k < 5; ++k) texts28[21 + k] = unarchived[k];
  std::copy(b12, b12 + 2, bytes12);
  std::copy(b18, b18 + 2, bytes18);
  std::copy(i18, i18 + 2, ints18);
}

int CBioAnaData09File::serializeCAnaDataqvx(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << static_cast<INT32>(kVersion);
    if (!serialize20140728(ar)) return 0;
    // Flushing here pushes out what the archive still buffers before success is reported.
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox("Bioanatomical data file format error");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  // Only an exact match is accepted; there is no conversion from another version, so a changed
  // field layout needs a new kVersion.
  if (version != kVersion) {
    AfxMessageBox("Bioanatoical data:Wrong file format!");
    return 0;
  }
  // Loading goes into a fresh image, and this one is touched only after every part has succeeded.
  // A damaged archive thus leaves the current image as it was, at the cost of holding both in
  // memory for a while.
  auto loaded = std::make_unique<CBioAnaData09File>();
  if (!loaded->serialize20140728(ar)) return 0;
  adoptLoaded(std::move(*loaded));
  return 1;
}

namespace {

// Exactly four bytes without a terminating zero, so it has to be compared with memcmp and a
// length, not as a string.
constexpr char kRawMagic[4] = {'B', 'I', 'D', 'X'};
constexpr char kRawFilter[] = "Raw Image(*.bid)|*.bid|All Files(*.*)|*.*||";
constexpr size_t kRawHeader = voxelfile::kHeader;

}  // namespace

int CBioAnaData09File::saveRawDataSX(CString& path) {
  if (!hasAnaData()) return 0;
  if (!voxelfile::choosePath(path, false, kRawFilter)) return 0;
  CString lower = path;
  // The ending is looked for in a lower-case copy, so SCAN.BID gets no second one, while path
  // keeps its own spelling. The completed name goes back to the caller through the reference.
  lower.MakeLower();
  if (lower.Find(".bid") < 0) path += ".bid";
  const INT64 n = currentCount();
  // The raw file carries only sizes, spacing and words. Fiducials, origin, texts and display
  // settings are not in it; they need the archive.
  const bool written = afx::saveFile(path, [&](CFile& file) {
    BYTE head[kRawHeader];
    voxelfile::putHeader(head, kRawMagic, dimX, dimY, dimZ, spaceX, spaceY, spaceZ);
    file.Write(head, sizeof(head));
    voxelfile::writeWords(file, words.get(), n, kChunkWords);
    return true;
  });
  if (!written) {
    AfxMessageBox("Create file error!");
    return 0;
  }
  return 1;
}

int CBioAnaData09File::readRawDataSX(CString& path) {
  if (!voxelfile::choosePath(path, true, kRawFilter)) return 0;
  CFile file;
  if (!voxelfile::openToRead(file, path)) return 0;
  try {
    const ULONGLONG length = file.GetLength();
    BYTE head[kRawHeader] = {};
    const size_t got = file.Read(head, sizeof(head));
    INT64 size[3] = {};
    // The header holds the magic at byte 0, three 64-bit sizes at 4, 12 and 20, and three doubles
    // at 28, 36 and 44, ending at byte 52. The buffer starts zeroed, so decoding after a short
    // read sees zeros.
    for (int i = 0; i < 3; ++i) size[i] = voxelfile::littleEndian<INT64>(head + 4 + 8 * i);
    const INT64 n = wordCount(size[0], size[1], size[2]);
    // A wrong magic, or a full header with impossible sizes, gets the message; a header cut short
    // after the right magic is refused silently below. That later test checks got first, so length
    // - kRawHeader cannot wrap around. Sizes 10 x 10 x 10 need 4000 bytes after the header.
    if (got < 4 || std::memcmp(head, kRawMagic, 4) != 0 || (got == sizeof(head) && n < 1)) {
      AfxMessageBox("File format error!");
      return 0;
    }
    // A file shorter than its header and words is refused before anything is allocated.
    if (got < sizeof(head) || (length - kRawHeader) / 4 < static_cast<ULONGLONG>(n)) return 0;
    std::unique_ptr<UINT32[]> block(new (std::nothrow) UINT32[static_cast<size_t>(n)]);
    if (!block) {
      AfxMessageBox("Not enough memory!?");
      return 0;
    }
    std::vector<BYTE> chunk;
    for (INT64 done = 0; done < n;) {
      const INT64 part = std::min(n - done, kChunkWords);
      chunk.resize(static_cast<size_t>(part) * 4);
      // A short read gives up here with the image unchanged, since the words have gone only into
      // the local array so far.
      if (file.Read(chunk.data(), chunk.size()) != chunk.size()) return 0;
      for (INT64 i = 0; i < part; ++i) {
        const BYTE* b = &chunk[static_cast<size_t>(4 * i)];
        // Assembled byte by byte, so the result does not depend on the machine's byte order: 78 56
        // 34 12 becomes 0x12345678. The casts matter, because a byte promoted to int and shifted
        // by 24 could reach the sign bit.
        block[static_cast<size_t>(done + i)] = UINT32(b[0]) | UINT32(b[1]) << 8 | UINT32(b[2]) << 16 | UINT32(b[3]) << 24;
      }
      done += part;
    }
    // release() hands the array to the image, which owns it from here on. This and the spacing
    // come after the last file access, so a CFileException leaves the old image in place.
    setWords(block.release(), size[0], size[1], size[2]);
    spaceX = voxelfile::littleEndian<double>(head + 28);
    spaceY = voxelfile::littleEndian<double>(head + 36);
    spaceZ = voxelfile::littleEndian<double>(head + 44);
    return 1;
  } catch (const CFileException&) {
    AfxMessageBox("Open file error!");
    return 0;
  }
}

namespace {
// A copy of n words, or null when there is nothing to copy or (after the message) no memory.
std::unique_ptr<UINT32[]> copyWords(const UINT32* from, INT64 n) {
  // A count of -1 from invalid sizes ends here as well, before it could become a huge unsigned
  // length.
  if (!from || n < 1) return nullptr;
  std::unique_ptr<UINT32[]> to(new (std::nothrow) UINT32[static_cast<size_t>(n)]);
  if (!to) {
    AfxMessageBox("is memory enough?!");
    return nullptr;
  }
  std::memcpy(to.get(), from, static_cast<size_t>(n) * sizeof(UINT32));
  return to;
}

void copyBlock(CBioBlock& to, CFiducialqv& toFiducials, const CBioBlock& from, const CFiducialqv& fromFiducials) {
  // An empty source empties the target too, so no backup or undo copy of the earlier image
  // survives an assignment.
  if (!from.holdsData()) {
    to.clear();
    toFiducials.resetAllFiducialPt();
    return;
  }
  // If the allocation fails, the sizes are still copied but words is null, and holdsData() then
  // reports the block as empty.
  to.words = copyWords(from.words.get(), from.count());
  to.dimX = from.dimX;
  to.dimY = from.dimY;
  to.dimZ = from.dimZ;
  to.spaceX = from.spaceX;
  to.spaceY = from.spaceY;
  to.spaceZ = from.spaceZ;
  toFiducials = fromFiducials;
}

// N is deduced from both arguments, so arrays of different lengths do not compile.
template <class T, size_t N>
void copyArray(T (&to)[N], const T (&from)[N]) {
  std::copy(from, from + N, to);
}
}  // namespace

// Copies field by field, so a new member has to be added here by hand. Members not named keep the
// target's values, among them coordMode, the render steps, cutMode, the load scales and the
// selector and pick pointers.
CBioAnaDataqv& CBioAnaDataqv::operator=(const CBioAnaDataqv& s) {
  if (this == &s) return *this;
  dimX = s.dimX;
  dimY = s.dimY;
  dimZ = s.dimZ;
  spaceX = s.spaceX;
  spaceY = s.spaceY;
  spaceZ = s.spaceZ;
  planeX = s.planeX;
  planeY = s.planeY;
  planeZ = s.planeZ;
  dataMin = s.dataMin;
  dataMax = s.dataMax;
  dataSetting2 = s.dataSetting2;
  coordState = s.coordState;
  sphere = s.sphere;
  sphere2 = s.sphere2;
  translation = s.translation;
  rotation = s.rotation;
  originMm = s.originMm;
  originVoxel = s.originVoxel;
  for (int i = 0; i < 4; ++i) {
    copyArray(matrixA[i], s.matrixA[i]);
    copyArray(matrixB[i], s.matrixB[i]);
  }
  fiducialsVoxel = s.fiducialsVoxel;
  fiducialsMm = s.fiducialsMm;

  // The information layer, except what the archive header carries and the unarchived bytes.
  copyArray(infoSetting, s.infoSetting);
  tissueType = s.tissueType;
  name = s.name;
  copyArray(nameTexts, s.nameTexts);
  copyArray(dateTime, s.dateTime);
  for (int k = 0; k < 7; ++k)
    if (k != 3) texts7[k] = s.texts7[k];
  value7 = s.value7;
  // All 28 entries are copied, including 21 to 25, which the archive leaves out.
  copyArray(texts28, s.texts28);
  copyArray(values9, s.values9);
  copyArray(texts10, s.texts10);
  copyArray(tripleA, s.tripleA);
  copyArray(tripleB, s.tripleB);
  copyArray(tripleC, s.tripleC);
  copyArray(tripleD, s.tripleD);
  copyArray(tripleE, s.tripleE);
  values13[0] = s.values13[0];
  copyArray(texts14, s.texts14);
  // This one is copied although it travels in the archive header; values13[1], imageInfo and
  // texts7[3] from that header are not.
  int15 = s.int15;
  copyArray(orientation, s.orientation);

  displayMin = s.displayMin;
  displayMax = s.displayMax;
  level = s.level;
  gain = s.gain;
  colorBasic = s.colorBasic;
  colorMark1 = s.colorMark1;
  colorMark2 = s.colorMark2;
  colorMark3 = s.colorMark3;
  colorMarks = s.colorMarks;
  copyArray(centreMove, s.centreMove);
  copyArray(companion, s.companion);
  markComponents = s.markComponents;
  mergeModality = s.mergeModality;
  int3D = s.int3D;
  surfaceFlag = s.surfaceFlag;
  visibleLow = s.visibleLow;
  visibleHigh = s.visibleHigh;
  brightness3D = s.brightness3D;
  contrast3D = s.contrast3D;
  // Only the first two flags are taken over; flags3D[2] keeps the target's value.
  flags3D[0] = s.flags3D[0];
  flags3D[1] = s.flags3D[1];
  material = s.material;
  rawVtxNmls = s.rawVtxNmls;

  // Every block its own copy; the arrays held before are released.
  words = copyWords(s.words.get(), s.currentCount());
  // As with the current words, the new array is allocated before the old one is released, so both
  // exist for a moment. A failed allocation shows its message and leaves that block without words;
  // the assignment itself has no way to report it.
  copyBlock(backup, bkFiducials, s.backup, s.bkFiducials);
  copyBlock(undo, udFiducials, s.undo, s.udFiducials);
  return *this;
}
