// The members of CSourceImageSlots, for the sources that instantiate it for their image class.
#pragma once

#include "source/volume_source_image/SourceImageSlots.h"

#include "afx/MessageBox.h"

#include <new>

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
    AfxMessageBox("This is no space for new Source Imaging Images, please delete one and try again!");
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
  const int count = other->totalSamFiles < kMaxImages ? other->totalSamFiles : kMaxImages;
  for (int i = count - 1; i >= 0; --i) {
    Image* image = other->samFiles[i];
    other->samFiles[i] = nullptr;
    if (!image) continue;
    if (totalSamFiles < kMaxImages) {
      delete samFiles[totalSamFiles];  // an image left above the count
      samFiles[totalSamFiles] = image;
      crntSamFileID = totalSamFiles++;
    } else {
      AfxMessageBox("This is no space for new Source Imaging Images, please delete one and try again!");
      delete image;
    }
  }
  other->totalSamFiles = 0;
  other->crntSamFileID = -1;
  return 1;
}
