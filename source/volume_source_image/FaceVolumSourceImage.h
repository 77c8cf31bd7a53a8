// The volume source image facade a trial holds: up to 99 owned images with a current one, and
// the check of its nested archive.
#pragma once

class CArchive;
class CVolumSourcImagqv;

class CFaceVolumSourceImage {
 public:
  static constexpr int kMaxImages = 99;

  CFaceVolumSourceImage() = default;
  CFaceVolumSourceImage(const CFaceVolumSourceImage&) = delete;
  CFaceVolumSourceImage& operator=(const CFaceVolumSourceImage&) = delete;
  // Deletes the image of every slot, also those above the count.
  virtual ~CFaceVolumSourceImage();

  // Adds image as the new current image and returns the new count. With copy set a deep copy is
  // stored and image stays with the caller; with copy clear the facade takes image itself.
  // 0 (with a message) when the facade is full or the copy cannot be made; the image then
  // stays with the caller in both modes. A null image, and with copy clear an image the facade
  // already holds below the count, is refused with 0.
  int addSam3Dqv(CVolumSourcImagqv* image, bool copy);

  int totalSamFiles = 0;   // number of images
  int crntSamFileID = -1;  // index of the current image
  CVolumSourcImagqv* samFiles[kMaxImages] = {};  // owned; slots at and above the count may still hold one
};

class CFaceVolumSourceImage09File : public CFaceVolumSourceImage {
 public:
  static constexpr int kVersion = 20130328;

  // Tag "MESRCDATAFACE" (also "CTFSAMDATA" on reading), written with version 20130328. The
  // facade's body is not built yet: storing writes nothing and returns 0 (the trial then writes
  // presence flag 0), and loading checks tag and version and returns 0.
  int serializeSAMFace(CArchive& ar);
};

class CFaceVolumSourceImageqv : public CFaceVolumSourceImage09File {};
