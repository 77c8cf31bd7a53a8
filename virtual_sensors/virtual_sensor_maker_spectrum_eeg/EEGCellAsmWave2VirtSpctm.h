// CEEGCellAsmWave2VirtSpctm ... CEEGCellAsmWave2VirtSpctmqv: the EEG maker of virtual sensor
// spectra from waveforms, as layers without operations yet, and its facade, which opens the
// maker's dialog.
#pragma once

class C3DSelectqv;
class CArrayMEDataSetqv;
class CDialog;
class CDlgEegWave2VirtSpctm;

class CEEGCellAsmWave2VirtSpctm {};
class CEEGCellAsmWave2VirtSpctm00FwdInv : public CEEGCellAsmWave2VirtSpctm {};
class CEEGCellAsmWave2VirtSpctm01Store : public CEEGCellAsmWave2VirtSpctm00FwdInv {};
class CEEGCellAsmWave2VirtSpctm02aRealTime : public CEEGCellAsmWave2VirtSpctm01Store {};
class CEEGCellAsmWave2VirtSpctm03bAcumulat : public CEEGCellAsmWave2VirtSpctm02aRealTime {};
class CEEGCellAsmWave2VirtSpctm04SetScanStore : public CEEGCellAsmWave2VirtSpctm03bAcumulat {};
class CEEGCellAsmWave2VirtSpctm06Filter : public CEEGCellAsmWave2VirtSpctm04SetScanStore {};
class CEEGCellAsmWave2VirtSpctm07Trl : public CEEGCellAsmWave2VirtSpctm06Filter {};
class CEEGCellAsmWave2VirtSpctm08Dataset : public CEEGCellAsmWave2VirtSpctm07Trl {};

class CEEGCellAsmWave2VirtSpctmqv : public CEEGCellAsmWave2VirtSpctm08Dataset {
 public:
  CEEGCellAsmWave2VirtSpctmqv() = default;
  CEEGCellAsmWave2VirtSpctmqv(const CEEGCellAsmWave2VirtSpctmqv&) = delete;
  CEEGCellAsmWave2VirtSpctmqv& operator=(const CEEGCellAsmWave2VirtSpctmqv&) = delete;
  ~CEEGCellAsmWave2VirtSpctmqv();

  // Makes the dialog and its window on the first call and shows it; 1, or 0 when the window
  // cannot be made. The arguments are not used yet.
  int showDlgCmpVirtSnsSpctm(CArrayMEDataSetqv* list, C3DSelectqv* selection, CDialog* selectionWindow);

  CDlgEegWave2VirtSpctm* dialog = nullptr;  // owned
};
