// The operations of CMEGCellAsmWave2VirtSpctmqv, answered as the header says.
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGCellAsmWave2VirtSpctm.h"

int CMEGCellAsmWave2VirtSpctmqv::showDlgCmpVirtSnsSpctm(CArrayMEDataSetqv* list, C3DSelectqv* box,
                                                        CDialog* parentDialog) {
  return 0;
}
