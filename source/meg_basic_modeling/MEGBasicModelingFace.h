// The entry point of the magnetic modelling library: the facade shows the modelling window for a
// scan and installs itself into every scan it shows, so that the scan can reopen the window.
// The last facade constructed receives the scans' calls.
#pragma once

#include <cstdint>

class CArrayMEDataSetqv;
class CDlgMagneticModelingqv;
class CMEGVolumLocalqvTimeqv;

class CMEGBasicModelingFace {
 public:
  CMEGBasicModelingFace() = default;
  CMEGBasicModelingFace(const CMEGBasicModelingFace&) = default;
  CMEGBasicModelingFace& operator=(const CMEGBasicModelingFace&) = default;
  virtual ~CMEGBasicModelingFace() = default;

  CDlgMagneticModelingqv* modelingDlg = nullptr;  // owned by the facade that made it
  CMEGVolumLocalqvTimeqv* scan = nullptr;         // not owned
};

class CMEGBasicModelingFaceqv : public CMEGBasicModelingFace {
 public:
  using ShowCallback = int (*)(intptr_t, CMEGVolumLocalqvTimeqv*);

  CMEGBasicModelingFaceqv();
  // Copies the fields as they are: the copy shares the window (only the original deletes it).
  CMEGBasicModelingFaceqv(const CMEGBasicModelingFaceqv& other);
  CMEGBasicModelingFaceqv& operator=(const CMEGBasicModelingFaceqv& other);
  // Deletes the window it made; a facade that receives the scans' calls stops receiving them.
  ~CMEGBasicModelingFaceqv() override;

  // 1; nothing else.
  int setCbfMEGData(CArrayMEDataSetqv* list);
  // Builds the window on first use, installs the callback into the scan (when not null), gives
  // the window and its views the scan, shows and loads it. 1.
  int showDlgSrcModeling(CMEGVolumLocalqvTimeqv* scan);

  // The facade the scans' calls reach; null when none (or it has been destroyed).
  static CMEGBasicModelingFaceqv* current();

  ShowCallback cbfShowDlgSrcModeling;

 private:
  bool ownsDialog = true;
};

// What the scans call: showDlgSrcModeling(scan) of the current facade; 0 without one.
int showDlgSrcModelingHook(intptr_t unused, CMEGVolumLocalqvTimeqv* scan);
