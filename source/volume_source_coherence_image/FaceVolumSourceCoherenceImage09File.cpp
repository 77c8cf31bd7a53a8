// The network image set file (.vsnt): the set record "MESRCDATAFACE" with its images, read into a
// separate set and taken over whole, written through a temporary file; and deleting images.
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"

#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/SourceImageSlotsImpl.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"


namespace {

constexpr const char* kFilter = "Volumetric Source networks(*.vsnt)|*.vsnt|All Files(*.*)|*.*||";
constexpr const char* kTag = "MESRCDATAFACE";
constexpr const char* kUnknown = "Unknown MEG/EEG sourc network imaging file!";

// Every setting of the set record from one set to another (the images stay).
void copySettings(CFaceVolumSourceCoherenceImage& to, const CFaceVolumSourceCoherenceImage& from) {
  to.samColorOutputAvrg = from.samColorOutputAvrg;
  to.showSamFace3D = from.showSamFace3D;
  to.samPeaksAll = from.samPeaksAll;
  to.minSeparatT = from.minSeparatT;
  to.displayOption = from.displayOption;
  to.showSamMode = from.showSamMode;
  to.normalizeSam = from.normalizeSam;
  for (int c = 0; c < 3; ++c) {
    to.allCutActive[c] = from.allCutActive[c];
    to.allCutSuppress[c] = from.allCutSuppress[c];
    to.allSamMax[c] = from.allSamMax[c];
    to.allSamMin[c] = from.allSamMin[c];
    to.absolutThreshodT[c] = from.absolutThreshodT[c];
  }
  to.faceSelect3D = from.faceSelect3D;
}

}  // namespace

int CFaceVolumSourceCoherenceImage09File::serializeFaceVlmSrcNtwk(CArchive& ar) {
  return ar.IsStoring() ? storeFace(ar) : loadFace(ar);
}

int CFaceVolumSourceCoherenceImage09File::storeFace(CArchive& ar) {
  ar << CString(kTag) << kVersion;
  if (!serialize20100928(ar, *this)) return 0;
  ar.Flush();
  return 1;
}

int CFaceVolumSourceCoherenceImage09File::loadFace(CArchive& ar) {
  CString tag;
  ar >> tag;
  if (tag.CompareNoCase(CString(kTag)) != 0 && tag != "CTFSAMDATA") {
    AfxMessageBox(kUnknown);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != 20070213 && version != 20100926 && version != kVersion) return 0;
  // Into a set of its own first, so that a record refused or cut short half-way leaves this one
  // whole. Fields the version does not hold keep this set's values.
  CFaceVolumSourceCoherenceImage read;
  copySettings(read, *this);
  if (!serializeVersion(ar, read, version)) return 0;

  copySettings(*this, read);
  const int count = read.totalSamFiles;
  // Slots at and above the new count keep what they hold; later additions reuse them. Only the
  // current version's images take the set's selection box.
  takeLoadedImages(read, count, version == kVersion ? &faceSelect3D : nullptr);
  return 1;
}

int CFaceVolumSourceCoherenceImage09File::serialize20070213(CArchive& ar, CFaceVolumSourceCoherenceImage& face) {
  return serializeVersion(ar, face, 20070213);
}

int CFaceVolumSourceCoherenceImage09File::serialize20100926(CArchive& ar, CFaceVolumSourceCoherenceImage& face) {
  return serializeVersion(ar, face, 20100926);
}

int CFaceVolumSourceCoherenceImage09File::serialize20100928(CArchive& ar, CFaceVolumSourceCoherenceImage& face) {
  return serializeVersion(ar, face, 20100928);
}

// The versions differ by what follows the normalised flag: 20100926 adds the block of the three
// components, 20100928 the selection box after it.
int CFaceVolumSourceCoherenceImage09File::serializeVersion(CArchive& ar, CFaceVolumSourceCoherenceImage& face,
                                                          int version) {
  if (!_00serializeSAM3Dqv(ar, face)) return 0;
  if (!_01serializeCtfSamFace(ar, face)) return 0;
  if (ar.IsStoring()) {
    ar << face.normalizeSam;
    if (version >= 20100926)
      for (int c = 0; c < 3; ++c)
        ar << face.allCutActive[c] << face.allCutSuppress[c] << face.allSamMax[c] << face.allSamMin[c]
           << face.absolutThreshodT[c];
  } else {
    ar >> face.normalizeSam;
    if (version >= 20100926)
      for (int c = 0; c < 3; ++c)
        ar >> face.allCutActive[c] >> face.allCutSuppress[c] >> face.allSamMax[c] >> face.allSamMin[c] >>
            face.absolutThreshodT[c];
  }
  if (version >= 20100928 && !face.faceSelect3D.serialize(ar)) {
    if (ar.IsStoring()) AfxMessageBox(kUnknown);
    return 0;
  }
  return 1;
}

// Count, current index, then for each slot below the count a presence flag followed by the
// image's record when it is 1.
int CFaceVolumSourceCoherenceImage09File::_00serializeSAM3Dqv(CArchive& ar, CFaceVolumSourceCoherenceImage& face) {
  if (ar.IsStoring()) return face.storeImageSlots(ar);
  int count = 0, current = 0;
  ar >> count >> current;
  // Each slot takes at least its presence flag.
  if (count < 0 || count > kMaxImages || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(int))) {
    AfxMessageBox("The source network imaging file holds more networks than a set can take!");
    return 0;
  }
  face.totalSamFiles = count;
  face.crntSamFileID = current;
  return face.loadImageSlots(ar, count, "Read source network image error");
}

// The shared settings, with count and current index once more; on reading both are taken again.
int CFaceVolumSourceCoherenceImage09File::_01serializeCtfSamFace(CArchive& ar, CFaceVolumSourceCoherenceImage& face) {
  if (ar.IsStoring()) {
    const int count = sourceimageslots::liveCount(face.totalSamFiles, kMaxImages);
    ar << face.samColorOutputAvrg << face.showSamFace3D << face.samPeaksAll << count << face.crntSamFileID
       << face.absolutThreshodT[0] << face.minSeparatT << face.displayOption << face.allCutActive[0]
       << face.allCutSuppress[0] << face.allSamMax[0] << face.allSamMin[0] << face.showSamMode;
    return 1;
  }
  int count = 0, current = 0;
  ar >> face.samColorOutputAvrg >> face.showSamFace3D >> face.samPeaksAll >> count >> current >>
      face.absolutThreshodT[0] >> face.minSeparatT >> face.displayOption >> face.allCutActive[0] >>
      face.allCutSuppress[0] >> face.allSamMax[0] >> face.allSamMin[0] >> face.showSamMode;
  // Slots below a larger count that the image block did not fill stay empty.
  if (count < 0 || count > kMaxImages) {
    AfxMessageBox("The source network imaging file holds more networks than a set can take!");
    return 0;
  }
  face.totalSamFiles = count;
  face.crntSamFileID = current;
  return 1;
}

int CFaceVolumSourceCoherenceImage09File::openFaceVlmSrcNetwk(const CString& path) {
  return sourceimageslots::readArchiveFile(path, [this](CArchive& ar) { return serializeFaceVlmSrcNtwk(ar); },
                                           "Open volumetric source network file error: the file is damaged or cut short!");
}

int CFaceVolumSourceCoherenceImage09File::openFaceVlmSrcNetwkStd() {
  CString path;
  return srcimgdlg::askOpenPath(kFilter, path) ? openFaceVlmSrcNetwk(path) : 0;
}

int CFaceVolumSourceCoherenceImage09File::saveFaceVlmSrcNetwk(const CString& path) {
  if (!afx::saveArchive(path, [this](CArchive& ar) { return storeFace(ar) == 1; }, 4096)) {
    AfxMessageBox(CString("Save volumetric source network file error: ") + path);
    return 0;
  }
  return 1;
}

int CFaceVolumSourceCoherenceImage09File::saveFaceVlmSrcNetwkStd() {
  if (faceName.IsEmpty()) faceName = "Volumetric Source Network.vsnt";
  CString path;
  return srcimgdlg::askSavePath(kFilter, faceName, ".vsnt", true, path) ? saveFaceVlmSrcNetwk(path) : 0;
}
