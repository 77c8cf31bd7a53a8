// CMEGCellAsmWave2VirtSpctmqv: the program's way to the wave-to-virtual-spectrum maker. It is the
// complete maker, owns the maker's dialog (CDlgWave2VirtSpctm) and opens it on a dataset list.
#pragma once

#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGCellAsmWave2VirtSpctmMaker.h"

#include <memory>

class C3DSelectqv;
class CArrayMEDataSetqv;
class CDialog;
class CDlgWave2VirtSpctm;
class CMEGDataProcFaceqv;

class CMEGCellAsmWave2VirtSpctmqv : public CMEGCellAsmWave2VirtSpctm08Dataset {
 public:
  CMEGCellAsmWave2VirtSpctmqv();
  CMEGCellAsmWave2VirtSpctmqv(const CMEGCellAsmWave2VirtSpctmqv&) = delete;
  CMEGCellAsmWave2VirtSpctmqv& operator=(const CMEGCellAsmWave2VirtSpctmqv&) = delete;
  // The dialog first (it stops and joins a running job), then the maker with its pipeline.
  virtual ~CMEGCellAsmWave2VirtSpctmqv();

  // Makes the pipeline (virtual-sensor mode, real and imaginary parts) when a list is given and
  // there is none, the dialog on first use, binds them to the list's current dataset and trial
  // and shows the dialog. 1; 0 when the dialog cannot be made.
  int showDlgCmpVirtSnsSpctm(CArrayMEDataSetqv* list, C3DSelectqv* box, CDialog* parentDialog);

  CDlgWave2VirtSpctm* dialog = nullptr;  // owned
  CArrayMEDataSetqv* dataSets = nullptr;  // not owned

 private:
  // Holds the current filter of "Filter: Current" and its setup.
  std::unique_ptr<CMEGDataProcFaceqv> m_filterFace;
};
