// CMEGCellAsmWave2VirtWaveqv and CMEGCellAsmWaveCxc2VirtWaveqv: the makers of virtual sensor waves
// for the current dataset: each shows its modeless window (DlgWave2VirtWave.h), made on first
// use and bound to the current dataset again on later calls, and answers 1 once it is shown, 0
// without a dataset. The window redraws the dataset's views after a run that made waves.
#pragma once

#include <memory>

class C3DSelectqv;
class CDlgWave2VirtWave;
class CArrayMEDataSetqv;
class CDialog;
class CWnd;

class CMEGCellAsmWave2VirtWaveqv {
 public:
  CMEGCellAsmWave2VirtWaveqv();
  CMEGCellAsmWave2VirtWaveqv(const CMEGCellAsmWave2VirtWaveqv&) = delete;
  CMEGCellAsmWave2VirtWaveqv& operator=(const CMEGCellAsmWave2VirtWaveqv&) = delete;
  virtual ~CMEGCellAsmWave2VirtWaveqv();

  int showDlgWave2VirtWave(CArrayMEDataSetqv* list, C3DSelectqv* box, CDialog* parentDialog, CWnd* parent);

  std::unique_ptr<CDlgWave2VirtWave> window;
};

class CMEGCellAsmWaveCxc2VirtWaveqv {
 public:
  CMEGCellAsmWaveCxc2VirtWaveqv();
  CMEGCellAsmWaveCxc2VirtWaveqv(const CMEGCellAsmWaveCxc2VirtWaveqv&) = delete;
  CMEGCellAsmWaveCxc2VirtWaveqv& operator=(const CMEGCellAsmWaveCxc2VirtWaveqv&) = delete;
  virtual ~CMEGCellAsmWaveCxc2VirtWaveqv();

  int showDlgWaveCxc2VirtWave(CArrayMEDataSetqv* list, C3DSelectqv* box, CDialog* parentDialog, CWnd* parent);

  std::unique_ptr<CDlgWave2VirtWave> window;
};
