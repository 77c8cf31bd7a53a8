// CMEGCellAsmWave2VirtWaveqv and CMEGCellAsmWaveCxc2VirtWaveqv: the makers of virtual sensor waves
// for the current dataset: each opens its window (DlgWave2VirtWave.h) modally and answers 1 when a
// run made waves, 0 otherwise or without a dataset.
#pragma once

class C3DSelectqv;
class CArrayMEDataSetqv;
class CDialog;
class CWnd;

class CMEGCellAsmWave2VirtWaveqv {
 public:
  CMEGCellAsmWave2VirtWaveqv() = default;
  CMEGCellAsmWave2VirtWaveqv(const CMEGCellAsmWave2VirtWaveqv&) = delete;
  CMEGCellAsmWave2VirtWaveqv& operator=(const CMEGCellAsmWave2VirtWaveqv&) = delete;
  virtual ~CMEGCellAsmWave2VirtWaveqv() = default;

  int showDlgWave2VirtWave(CArrayMEDataSetqv* list, C3DSelectqv* box, CDialog* parentDialog, CWnd* parent);
};

class CMEGCellAsmWaveCxc2VirtWaveqv {
 public:
  CMEGCellAsmWaveCxc2VirtWaveqv() = default;
  CMEGCellAsmWaveCxc2VirtWaveqv(const CMEGCellAsmWaveCxc2VirtWaveqv&) = delete;
  CMEGCellAsmWaveCxc2VirtWaveqv& operator=(const CMEGCellAsmWaveCxc2VirtWaveqv&) = delete;
  virtual ~CMEGCellAsmWaveCxc2VirtWaveqv() = default;

  int showDlgWaveCxc2VirtWave(CArrayMEDataSetqv* list, C3DSelectqv* box, CDialog* parentDialog, CWnd* parent);
};
