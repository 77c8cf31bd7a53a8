// The members of CSourceImageSlots, for the sources that instantiate it for their image class.
#pragma once

#include "source/volume_source_image/SourceImageSlots.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <memory>
#include <new>

namespace sourceimageslots {

// Moves owned image pointers in and out of a fixed slot array that is described by a count and a
// current index. Adding, appending and taking over write at the slot the count names, delete any
// leftover there and make the new image current. Most readers go through liveCount, so a count
// outside 0 .. kMaxImages cannot lead past the array. Loading has two halves: loadImageSlots fills
// slots without setting count or index, and takeLoadedImages moves slots between facades and sets
// both.
inline constexpr const char* kNoSpace =
    "This is no space for new Source Imaging Images, please delete one and try again!";

}  // namespace sourceimageslots

template <class Image>
CSourceImageSlots<Image>::~CSourceImageSlots() {
  for (Image*& image : samFiles) {
    delete image;
    image = nullptr;
  }
}

template <class Image>
int CSourceImageSlots<Image>::addSam3Dqv(Image* image, bool copy) {
  if (!image) return 0;
  if (totalSamFiles < 0) totalSamFiles = 0;
  if (totalSamFiles >= kMaxImages) {
    AfxMessageBox(sourceimageslots::kNoSpace);
    return 0;
  }
  Image* stored = image;
  if (!copy) {
    // Taking an image the facade already holds would delete it twice later.
    for (int i = 0; i < totalSamFiles; ++i) {
      if (samFiles[i] == image) return 0;
    }
  } else {
    stored = new (std::nothrow) Image;
    if (!stored) {
      AfxMessageBox("Preparing Source Imaging for copying error: is memory enough?");
      return 0;
    }
    *stored = *image;
  }
  // The count is the next free slot: with 2 images the new one goes to slot 2, the current index
  // becomes 2 and 3 is returned.
  Image*& slot = samFiles[totalSamFiles];
  if (slot != stored) delete slot;  // an image left above the count, unless it is the one taken
  slot = stored;
  crntSamFileID = totalSamFiles;
  return ++totalSamFiles;
}

template <class Image>
int CSourceImageSlots<Image>::takeImagesOf(CSourceImageSlots* other) {
  if (!other || other == this) return 0;
  if (totalSamFiles < 0) totalSamFiles = 0;
  const int count = sourceimageslots::liveCount(other->totalSamFiles, kMaxImages);
  // Visited from the last down; an image that does not fit is discarded, with the message.
  for (int i = count - 1; i >= 0; --i) {
    Image* image = other->samFiles[i];
    if (!image) continue;
    // Cleared before the image is stored or deleted, so that other's destructor cannot delete it
    // again.
    other->samFiles[i] = nullptr;
    if (totalSamFiles < kMaxImages) {
      delete samFiles[totalSamFiles];  // an image left above the count
      samFiles[totalSamFiles] = image;
      // With one image here and A, B in other, B goes to slot 1 and A to slot 2, which ends as the
      // current index.
      crntSamFileID = totalSamFiles++;
    } else {
      AfxMessageBox(sourceimageslots::kNoSpace);
      delete image;
    }
  }
  other->totalSamFiles = 0;
  other->crntSamFileID = -1;
  return 1;
}

template <class Image>
int CSourceImageSlots<Image>::clampCurrentSamFileID() {
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  // An empty facade answers -1 but leaves the stored index as it was.
  if (count <= 0) return -1;
  if (crntSamFileID < 0) crntSamFileID = 0;
  if (crntSamFileID >= count) crntSamFileID = count - 1;
  return crntSamFileID;
}

template <class Image>
int CSourceImageSlots<Image>::setCurrentSamFile(int i) {
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  if (i < 0) i = 0;
  // The lower bound is applied first, so an empty facade ends at -1 for any i: 0 < 0 fails and
  // count - 1 is stored.
  crntSamFileID = i < count ? i : count - 1;
  return 1;
}

template <class Image>
Image* CSourceImageSlots<Image>::getCurrentSam3Dqv() {
  const int i = clampCurrentSamFileID();
  return i < 0 ? nullptr : samFiles[i];
}

template <class Image>
Image* CSourceImageSlots<Image>::getCurrentSam3Dqv() const {
  return getSam3Dqv(-1);
}

template <class Image>
Image* CSourceImageSlots<Image>::getSam3Dqv(int i) const {
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  if (count < 1) return nullptr;
  // Resolved before the bounds are applied, so a stale current index is brought in too. Other
  // negative values simply give slot 0.
  if (i == -1) i = crntSamFileID;
  if (i >= count) i = count - 1;
  if (i < 0) i = 0;
  return samFiles[i];
}

template <class Image>
Image* CSourceImageSlots<Image>::getNextSam3Dqv() {
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  if (count <= 0) return nullptr;
  // Advancing before the range check lets an index of -1 start at image 0.
  ++crntSamFileID;
  if (crntSamFileID < 0 || crntSamFileID >= count) crntSamFileID = 0;
  return samFiles[crntSamFileID];
}

template <class Image>
int CSourceImageSlots<Image>::deleteImageAt(int i) {
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  if (count <= 0) return 0;
  if (i < 0 || i >= count || !samFiles[i]) return totalSamFiles;
  delete samFiles[i];
  // Only pointers move down; the last slot then repeats its neighbour and must be cleared, or that
  // image would be deleted twice.
  for (int k = i; k + 1 < count; ++k) samFiles[k] = samFiles[k + 1];
  samFiles[count - 1] = nullptr;
  totalSamFiles = count - 1;
  // With 3 images and current index 2, deleting image 0 leaves count 2 and index 1, still the same
  // image. Deleting the only image gives -1.
  if (crntSamFileID >= totalSamFiles) crntSamFileID = totalSamFiles - 1;
  return totalSamFiles;
}

// Owns image from the call on, even when it fails, so the caller must not use or delete it after a
// 0. Unlike addSam3Dqv it does not look for the pointer among the held images; pass only a newly
// built one.
template <class Image>
int CSourceImageSlots<Image>::appendBuiltImage(Image* image) {
  if (!image) return 0;
  if (totalSamFiles < 0) totalSamFiles = 0;
  if (totalSamFiles >= kMaxImages) {
    AfxMessageBox(sourceimageslots::kNoSpace);
    delete image;
    return 0;
  }
  delete samFiles[totalSamFiles];  // an image left above the count
  samFiles[totalSamFiles] = image;
  crntSamFileID = totalSamFiles;
  return ++totalSamFiles;
}

template <class Image>
int CSourceImageSlots<Image>::deleteCtfSamFile(int i) {
  if (totalSamFiles <= 0) return 0;
  // The index is not brought into range as getSam3Dqv does: deleteImageAt refuses a stale one, so
  // no neighbouring image is deleted by mistake.
  if (i == -1) i = crntSamFileID;
  return deleteImageAt(i);
}

template <class Image>
int CSourceImageSlots<Image>::deleteCurrentCtfSamFile() {
  if (crntSamFileID >= 0 && crntSamFileID < totalSamFiles) deleteImageAt(crntSamFileID);
  return 0;
}

template <class Image>
int CSourceImageSlots<Image>::storeImageSlots(CArchive& ar) const {
  const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
  ar << count << crntSamFileID;
  for (int i = 0; i < count; ++i) {
    Image* image = samFiles[i];
    // An empty slot still writes its 0, which keeps later images at their slot numbers on loading.
    ar << (image ? 1 : 0);
    if (image && !image->serializeSam3D(ar)) return 0;
  }
  return 1;
}

template <class Image>
int CSourceImageSlots<Image>::loadImageSlots(CArchive& ar, int count, const char* memoryMessage) {
  for (int i = 0; i < count; ++i) {
    delete samFiles[i];
    samFiles[i] = nullptr;
    int flag = 0;
    ar >> flag;
    if (flag == 0) continue;
    // The unique_ptr frees a partly read image when its record is refused or the archive throws;
    // the slot is already null by then.
    std::unique_ptr<Image> image(new (std::nothrow) Image);
    if (!image) {
      AfxMessageBox(memoryMessage);
      return 0;
    }
    if (!image->serializeSam3D(ar)) return 0;
    samFiles[i] = image.release();
  }
  return 1;
}

template <class Image>
void CSourceImageSlots<Image>::takeLoadedImages(CSourceImageSlots& read, int count, C3DSelectqv* box) {
  for (int i = 0; i < count; ++i) {
    delete samFiles[i];
    samFiles[i] = read.samFiles[i];
    // Ownership has moved here; without this, read's destructor would delete the image as well.
    read.samFiles[i] = nullptr;
    if (samFiles[i] && box) samFiles[i]->select3D = box;
  }
  totalSamFiles = count;
  crntSamFileID = read.crntSamFileID;
}
