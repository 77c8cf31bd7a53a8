// CFaceIcaProcess to CFaceIcaProcessqv: the facade of the ICA Std processing: its settings dialog
// bound to the run controller, the components of a trial computed with a trained unmixing
// matrix, and the projection of the chosen component back to the sensors as a new dataset.
#pragma once

#include "afx/Types.h"

#include <functional>
#include <memory>
#include <vector>

class CArrayMEDataSetqv;
class CDlgIcaSettings;
class CDocument;
class CFaceIcaqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGFilterqv;
class CMeIcaqv;
class CPtrArray;
class CTrialIcaDataqv;

class CFaceIcaProcess {
 public:
  CFaceIcaProcess();
  CFaceIcaProcess(const CFaceIcaProcess&) = delete;
  CFaceIcaProcess& operator=(const CFaceIcaProcess&) = delete;
  virtual ~CFaceIcaProcess();

  // The ICA of the current trial over the selection with the trained parameters.
  int icaWithTrainedData(CArrayMEDataSetqv* list);
  // The trial's chosen entry's unmixing applied to first .. last of its channels, stored as a
  // new entry named after it with "Wunmix"; 1 when stored.
  static int computeIcaSrc4IcaParam_CurrentTrial(CMDTrialqv* trial, INT64 first, INT64 last);
  // A new dataset of the chosen component projected back to the sensors, handed to the document.
  int icaSrc2Sns(CArrayMEDataSetqv* list, CDocument* (*newDocument)(), int (*addDatasets)(CPtrArray*, CDocument*));
  // The chosen component of the source trial's chosen entry, times its mixing column, into the
  // new trial: the trial's length, the component's window at its place, every other sample and
  // channel zero.
  static int trialIcaSrcSns(CMDTrialqv* source, CMDTrialqv* made);
  // As trialIcaSrcSns with the sum over the entry's components not marked for removal (the
  // entry one of the source trial's).
  static int trialIcaKeptSns(CMDTrialqv* source, CMDTrialqv* made, CTrialIcaDataqv* entry);
  // A new "ICA Project" dataset of the entry's kept components projected back to the sensors,
  // made from the dataset's trial that holds the entry, handed to the document; the source is
  // never changed. 1 when the dataset was made.
  static int icaKept2Sns(CMEGDataqv* data, CMDTrialqv* trial, CTrialIcaDataqv* entry, CDocument* (*newDocument)(),
                         int (*addDatasets)(CPtrArray*, CDocument*));
  // Gives the manager window of face its busy test (any dataset of the list being processed)
  // and its projection, which works on the list's dataset whose current trial holds face. Both
  // do nothing once this facade (and with it the document of the list) is gone.
  void bindIcaManager(CFaceIcaqv* face, CArrayMEDataSetqv* list, CDocument* (*newDocument)(),
                             int (*addDatasets)(CPtrArray*, CDocument*));

  CMeIcaqv* getController() const { return controller.get(); }

 private:
  // The components' waves times their mixing columns, summed, at the entry's place in a trial
  // of the source trial's length; every other sample and channel zero.
  static int projectComponents(CMDTrialqv* source, CMDTrialqv* made, CTrialIcaDataqv* data,
                               const std::vector<int>& picked);
  // The new dataset from the trial, its first trial filled by fill; the source dataset marked
  // as being processed meanwhile.
  static int newProjectDataset(CMEGDataqv* data, CMDTrialqv* t, CDocument* (*newDocument)(),
                               int (*addDatasets)(CPtrArray*, CDocument*),
                               const std::function<int(CMDTrialqv* made)>& fill);

 public:
  CDlgIcaSettings* getDialog() const { return dialog.get(); }

 protected:
  std::unique_ptr<CMeIcaqv> controller;
  std::unique_ptr<CDlgIcaSettings> dialog;
  std::shared_ptr<int> alive = std::make_shared<int>(0);  // expires with the facade
};

class CFaceIcaProcess09File : public CFaceIcaProcess {
 public:
  CFaceIcaProcess09File() = default;
  ~CFaceIcaProcess09File() override = default;
};

class CFaceIcaProcessqv : public CFaceIcaProcess09File {
 public:
  CFaceIcaProcessqv() = default;
  ~CFaceIcaProcessqv() override = default;

  // Shows the ICA settings for the list, made on first use; 1.
  int computIca(CArrayMEDataSetqv* list, CMEGFilterqv* filter);
};
