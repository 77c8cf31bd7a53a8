// CVirtSpctmCohMakerqv and CVirtWaveSrcCohMakerqv: the complete coherence makers the program
// holds, each with its modeless settings dialog and entry point.
#pragma once

#include "source/source_coherence_maker/VirtSpctmCohMaker.h"
#include "source/source_coherence_maker/VirtWaveSrcCohMaker.h"

class CArrayMEDataSetqv;
class CDlgVirtSpctmCohMakerSettings;
class CDlgVirtWaveCohMakerSettings;

class CVirtWaveSrcCohMakerqv : public CVirtWaveSrcCohMaker04Dataset {
 public:
  CVirtWaveSrcCohMakerqv() = default;
  CVirtWaveSrcCohMakerqv(const CVirtWaveSrcCohMakerqv&) = delete;
  CVirtWaveSrcCohMakerqv& operator=(const CVirtWaveSrcCohMakerqv&) = delete;
  // Deletes the dialog (which waits for a running computation), then the maker.
  virtual ~CVirtWaveSrcCohMakerqv();

  // Shows the settings dialog on the list's current dataset (made on the first call, refreshed
  // on every call); 1, or 0 when the dialog cannot be made.
  int showDlgVirtWaveCohSet(CArrayMEDataSetqv* list);

  CDlgVirtWaveCohMakerSettings* dlgSettings = nullptr;  // owned
};

class CVirtSpctmCohMakerqv : public CVirtSpctmCohMaker04Dataset {
 public:
  CVirtSpctmCohMakerqv() = default;
  CVirtSpctmCohMakerqv(const CVirtSpctmCohMakerqv&) = delete;
  CVirtSpctmCohMakerqv& operator=(const CVirtSpctmCohMakerqv&) = delete;
  virtual ~CVirtSpctmCohMakerqv();

  int showDlgVirtSpctmCohSet(CArrayMEDataSetqv* list);

  CDlgVirtSpctmCohMakerSettings* dlgSettings = nullptr;  // owned
};
