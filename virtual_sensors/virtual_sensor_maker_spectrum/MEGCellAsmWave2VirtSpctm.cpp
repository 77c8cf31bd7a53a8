// The facade of the wave-to-virtual-spectrum maker: its dialog made on first use and bound to the
// dataset list's current dataset and trial.
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGCellAsmWave2VirtSpctm.h"

#include "analysis/data_process/MEGDataProcFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "ui/SettingsDialogParts.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgWave2VirtSpctm.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSnsPositions.h"

#include <new>

CMEGCellAsmWave2VirtSpctmqv::CMEGCellAsmWave2VirtSpctmqv() = default;

CMEGCellAsmWave2VirtSpctmqv::~CMEGCellAsmWave2VirtSpctmqv() {
  // The dialog stops and joins a job before the pipeline it runs on goes with the maker.
  delete dialog;
  dialog = nullptr;
}

int CMEGCellAsmWave2VirtSpctmqv::showDlgCmpVirtSnsSpctm(CArrayMEDataSetqv* list, C3DSelectqv* box,
                                                        CDialog* parentDialog) {
  if (!settingsparts::modelessDialog(dialog, nullptr, false)) return 0;
  CDlgWave2VirtSpctm& d = *dialog;
  // A running job keeps its data links and pipeline; the dialog only comes to the front.
  if (!d.isRunning()) {
    if (list) {
      dataSets = list;
      getMEGSpctmMagCxCSrcPrcsqv(1);
    }
    CMEGSpctmMagCxCSrcPrcsqv* pipeline = getMEGSpctmMagCxCSrcPrcsqv(0);
    if (pipeline) {
      if (!m_filterFace) m_filterFace.reset(new (std::nothrow) CMEGDataProcFaceqv);
      if (!pipeline->dataProcFace) pipeline->dataProcFace = m_filterFace.get();
    }
    vspositions::bindMaker(d, dataSets, box, parentDialog);
    d.pipeline = pipeline;
    d.facade = this;
  }
  return vspositions::showMakerDialog(d);
}
