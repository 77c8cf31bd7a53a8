// One volume source-coherence (network) image; the network image facade keeps these and copies them.
#pragma once

class CVolumSourcCoherencImagqv {
 public:
  CVolumSourcCoherencImagqv() = default;
  // A copy is a separate image: nothing is shared with the original.
  CVolumSourcCoherencImagqv(const CVolumSourcCoherencImagqv&) = default;
  CVolumSourcCoherencImagqv& operator=(const CVolumSourcCoherencImagqv&) = default;
  virtual ~CVolumSourcCoherencImagqv() = default;
};
