// CFaceIcaProcess to CFaceIcaProcessqv: the facade of the ICA Std processing: its settings dialog
// bound to the run controller, the components of a trial computed with a trained unmixing
// matrix, and the projection of the chosen component back to the sensors as a new dataset.
#pragma once

#include "afx/Types.h"

#include <memory>

class CArrayMEDataSetqv;
class CDlgIcaSettings;
class CDocument;
class CMDTrialqv;
class CMEGFilterqv;
class CMeIcaqv;
class CPtrArray;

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

  CMeIcaqv* getController() const { return controller.get(); }
  CDlgIcaSettings* getDialog() const { return dialog.get(); }

 protected:
  std::unique_ptr<CMeIcaqv> controller;
  std::unique_ptr<CDlgIcaSettings> dialog;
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
