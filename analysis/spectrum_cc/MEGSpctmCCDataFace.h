// The cross-channel spectral data facade a trial holds, with the check of its nested archive.
#pragma once

class CArchive;

class CMEGSpctmCCDataFace09File {
 public:
  static constexpr int kVersion = 20110729;

  CMEGSpctmCCDataFace09File() = default;
  CMEGSpctmCCDataFace09File(const CMEGSpctmCCDataFace09File&) = delete;
  CMEGSpctmCCDataFace09File& operator=(const CMEGSpctmCCDataFace09File&) = delete;
  virtual ~CMEGSpctmCCDataFace09File() = default;

  // Tag "SPCTM_CXC_FACEQV" (also "SPCTMFACEQV" on reading), version 20110729. The facade's
  // body is not built yet: storing writes nothing and returns 0 (the trial then writes presence
  // flag 0), and loading checks tag and version and returns 0.
  int serializeSpctmFace(CArchive& ar);
};

class CMEGSpctmCCDataFaceqv : public CMEGSpctmCCDataFace09File {};
