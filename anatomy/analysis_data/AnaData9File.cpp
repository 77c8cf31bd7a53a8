// The volume archive.
#include "anatomy/analysis_data/AnaData9File.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "anatomy/analysis_data/RecordTag.h"
#include "core/geometry/VoxelGridFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <vector>

namespace {

// The record holds no byte count of its own, so a block of any size is written whole, in
// pieces that every file layer takes in one call.
constexpr size_t kChunkWords = size_t(1) << 24;

// The voxel words of a block in the archive's direction. Loading: the block is allocated for
// n words after the archive is known to hold them; false (with the messages given) when it
// does not or the block cannot be allocated. Storing writes the words.
bool exchangeWords(CArchive& ar, WORD*& block, INT64 n, const char* shortMessage) {
  if (ar.IsStoring()) {
    for (INT64 done = 0; done < n;) {
      const size_t part = static_cast<size_t>(std::min<INT64>(n - done, static_cast<INT64>(kChunkWords)));
      ar.WriteArray(block + done, part);
      done += static_cast<INT64>(part);
    }
    return true;
  }
  if (n < 0 || !ar.CanHold(static_cast<ULONGLONG>(n), sizeof(WORD))) {
    AfxMessageBox(shortMessage);
    return false;
  }
  if (n == 0) return true;  // a flag without words: nothing to read, no block
  block = new (std::nothrow) WORD[static_cast<size_t>(n)];
  if (!block) {
    AfxMessageBox("Not enough memory");
    return false;
  }
  ar.ReadArray(block, static_cast<size_t>(n));
  return true;
}

}  // namespace

int CAnaData9File::_00serializeAnaData(CArchive& ar) {
  if (ar.IsStoring()) {
    const INT32 flag = hasAnaData();
    ar << dimY << dimX << dimZ << spaceX << spaceY << spaceZ << flag;
    if (flag) exchangeWords(ar, voxels, dimX * dimY * dimZ, "");
  } else {
    cleanAnaData();
    INT32 flag = 0;
    ar >> dimY >> dimX >> dimZ >> spaceX >> spaceY >> spaceZ >> flag;
    if (flag) {
      WORD* block = nullptr;
      if (!exchangeWords(ar, block, voxelCount(dimX, dimY, dimZ), "Reading AnaData Error! \n")) return 0;
      voxels = block;
    }
  }
  exchange(ar, {&planeX, &planeY, &planeZ});
  exchange(ar, dataWord);
  exchange(ar, {&resampleX, &resampleY, &resampleZ, &grayFactor});
  exchange(ar, {&grayMin, &grayMax});
  exchange(ar, dataWord2);
  exchange(ar, factor4);
  // A nested record that is refused leaves the archive at an unknown place: the block fails.
  if (!sphere.serialize(ar) || !sphere2.serialize(ar)) return 0;
  return 1;
}

int CAnaData9File::serializeCopyBlock(CArchive& ar, WORD*& block, INT64& kx, INT64& ky, INT64& kz, double& sx,
                                      double& sy, double& sz, CFiducialqv& fiducials, bool undo) {
  if (ar.IsStoring()) {
    const INT32 flag = undo ? _11hasUdAnaData() : _00hasBackupData();
    ar << kx << ky << kz << sx << sy << sz << flag;
    if (flag) exchangeWords(ar, block, kx * ky * kz, "");
  } else {
    if (undo)
      _11cleanUdAnaData();
    else
      _00cleanBkupAnaData();
    INT32 flag = 0;
    ar >> kx >> ky >> kz >> sx >> sy >> sz >> flag;
    if (flag) {
      WORD* read = nullptr;
      if (!exchangeWords(ar, read, voxelCount(kx, ky, kz), "Reading bk AnaData Error! \n")) return 0;
      block = read;
    }
  }
  // A refused point record leaves the archive at an unknown place: the block fails.
  return fiducials.serialize(ar) ? 1 : 0;
}

int CAnaData9File::_00serializeBkAnaData(CArchive& ar) {
  return serializeCopyBlock(ar, bkVoxels, bkDimX, bkDimY, bkDimZ, bkSpaceX, bkSpaceY, bkSpaceZ, bkFiducials, false);
}

int CAnaData9File::_00serializeUdAnaData(CArchive& ar) {
  return serializeCopyBlock(ar, udVoxels, udDimX, udDimY, udDimZ, udSpaceX, udSpaceY, udSpaceZ, udFiducials, true);
}

int CAnaData9File::_01serializeAnaDataInfo(CArchive& ar) {
  auto texts = [&](int first, int last) {
    for (int k = first; k <= last; ++k) exchange(ar, text(k));
  };
  exchange(ar, {&infoWord1, &infoWord2, &infoWord3, &tissueType});
  texts(1, 3);
  // Day, day of week, hour, milliseconds, minute, month, second, year.
  for (int part : {3, 2, 4, 7, 5, 1, 6, 0}) exchange(ar, dateTime[part]);
  texts(4, 6);
  texts(8, 10);
  exchange(ar, infoValue1);
  texts(11, 31);
  texts(38, 38);
  texts(37, 37);
  texts(79, 80);
  exchange(ar, sliceThickness);
  texts(39, 70);
  texts(72, 72);
  exchange(ar, {&infoValue2, &infoValue3});
  texts(73, 78);
  for (int i = 0; i < 3; ++i)
    exchange(ar, {&infoTable1[i], &infoTable4[i], &infoTable5[i], &infoTable2[i], &infoTable3[i]});
  for (double& v : orientation) exchange(ar, v);
  return fiducialsMm.serialize(ar) ? 1 : 0;
}

int CAnaData9File::_02serializeAnaData2DShow(CArchive& ar) {
  exchange(ar, {&showMin2D, &showMax2D, &brightness2D});
  exchange(ar, contrast2D);
  exchange(ar, {&switchPts, &showFiducialPt, &show2DDataID, &listIndex});
  return 1;
}

int CAnaData9File::_03serializeAnaData3DShow(CArchive& ar) {
  exchange(ar, {&show3DWord, &show3DDataID});
  for (int i = 0; i < 3; ++i) exchange(ar, {&rendCntMove[i], &rendVector2[i]});
  exchange(ar, {&selectorViewMode, &mkComponents, &mergeModality, &renderModule, &surfaceRender});
  for (INT32& s : renderState) exchange(ar, s);
  exchange(ar, {&colorBasic, &colorMark1, &colorMark2, &colorMark3, &colorMark4});
  exchange(ar, markEColorIndex);
  exchange(ar, {&visibleMin3D, &visibleMax3D, &brightness3D});
  exchange(ar, contrast3D);
  exchange(ar, {&rendStepX, &rendStepY, &rendStepZ});
  exchange(ar, fiducialDrawSize);
  // The material and vertex-normal records refuse a foreign tag or version without a word.
  if (!material.serialize(ar) || !rawVtxNmls.serialize(ar)) {
    AfxMessageBox("AnaData File format error");
    return 0;
  }
  return 1;
}

int CAnaData9File::_04serializeAnaData4Coordinates(CArchive& ar) {
  exchange(ar, {&coordWord1, &originKind});
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) exchange(ar, {&mtro1[i][j], &mtro2[i][j]});
  // A refused nested record leaves the archive at an unknown place: the block fails.
  if (!mtroVector.serialize(ar) || !dataRotation.serialize(ar)) return 0;
  if (!fiducialsVoxel.serialize(ar) || !fiducialsMm.serialize(ar)) return 0;
  if (!lftPstBtmMm.serialize(ar) || !originVoxel.serialize(ar)) return 0;
  return 1;
}

int CAnaData9File::serializeCAnaDataqv20060627(CArchive& ar) {
  return _00serializeAnaData(ar) && _01serializeAnaDataInfo(ar) && _02serializeAnaData2DShow(ar) &&
                 _03serializeAnaData3DShow(ar) && _04serializeAnaData4Coordinates(ar)
             ? 1
             : 0;
}

int CAnaData9File::serializeCAnaDataqv20101214(CArchive& ar) {
  if (!serializeCAnaDataqv20060627(ar)) return 0;
  exchange(ar, {&show3DWord, &show3DDataID});
  return 1;
}

int CAnaData9File::serialize20110222(CArchive& ar) {
  return _00serializeAnaData(ar) && _00serializeBkAnaData(ar) && _00serializeUdAnaData(ar) &&
                 _01serializeAnaDataInfo(ar) && _02serializeAnaData2DShow(ar) && _03serializeAnaData3DShow(ar) &&
                 _04serializeAnaData4Coordinates(ar)
             ? 1
             : 0;
}

int CAnaData9File::serialize20110621(CArchive& ar) {
  exchange(ar, stateWord);
  return serialize20110222(ar);
}

int CAnaData9File::oldVoxelHead(CArchive& ar) {
  ar >> dimZ >> dimY >> dimX >> spaceX >> spaceY >> spaceZ >> planeX >> planeY >> planeZ;
  INT32 flag = 0;
  ar >> flag;
  delete[] voxels;
  voxels = nullptr;
  if (flag) {
    WORD* block = nullptr;
    if (!exchangeWords(ar, block, voxelCount(dimX, dimY, dimZ), "Reading AnaData Error! \n")) return 0;
    voxels = block;
  }
  ar >> renderState[2] >> mkComponents >> brightness2D >> colorBasic >> colorMark1 >> colorMark2 >> colorMark4;
  ar >> grayMin >> grayMax >> showMin2D >> showMax2D;
  return 1;
}

void CAnaData9File::oldNameTexts(CArchive& ar) {
  ar >> name >> tissueType;
  for (int k : {8, 5, 4, 6, 27, 15, 17, 21, 22, 25, 26, 30, 23, 76, 75}) ar >> text(k);
}

int CAnaData9File::oldVisibleRange(CArchive& ar) {
  if (!oldVoxelHead(ar)) return 0;
  ar >> visibleMin3D >> visibleMax3D >> dataWord;
  return 1;
}

void CAnaData9File::oldInformation(CArchive& ar, bool markIndex) {
  auto texts = [&](std::initializer_list<int> ks) {
    for (int k : ks) ar >> text(k);
  };
  auto run = [&](int first, int last) {
    for (int k = first; k <= last; ++k) ar >> text(k);
  };
  ar >> infoWord1 >> infoWord2 >> infoWord3 >> tissueType;
  run(1, 3);
  for (int part : {3, 2, 4, 7, 5, 1, 6, 0}) ar >> dateTime[part];
  run(15, 20);
  texts({4, 5, 6, 8, 9, 10});
  ar >> infoValue1;
  run(11, 14);
  texts({50});
  run(21, 28);
  texts({30, 31, 38, 37, 79, 80});
  ar >> sliceThickness;
  run(39, 49);
  texts({52});
  run(53, 57);
  texts({60, 58, 59, 61, 62});
  run(63, 66);
  texts({32, 70, 36, 33, 34, 35});
  if (markIndex) ar >> markEColorIndex;
  run(75, 78);
  for (int i = 0; i < 3; ++i) ar >> infoTable1[i] >> infoTable4[i] >> infoTable5[i] >> infoTable2[i] >> infoTable3[i];
  for (double& v : orientation) ar >> v;
}

int CAnaData9File::serialize2003_6_30(CArchive& ar) {
  if (!oldVoxelHead(ar)) return 0;
  oldNameTexts(ar);
  return 1;
}

int CAnaData9File::serialize2003_7_22(CArchive& ar) {
  if (!oldVisibleRange(ar)) return 0;
  oldNameTexts(ar);
  return 1;
}

int CAnaData9File::serialize2003_8_1(CArchive& ar) {
  if (!serialize2003_7_22(ar)) return 0;
  ar >> tissueType >> text(2) >> infoWord2 >> infoWord3 >> text(27) >> text(30) >> text(23);
  return 1;
}

int CAnaData9File::serializeAnaDataqv2003_9_2(CArchive& ar) {
  if (!oldVisibleRange(ar)) return 0;
  oldInformation(ar, false);
  return 1;
}

int CAnaData9File::serializeCAnaDataqv2003_9_28(CArchive& ar) {
  if (!oldVisibleRange(ar)) return 0;
  oldInformation(ar, true);
  return 1;
}

int CAnaData9File::serializeCAnaDataqv2004_01_17(CArchive& ar) {
  if (!serializeCAnaDataqv2003_9_28(ar)) return 0;
  // A refused point record leaves the archive at an unknown place: the load fails.
  return fiducialsMm.serialize(ar) ? 1 : 0;
}

int CAnaData9File::serializeCAnaDataqv2004_01_26(CArchive& ar) {
  // A refused point record leaves the archive at an unknown place: what follows is not read.
  if (!serializeCAnaDataqv2003_9_28(ar) || !fiducialsMm.serialize(ar)) return 0;
  for (int k : {67, 68, 69, 29, 72, 51, 73, 74}) ar >> text(k);
  ar >> infoValue2 >> infoValue3;
  return 1;
}

int CAnaData9File::serializeCAnaDataqv2004_02_01(CArchive& ar) {
  if (!serializeCAnaDataqv2004_01_26(ar)) return 0;
  ar >> contrast2D >> brightness3D >> contrast3D;
  return 1;
}

int CAnaData9File::serializeCAnaDataqvx(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("ANADATA") << static_cast<INT32>(kVersion);
    if (!serialize20110621(ar)) return 0;
    ar.Flush();
    return 1;
  }
  INT32 version = 0;
  if (!anatomy::readRecordTag(ar, "ANADATA", "AnaData File format error", version)) return 0;
  switch (version) {
    case 20110621: return serialize20110621(ar);
    case 20110222: return serialize20110222(ar);
    case 20101214: return serializeCAnaDataqv20101214(ar);
    case 20060627: return serializeCAnaDataqv20060627(ar);
    case 20040201: return serializeCAnaDataqv2004_02_01(ar);
    case 20040126: return serializeCAnaDataqv2004_01_26(ar);
    case 20040117: return serializeCAnaDataqv2004_01_17(ar);
    case 20030926: return serializeCAnaDataqv2003_9_28(ar);
    case 20030902: return serializeAnaDataqv2003_9_2(ar);
    case 20030801: return serialize2003_8_1(ar);
    case 20030722: return serialize2003_7_22(ar);
    case 20030630: return serialize2003_6_30(ar);
    case 20021002: return 1;  // an empty body
    default:
      AfxMessageBox("ANADATA:Wrong file format!");
      return 0;
  }
}

namespace {

constexpr char kRawMagic[4] = {'M', 'I', 'R', 'X'};
constexpr char kRawFilter[] = "Raw Image(*.rsx)|*.rsx|All Files(*.*)|*.*||";
constexpr INT64 kRawHeader32 = 4 + 3 * 4 + 3 * 8;  // sizes as int32, as older writers left them
constexpr INT64 kRawHeader64 = voxelfile::kHeader;  // sizes as int64, as this one writes them

// The sizes of a raw voxel file read with one width of the size fields.
struct RawLayout {
  INT64 header = 0;  // bytes before the voxels
  INT64 size[3] = {};
  bool sized = false;  // the header is in the file and every size is at least 1
  INT64 count = -1;    // the voxel count; -1 when the product overflows
};

RawLayout rawLayout(const BYTE* head, INT64 available, bool wide) {
  RawLayout l;
  l.header = wide ? kRawHeader64 : kRawHeader32;
  if (available < l.header) return l;
  for (int i = 0; i < 3; ++i)
    l.size[i] = wide ? voxelfile::littleEndian<INT64>(head + 4 + 8 * i) : voxelfile::littleEndian<INT32>(head + 4 + 4 * i);
  l.sized = l.size[0] >= 1 && l.size[1] >= 1 && l.size[2] >= 1;
  if (l.sized) l.count = CAnaData::voxelCount(l.size[0], l.size[1], l.size[2]);
  return l;
}

// Whether the file holds the header and all voxels of the layout; with `exactly`, nothing more.
bool rawFits(const RawLayout& l, ULONGLONG fileLength, bool exactly) {
  if (!l.sized || l.count < 1) return false;
  const unsigned long long end = static_cast<unsigned long long>(l.header) + static_cast<unsigned long long>(l.count) * 2;
  return exactly ? end == fileLength : end <= fileLength;
}

}  // namespace

int CAnaData9File::readRawDataSX(CString& path) {
  static_assert(sizeof(WORD) == 2);
  if (!voxelfile::choosePath(path, true, kRawFilter)) return 0;
  CFile file;
  if (!voxelfile::openToRead(file, path)) return 0;
  try {
    const ULONGLONG length = file.GetLength();
    BYTE head[kRawHeader64] = {};
    const INT64 got = static_cast<INT64>(file.Read(head, sizeof(head)));
    if (got < 4 || std::memcmp(head, kRawMagic, 4) != 0) {
      AfxMessageBox("File format error!");
      return 0;
    }
    // The width of the size fields is the one whose voxels the file holds: exactly, or else
    // followed by more bytes, which are not read.
    const RawLayout layouts[2] = {rawLayout(head, got, true), rawLayout(head, got, false)};
    const RawLayout* chosen = nullptr;
    for (const bool exactly : {true, false})
      for (const RawLayout& l : layouts)
        if (!chosen && rawFits(l, length, exactly)) chosen = &l;
    if (!chosen) {
      // Sizes below 1 in either width are no raw voxel file; sizes whose product overflows or
      // whose voxels the file does not hold are refused without a message.
      if (!layouts[0].sized && !layouts[1].sized) AfxMessageBox("File format error!");
      return 0;
    }
    const INT64* size = chosen->size;
    const INT64 header = chosen->header;
    const BYTE* sp = head + header - 24;
    const double space[3] = {voxelfile::littleEndian<double>(sp), voxelfile::littleEndian<double>(sp + 8), voxelfile::littleEndian<double>(sp + 16)};
    const INT64 n = chosen->count;
    WORD* block = nullptr;
    if (static_cast<unsigned long long>(n) <= std::numeric_limits<size_t>::max() / sizeof(WORD))
      block = new (std::nothrow) WORD[static_cast<size_t>(n)];
    if (!block) {
      AfxMessageBox("Not enough memory!?");
      return 0;
    }
    file.Seek(header, CFile::begin);
    for (INT64 done = 0; done < n;) {
      const size_t part = static_cast<size_t>(std::min<INT64>(n - done, static_cast<INT64>(kChunkWords)));
      const size_t bytes = file.Read(block + done, part * sizeof(WORD));
      if (bytes != part * sizeof(WORD)) {
        // The file shrank while it was read: short voxel data.
        delete[] block;
        return 0;
      }
      done += static_cast<INT64>(part);
    }
    for (INT64 i = 0; i < n; ++i) {
      const BYTE* b = reinterpret_cast<const BYTE*>(block + i);
      block[i] = static_cast<WORD>(b[0] | (b[1] << 8));
    }
    setVoxels(block, size[0], size[1], size[2]);
    spaceX = space[0];
    spaceY = space[1];
    spaceZ = space[2];
    invalidateVlmRndParam(true);
    return 1;
  } catch (const CFileException&) {
    AfxMessageBox("Open file error!");
    return 0;
  }
}

int CAnaData9File::saveRawDataSX(CString& path) {
  if (!hasAnaData()) {
    AfxMessageBox("No volume data to save!");
    return 0;
  }
  if (!voxelfile::choosePath(path, false, kRawFilter)) return 0;
  CString lower = path;
  lower.MakeLower();
  if (lower.Find(".rsx") < 0) path += ".rsx";
  // Written beside the target and renamed over it when complete: a failed save keeps the old file.
  const bool written = afx::saveFile(path, [&](CFile& file) {
    BYTE head[kRawHeader64];
    voxelfile::putHeader(head, kRawMagic, dimX, dimY, dimZ, spaceX, spaceY, spaceZ);
    file.Write(head, sizeof(head));
    voxelfile::writeWords(file, voxels, dimX * dimY * dimZ, static_cast<INT64>(kChunkWords));
    return true;
  });
  if (!written) {
    AfxMessageBox("Create file error!");
    return 0;
  }
  return 1;
}

CAnaDataqv& CAnaDataqv::operator=(const CAnaDataqv& s) {
  if (this == &s) return *this;
  spaceX = s.spaceX;
  spaceY = s.spaceY;
  spaceZ = s.spaceZ;
  dimX = s.dimX;
  dimY = s.dimY;
  dimZ = s.dimZ;
  planeX = s.planeX;
  planeY = s.planeY;
  planeZ = s.planeZ;
  grayMin = s.grayMin;
  grayMax = s.grayMax;
  stateWord = s.stateWord;

  infoWord1 = s.infoWord1;
  infoWord2 = s.infoWord2;
  infoWord3 = s.infoWord3;
  tissueType = s.tissueType;
  for (int k = 1; k <= kTexts; ++k)
    if (k != 7 && k != 71) text(k) = s.text(k);
  std::copy(std::begin(s.dateTime), std::end(s.dateTime), dateTime);
  infoValue1 = s.infoValue1;
  infoValue2 = s.infoValue2;
  infoValue3 = s.infoValue3;
  sliceThickness = s.sliceThickness;
  for (int i = 0; i < 3; ++i) {
    infoTable1[i] = s.infoTable1[i];
    infoTable2[i] = s.infoTable2[i];
    infoTable3[i] = s.infoTable3[i];
    infoTable4[i] = s.infoTable4[i];
    infoTable5[i] = s.infoTable5[i];
  }
  std::copy(std::begin(s.orientation), std::end(s.orientation), orientation);

  std::copy(std::begin(s.rendCntMove), std::end(s.rendCntMove), rendCntMove);
  std::copy(std::begin(s.rendVector2), std::end(s.rendVector2), rendVector2);
  renderState[1] = s.renderState[1];
  renderState[2] = s.renderState[2];
  brightness2D = s.brightness2D;
  contrast2D = s.contrast2D;
  showMin2D = s.showMin2D;
  showMax2D = s.showMax2D;
  visibleMin3D = s.visibleMin3D;
  visibleMax3D = s.visibleMax3D;
  brightness3D = s.brightness3D;
  contrast3D = s.contrast3D;
  mkComponents = s.mkComponents;
  mergeModality = s.mergeModality;
  renderModule = s.renderModule;
  surfaceRender = s.surfaceRender;
  colorBasic = s.colorBasic;
  colorMark1 = s.colorMark1;
  colorMark2 = s.colorMark2;
  colorMark3 = s.colorMark3;
  colorMark4 = s.colorMark4;
  material = s.material;
  rawVtxNmls = s.rawVtxNmls;

  dataWord2 = s.dataWord2;
  sphere = s.sphere;
  coordWord1 = s.coordWord1;
  fiducialsVoxel = s.fiducialsVoxel;
  fiducialsMm = s.fiducialsMm;
  originVoxel = s.originVoxel;
  lftPstBtmMm = s.lftPstBtmMm;
  sphere2 = s.sphere2;
  mtroVector = s.mtroVector;
  dataRotation = s.dataRotation;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      mtro1[r][c] = s.mtro1[r][c];
      mtro2[r][c] = s.mtro2[r][c];
    }

  // The blocks: each its own copy, the old ones released.
  auto copyBlock = [](const WORD* from, INT64 n, const char* failure) -> WORD* {
    if (!from || n < 1) return nullptr;
    WORD* to = new (std::nothrow) WORD[static_cast<size_t>(n)];
    if (!to) {
      if (failure) AfxMessageBox(failure);
      return nullptr;
    }
    std::memcpy(to, from, static_cast<size_t>(n) * sizeof(WORD));
    return to;
  };
  delete[] voxels;
  voxels = copyBlock(s.voxels, voxelCount(s.dimX, s.dimY, s.dimZ), nullptr);
  // The index was built for the cube this volume held before.
  invalidateVlmRndParam(true);

  // The backup and the undo stores: each a block with its cube, spacing and fiducials.
  struct Store {
    WORD* CAnaData::*voxels;
    INT64 CAnaData::*dimX;
    INT64 CAnaData::*dimY;
    INT64 CAnaData::*dimZ;
    double CAnaData::*spaceX;
    double CAnaData::*spaceY;
    double CAnaData::*spaceZ;
    CFiducialqv CAnaData::*fiducials;
  };
  auto copyStore = [&](const Store& m) {
    delete[] (this->*m.voxels);
    this->*m.voxels = copyBlock(s.*m.voxels, voxelCount(s.*m.dimX, s.*m.dimY, s.*m.dimZ), "is memory enough?!");
    for (INT64 CAnaData::*d : {m.dimX, m.dimY, m.dimZ}) this->*d = s.*d;
    for (double CAnaData::*d : {m.spaceX, m.spaceY, m.spaceZ}) this->*d = s.*d;
    this->*m.fiducials = s.*m.fiducials;
  };
  if (s._00hasBackupData())
    copyStore({&CAnaData::bkVoxels, &CAnaData::bkDimX, &CAnaData::bkDimY, &CAnaData::bkDimZ, &CAnaData::bkSpaceX,
               &CAnaData::bkSpaceY, &CAnaData::bkSpaceZ, &CAnaData::bkFiducials});
  else
    _00cleanBkupAnaData();
  if (s._11hasUdAnaData())
    copyStore({&CAnaData::udVoxels, &CAnaData::udDimX, &CAnaData::udDimY, &CAnaData::udDimZ, &CAnaData::udSpaceX,
               &CAnaData::udSpaceY, &CAnaData::udSpaceZ, &CAnaData::udFiducials});
  else
    _11cleanUdAnaData();
  return *this;
}
