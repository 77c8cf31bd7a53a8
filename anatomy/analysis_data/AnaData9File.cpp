// The volume archive.
#include "anatomy/analysis_data/AnaData9File.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <new>

namespace {

constexpr unsigned long long kMaxVoxelBytes = 0xFFFFFFFFull;  // the record's 32-bit byte count

// The voxel words of a block in the archive's direction. Loading: the block is allocated for
// n words after the archive is known to hold them; false (with the messages given) when it
// does not or the block cannot be allocated. Storing writes the words.
bool exchangeWords(CArchive& ar, WORD*& block, INT64 n, const char* shortMessage) {
  if (ar.IsStoring()) {
    ar.WriteArray(block, static_cast<size_t>(n));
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

bool tooLargeToStore(INT64 n) {
  if (n >= 0 && static_cast<unsigned long long>(n) * 2 <= kMaxVoxelBytes) return false;
  AfxMessageBox("The volume is too large to be saved (4 GB or more of voxels)!");
  return true;
}

}  // namespace

int CAnaData9File::_00serializeAnaData(CArchive& ar) {
  if (ar.IsStoring()) {
    const INT32 flag = hasAnaData();
    if (flag && tooLargeToStore(dimX * dimY * dimZ)) return 0;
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
    if (flag && tooLargeToStore(kx * ky * kz)) return 0;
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

int CAnaData9File::serializeCAnaDataqvx(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("ANADATA") << static_cast<INT32>(kVersion);
    if (!serialize20110621(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("ANADATA")) {
    AfxMessageBox("AnaData File format error");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  switch (version) {
    case 20110621: return serialize20110621(ar);
    case 20110222: return serialize20110222(ar);
    case 20101214: return serializeCAnaDataqv20101214(ar);
    case 20060627: return serializeCAnaDataqv20060627(ar);
    case 20021002: return 1;  // an empty body
    default:
      // Also the field layouts of 2003 and 2004, whose readers are not built.
      AfxMessageBox("ANADATA:Wrong file format!");
      return 0;
  }
}
