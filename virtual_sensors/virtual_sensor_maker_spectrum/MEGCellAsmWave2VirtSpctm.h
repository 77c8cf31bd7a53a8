// CMEGCellAsmWave2VirtSpctmqv: the maker of virtual sensor spectra. Its spectral settings and
// dialog are not built yet: opening the dialog answers 0.
#pragma once

class C3DSelectqv;
class CArrayMEDataSetqv;
class CDialog;

class CMEGCellAsmWave2VirtSpctmqv {
 public:
  CMEGCellAsmWave2VirtSpctmqv() = default;
  CMEGCellAsmWave2VirtSpctmqv(const CMEGCellAsmWave2VirtSpctmqv&) = delete;
  CMEGCellAsmWave2VirtSpctmqv& operator=(const CMEGCellAsmWave2VirtSpctmqv&) = delete;
  virtual ~CMEGCellAsmWave2VirtSpctmqv() = default;

  int showDlgCmpVirtSnsSpctm(CArrayMEDataSetqv* list, C3DSelectqv* box, CDialog* parentDialog);
};
