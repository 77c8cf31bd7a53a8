// One volume source image; the image facade keeps these and copies them.
#pragma once

class CVolumSourcImagqv {
 public:
  CVolumSourcImagqv() = default;
  // A copy is a separate image: nothing is shared with the original.
  CVolumSourcImagqv(const CVolumSourcImagqv&) = default;
  CVolumSourcImagqv& operator=(const CVolumSourcImagqv&) = default;
  virtual ~CVolumSourcImagqv() = default;
};
