// The volume source image facade a trial holds: up to 99 owned images with a current one, and
// the check of its nested archive. The image archive's body and the manager dialogs are not
// built yet: opening and saving image files and opening the manager answer 0 or null without
// asking for a file.
#pragma once

#include "source/volume_source_image/SourceImageSlots.h"

class C3DSelectqv;
class CArchive;
class CDialog;
class CVolumSourcImagqv;
class CWnd;

extern template class CSourceImageSlots<CVolumSourcImagqv>;

class CFaceVolumSourceImage : public CSourceImageSlots<CVolumSourcImagqv> {};

class CFaceVolumSourceImage09File : public CFaceVolumSourceImage {
 public:
  static constexpr int kVersion = 20130328;

  // The facade archive (see serializeSourceFaceHead), written with version 20130328; a loaded
  // record is refused with "Unknown CTF SAM file!" after its tag.
  int serializeSAMFace(CArchive& ar);
  int openFaceVolumeSrcImgStd();
  int saveFaceVolumeSrcImgStd();
};

class CFaceVolumSourceImageqv : public CFaceVolumSourceImage09File {
 public:
  // Moves other's images into this facade (at most 99 in all); 0 when other is null.
  int addFaceVolumeSourceImageqv(CFaceVolumSourceImageqv* other) { return takeImagesOf(other); }
  CDialog* showSamManagerDlg(CWnd* viewer, C3DSelectqv* box, int (*updateViewers)(bool), int (*refresh3D)(int));
};
