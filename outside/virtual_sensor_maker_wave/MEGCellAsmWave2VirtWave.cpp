// The two virtual wave makers open their window on the current dataset of the list.
#include "outside/virtual_sensor_maker_wave/MEGCellAsmWave2VirtWave.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "outside/virtual_sensor_maker_wave/DlgWave2VirtWave.h"

namespace {

int showMaker(CArrayMEDataSetqv* list, bool local, CWnd* parent) {
  CMEGDataqv* data = list && list->getTotalDataset() > 0 ? list->getSessionData(-1) : nullptr;
  if (!data) return 0;
  CDlgWave2VirtWave dialog(data, local, parent);
  dialog.DoModal();
  return dialog.madeWaves() ? 1 : 0;
}

}  // namespace

int CMEGCellAsmWave2VirtWaveqv::showDlgWave2VirtWave(CArrayMEDataSetqv* list, C3DSelectqv* box, CDialog* parentDialog,
                                                     CWnd* parent) {
  (void)box;
  (void)parentDialog;
  return showMaker(list, false, parent);
}

int CMEGCellAsmWaveCxc2VirtWaveqv::showDlgWaveCxc2VirtWave(CArrayMEDataSetqv* list, C3DSelectqv* box,
                                                           CDialog* parentDialog, CWnd* parent) {
  (void)box;
  (void)parentDialog;
  return showMaker(list, true, parent);
}
