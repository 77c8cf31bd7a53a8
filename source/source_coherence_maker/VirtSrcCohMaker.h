// CVirtWaveSrcCohMakerqv and CVirtSpctmCohMakerqv: the makers of source coherence from virtual
// waves and from virtual spectra. Their settings dialogs are not built yet: opening them
// answers 0.
#pragma once

class CArrayMEDataSetqv;

class CVirtWaveSrcCohMakerqv {
 public:
  CVirtWaveSrcCohMakerqv() = default;
  CVirtWaveSrcCohMakerqv(const CVirtWaveSrcCohMakerqv&) = delete;
  CVirtWaveSrcCohMakerqv& operator=(const CVirtWaveSrcCohMakerqv&) = delete;
  virtual ~CVirtWaveSrcCohMakerqv() = default;

  int showDlgVirtWaveCohSet(CArrayMEDataSetqv* list);
};

class CVirtSpctmCohMakerqv {
 public:
  CVirtSpctmCohMakerqv() = default;
  CVirtSpctmCohMakerqv(const CVirtSpctmCohMakerqv&) = delete;
  CVirtSpctmCohMakerqv& operator=(const CVirtSpctmCohMakerqv&) = delete;
  virtual ~CVirtSpctmCohMakerqv() = default;

  int showDlgVirtSpctmCohSet(CArrayMEDataSetqv* list);
};
