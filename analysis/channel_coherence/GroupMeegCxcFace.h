// The group cross-channel coherence facade a trial holds; it is not stored in trial files.
#pragma once

class CGroupMeegCxcFaceqv {
 public:
  CGroupMeegCxcFaceqv() = default;
  CGroupMeegCxcFaceqv(const CGroupMeegCxcFaceqv&) = delete;
  CGroupMeegCxcFaceqv& operator=(const CGroupMeegCxcFaceqv&) = delete;
  virtual ~CGroupMeegCxcFaceqv() = default;
};
