// The electrode, SEEG and dialog file layer of the dataset chain.
#pragma once

#include "dataset/megdata/MEGData9FileB.h"

#include <functional>

class CArchive;

// Electrode files (".epos", "ELECTRODINFOFILE"), SEEG files (".seeg", "SEEGINFO") and plain
// open and save dialogs for a whole dataset archive (".meds").
//
// Files are written beside their target and moved over it only when complete. A file that is
// damaged or cut off is refused with a message and changes no trial.
class CMEGData9FileC : public CMEGData9FileB {
 public:
  static constexpr int kElectrodeVersion = 20170726;
  static constexpr int kSeegVersion = 20171006;

  CMEGData9FileC() = default;
  ~CMEGData9FileC() override;

  // Asks for an electrode file and loads it into the current trial or every trial; true once
  // the file was opened (the loader has reported its own failures).
  bool openElectrodeInfo(bool allTrials);
  // Asks for a file and writes the current trial's electrodes; true once the file was written.
  bool saveElectrodesInfo();
  // Asks for a SEEG file and loads its probes into the current trial or, with allTrials, into
  // every trial; true once the file was opened.
  bool openSeegInfo(int allTrials);
  // Asks for a file and writes the current trial's probes; true once the file was written.
  bool saveSeegInfo();
  // Asks for a dataset archive and reads it into this dataset; true when it was read.
  bool openMeDatasetStd();
  // Asks for a file and writes this dataset's archive; true when it was written.
  bool saveMeDatasetStd();

 private:
  // The open dialog with the filter, then `load` on a loading archive over the chosen file;
  // false when cancelled or when the file cannot be opened. result: what load returned, or -1
  // when the file ended early or could not be read.
  static bool loadFromChosenFile(const char* filter, const std::function<int(CArchive&)>& load, int& result);
  // The save dialog (adding `extension` when the path lacks it), then `write` on a storing
  // archive; the file replaces the target only when write returned non-zero and everything was
  // written. False when cancelled or when the file was not written.
  static bool storeToChosenFile(const char* filter, const char* extension,
                                const std::function<int(CArchive&)>& write);

  int serializeElectrodeInfo(CArchive& ar, bool allTrials);
  int serializeElectrodeInfo20170726(CArchive& ar, bool allTrials);
  int serializeSeegInfo(CArchive& ar, int allTrials);
  int serializeSeegInfo20171006(CArchive& ar, int allTrials);
};
