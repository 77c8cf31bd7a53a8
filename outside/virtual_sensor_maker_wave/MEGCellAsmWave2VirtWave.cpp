// The operations of CMEGCellAsmWave2VirtWaveqv, CMEGCellAsmWaveCxc2VirtWaveqv, answered as the header says.
#include "outside/virtual_sensor_maker_wave/MEGCellAsmWave2VirtWave.h"

int CMEGCellAsmWave2VirtWaveqv::showDlgWave2VirtWave(CArrayMEDataSetqv* list, C3DSelectqv* box, CDialog* parentDialog,
                                                     CWnd* parent) {
  return 0;
}
int CMEGCellAsmWaveCxc2VirtWaveqv::showDlgWaveCxc2VirtWave(CArrayMEDataSetqv* list, C3DSelectqv* box,
                                                           CDialog* parentDialog, CWnd* parent) {
  return 0;
}
