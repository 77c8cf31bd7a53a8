// Volume source image facade: its image slots, shared settings and its archive and file.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/SourceImageSlotsImpl.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <memory>

template class CSourceImageSlots<CVolumSourcImagqv>;

namespace {

constexpr const char* kFilter = "Volumetric Source Image(*.vsi)|*.vsi|All Files(*.*)|*.*||";

}  // namespace

CFaceVolumSourceImage::CFaceVolumSourceImage() {
  commonOrigin.zeroSphere();
  commonRotation.zeroSphere();
  selectBox.m_clrOutline = 255;
  selectBox.m_bShown = 0;
}

void CFaceVolumSourceImage::copySettingsFrom(const CFaceVolumSourceImage& other) {
  commonOrigin = other.commonOrigin;
  commonRotation = other.commonRotation;
  averageColors = other.averageColors;
  colorSource = other.colorSource;
  for (int c = 0; c < 3; ++c) {
    cutEdgePos[c] = other.cutEdgePos[c];
    cutEdgeNeg[c] = other.cutEdgeNeg[c];
    rangeMax[c] = other.rangeMax[c];
    rangeMin[c] = other.rangeMin[c];
    absThreshold[c] = other.absThreshold[c];
  }
  normalised = other.normalised;
  showIn3D = other.showIn3D;
  minSeparation = other.minSeparation;
  peakType = other.peakType;
  peaksOnAllImages = other.peaksOnAllImages;
  selectBox = other.selectBox;
  selectBox.m_clrCutEdge = other.selectBox.m_clrCutEdge;
  faceName = other.faceName;
  storedValueA = other.storedValueA;
  storedValueB = other.storedValueB;
}

int CFaceVolumSourceImage09File::serializeSAMFace(CArchive& ar) {
  if (ar.IsStoring()) return totalSamFiles > 0 ? storeFace(ar) : 0;
  return loadFace(ar);
}

int CFaceVolumSourceImage09File::storeFace(CArchive& ar) {
  const int count = std::clamp(totalSamFiles, 0, kMaxImages);
  ar << CString("MESRCDATAFACE") << kVersion;
  ar << count << crntSamFileID;
  for (int i = 0; i < count; ++i) {
    CVolumSourcImagqv* image = samFiles[i];
    ar << (image != nullptr ? 1 : 0);
    if (image != nullptr) {
      image->select3D = &selectBox;
      if (!image->serializeSam3D(ar)) return 0;
    }
  }
  ar << averageColors << showIn3D << peaksOnAllImages << count << crntSamFileID << absThreshold[0] << minSeparation
     << peakType << cutEdgePos[0] << cutEdgeNeg[0] << rangeMax[0] << rangeMin[0] << colorSource;
  ar << normalised;
  for (int c = 0; c < 3; ++c) ar << cutEdgePos[c] << cutEdgeNeg[c] << rangeMax[c] << rangeMin[c] << absThreshold[c];
  ar << faceName << storedValueA << storedValueB;
  if (!selectBox.serialize(ar)) return 0;
  ar.Flush();
  return 1;
}

int CFaceVolumSourceImage09File::loadFace(CArchive& ar) {
  CString tag;
  ar >> tag;
  if (tag.CompareNoCase(CString("MESRCDATAFACE")) != 0 && tag != "CTFSAMDATA") {
    AfxMessageBox("Unknown MEG/EEG sourc imaging file!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != 20070213 && version != 20100926 && version != 20100928 && version != kVersion) {
    AfxMessageBox("Unknown CTF SAM file!");
    return 0;
  }
  // Everything is read into its own facade first, so that a record refused half-way leaves
  // this one whole.
  CFaceVolumSourceImage read;
  read.copySettingsFrom(*this);
  int count = 0, current = 0;
  ar >> count >> current;
  if (count < 0 || count > kMaxImages) {
    AfxMessageBox("Source image file holds more images than a facade can take!");
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    int flag = 0;
    ar >> flag;
    if (flag == 0) continue;
    auto image = std::unique_ptr<CVolumSourcImagqv>(new (std::nothrow) CVolumSourcImagqv);
    if (!image) {
      AfxMessageBox("Read CTF SAM 3D error");
      return 0;
    }
    if (!image->serializeSam3D(ar)) return 0;
    read.samFiles[i] = image.release();
  }
  int settingsCount = 0, settingsCurrent = 0;
  ar >> read.averageColors >> read.showIn3D >> read.peaksOnAllImages >> settingsCount >> settingsCurrent >>
      read.absThreshold[0] >> read.minSeparation >> read.peakType >> read.cutEdgePos[0] >> read.cutEdgeNeg[0] >>
      read.rangeMax[0] >> read.rangeMin[0] >> read.colorSource;
  if (settingsCount != count || settingsCurrent != current) {
    AfxMessageBox("Source image file: the image counts of the file differ!");
    return 0;
  }
  ar >> read.normalised;
  if (version >= 20100926) {
    for (int c = 0; c < 3; ++c)
      ar >> read.cutEdgePos[c] >> read.cutEdgeNeg[c] >> read.rangeMax[c] >> read.rangeMin[c] >> read.absThreshold[c];
  }
  if (version == kVersion) ar >> read.faceName >> read.storedValueA >> read.storedValueB;
  if (version >= 20100928 && !read.selectBox.serialize(ar)) return 0;

  copySettingsFrom(read);
  for (int i = 0; i < count; ++i) {
    delete samFiles[i];
    samFiles[i] = read.samFiles[i];
    read.samFiles[i] = nullptr;
    if (samFiles[i] != nullptr) samFiles[i]->select3D = &selectBox;
  }
  totalSamFiles = count;
  crntSamFileID = current;
  return 1;
}

int CFaceVolumSourceImage09File::openFaceValumeSrcImg(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return 0;
  int result = 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    result = serializeSAMFace(ar);
  } catch (const CArchiveException&) {
    AfxMessageBox("Open volumetric source image file error: the file is damaged or cut short!");
    result = 0;
  }
  file.Close();
  return result;
}

int CFaceVolumSourceImage09File::openFaceVolumeSrcImgStd() {
  CWaitCursor wait;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, CString(kFilter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  return openFaceValumeSrcImg(dialog.GetPathName());
}

int CFaceVolumSourceImage09File::saveFaceVolumeSrcImg(const CString& path) {
  CSaveFile file;
  if (!file.Open(path)) {
    AfxMessageBox(CString("Cannot create the file ") + path);
    return 0;
  }
  int result = 0;
  try {
    CArchive ar(&file, CArchive::store, 4096);
    result = storeFace(ar);
    ar.Close();
  } catch (const CException&) {
    result = 0;
  }
  if (!result || !file.Commit()) {
    file.Abort();
    AfxMessageBox(CString("Save volumetric source image file error: ") + path);
    return 0;
  }
  return 1;
}

int CFaceVolumSourceImage09File::saveFaceVolumeSrcImgStd() {
  if (faceName.IsEmpty()) faceName = "Volumetric Source Image.vsi";
  CFileDialog dialog(FALSE, CString(), faceName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kFilter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  CString path = dialog.GetPathName();
  if (path.Find(CString(".vsi")) < 0) path += ".vsi";
  return saveFaceVolumeSrcImg(path);
}
