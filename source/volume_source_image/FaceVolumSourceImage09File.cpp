// The volume source image file (.vsi): the facade record "MESRCDATAFACE" with its images, read
// into a separate facade and taken over whole, written through a temporary file; and deleting
// single images.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/SourceImageSlotsImpl.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"


namespace {

constexpr const char* kFilter = "Volumetric Source Image(*.vsi)|*.vsi|All Files(*.*)|*.*||";
constexpr const char* kTag = "MESRCDATAFACE";

}  // namespace

int CFaceVolumSourceImage09File::serializeSAMFace(CArchive& ar) {
  if (ar.IsStoring()) return storeFace(ar);
  return loadFace(ar);
}

int CFaceVolumSourceImage09File::storeFace(CArchive& ar) {
  ar << CString(kTag) << kVersion;
  if (!serialize20130328(ar, *this)) return 0;
  for (int i = 0; i < totalSamFiles; ++i)
    if (samFiles[i]) samFiles[i]->select3D = &selectBox;
  ar.Flush();
  return 1;
}

int CFaceVolumSourceImage09File::loadFace(CArchive& ar) {
  CString tag;
  ar >> tag;
  if (tag.CompareNoCase(CString(kTag)) != 0 && tag != "CTFSAMDATA") {
    AfxMessageBox("Unknown MEG/EEG sourc imaging file!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != 20070213 && version != 20100926 && version != 20100928 && version != kVersion) {
    AfxMessageBox("Unknown CTF SAM file!");
    return 0;
  }
  // Everything is read into its own facade first, so that a record refused or cut short
  // half-way leaves this one whole. Fields the version does not hold keep this facade's values.
  CFaceVolumSourceImage read;
  read.copySettingsFrom(*this);
  if (!serializeVersion(ar, read, version)) return 0;

  const int count = read.totalSamFiles;
  copySettingsFrom(read);
  // Slots at and above the new count keep what they hold; they are reused by later additions.
  takeLoadedImages(read, count, &selectBox);
  return 1;
}

int CFaceVolumSourceImage09File::serialize20070213(CArchive& ar, CFaceVolumSourceImage& face) {
  return serializeVersion(ar, face, 20070213);
}

int CFaceVolumSourceImage09File::serialize20100926(CArchive& ar, CFaceVolumSourceImage& face) {
  return serializeVersion(ar, face, 20100926);
}

int CFaceVolumSourceImage09File::serialize20100928(CArchive& ar, CFaceVolumSourceImage& face) {
  return serializeVersion(ar, face, 20100928);
}

int CFaceVolumSourceImage09File::serialize20130328(CArchive& ar, CFaceVolumSourceImage& face) {
  return serializeVersion(ar, face, 20130328);
}

// The versions differ only by what follows the normalised flag: 20100926 adds the
// per-component block, 20100928 the selection box, 20130328 the name and the two stored values
// before the box.
int CFaceVolumSourceImage09File::serializeVersion(CArchive& ar, CFaceVolumSourceImage& face, int version) {
  if (!_00serializeSAM3Dqv(ar, face)) return 0;
  if (!_01serializeCtfSamFace(ar, face)) return 0;
  if (ar.IsStoring()) {
    ar << face.normalised;
    if (version >= 20100926)
      for (int c = 0; c < 3; ++c)
        ar << face.cutEdgePos[c] << face.cutEdgeNeg[c] << face.rangeMax[c] << face.rangeMin[c] << face.absThreshold[c];
    if (version == 20130328) ar << face.faceName << face.storedValueA << face.storedValueB;
  } else {
    ar >> face.normalised;
    if (version >= 20100926)
      for (int c = 0; c < 3; ++c)
        ar >> face.cutEdgePos[c] >> face.cutEdgeNeg[c] >> face.rangeMax[c] >> face.rangeMin[c] >> face.absThreshold[c];
    if (version == 20130328) ar >> face.faceName >> face.storedValueA >> face.storedValueB;
  }
  if (version >= 20100928 && !face.selectBox.serialize(ar)) return 0;
  return 1;
}

// Count, current index, then a presence flag for each slot below the count, followed by the
// image's record when it is 1.
int CFaceVolumSourceImage09File::_00serializeSAM3Dqv(CArchive& ar, CFaceVolumSourceImage& face) {
  if (ar.IsStoring()) return face.storeImageSlots(ar);
  int count = 0, current = 0;
  ar >> count >> current;
  if (count < 0 || count > kMaxImages) {
    AfxMessageBox("Source image file holds more images than a facade can take!");
    return 0;
  }
  face.totalSamFiles = count;
  face.crntSamFileID = current;
  return face.loadImageSlots(ar, count, "Read CTF SAM 3D error");
}

// The shared settings, with count and current index once more; on reading both are taken again.
int CFaceVolumSourceImage09File::_01serializeCtfSamFace(CArchive& ar, CFaceVolumSourceImage& face) {
  if (ar.IsStoring()) {
    const int count = sourceimageslots::liveCount(face.totalSamFiles, kMaxImages);
    ar << face.averageColors << face.showIn3D << face.peaksOnAllImages << count << face.crntSamFileID
       << face.absThreshold[0] << face.minSeparation << face.peakType << face.cutEdgePos[0] << face.cutEdgeNeg[0]
       << face.rangeMax[0] << face.rangeMin[0] << face.colorSource;
    return 1;
  }
  int count = 0, current = 0;
  ar >> face.averageColors >> face.showIn3D >> face.peaksOnAllImages >> count >> current >> face.absThreshold[0] >>
      face.minSeparation >> face.peakType >> face.cutEdgePos[0] >> face.cutEdgeNeg[0] >> face.rangeMax[0] >>
      face.rangeMin[0] >> face.colorSource;
  // Slots below a larger count that the image block did not fill stay empty.
  if (count < 0 || count > kMaxImages) {
    AfxMessageBox("Source image file holds more images than a facade can take!");
    return 0;
  }
  face.totalSamFiles = count;
  face.crntSamFileID = current;
  return 1;
}

int CFaceVolumSourceImage09File::openFaceValumeSrcImg(const CString& path) {
  return sourceimageslots::readArchiveFile(path, [this](CArchive& ar) { return serializeSAMFace(ar); },
                                           "Open volumetric source image file error: the file is damaged or cut short!");
}

int CFaceVolumSourceImage09File::openFaceVolumeSrcImgStd() {
  CWaitCursor wait;
  CString path;
  return srcimgdlg::askOpenPath(kFilter, path) ? openFaceValumeSrcImg(path) : 0;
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
  CString path;
  return srcimgdlg::askSavePath(kFilter, faceName, ".vsi", false, path) ? saveFaceVolumeSrcImg(path) : 0;
}
