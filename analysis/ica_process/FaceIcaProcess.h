// CFaceIcaProcess to CFaceIcaProcessqv: the facade of the ICA processing. The ICA engine,
// its run controller and settings dialog are not built yet: every operation answers 0 and
// makes nothing.
#pragma once

class CArrayMEDataSetqv;
class CDocument;
class CMEGFilterqv;
class CPtrArray;

class CFaceIcaProcess {
 public:
  CFaceIcaProcess() = default;
  CFaceIcaProcess(const CFaceIcaProcess&) = delete;
  CFaceIcaProcess& operator=(const CFaceIcaProcess&) = delete;
  virtual ~CFaceIcaProcess() = default;

  // The ICA of the current trial over the selection with the trained parameters.
  int icaWithTrainedData(CArrayMEDataSetqv* list);
  // A new dataset of the components projected back to the sensors, handed to a new document.
  int icaSrc2Sns(CArrayMEDataSetqv* list, CDocument* (*newDocument)(), int (*addDatasets)(CPtrArray*, CDocument*));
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

  // The ICA settings for the list.
  int computIca(CArrayMEDataSetqv* list, CMEGFilterqv* filter);
};
