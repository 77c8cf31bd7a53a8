// The two virtual wave makers open their window on the current dataset of the list.
#include "outside/virtual_sensor_maker_wave/MEGCellAsmWave2VirtWave.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "outside/virtual_sensor_maker_wave/DlgWave2VirtWave.h"

namespace {

// Both makers come through here, each with its own window pointer, and differ only in `local`,
// which picks the template and is handed over when the window object is made.
int showMaker(std::unique_ptr<CDlgWave2VirtWave>& window, CArrayMEDataSetqv* list, bool local, CWnd* parent) {
  CMEGDataqv* data = list && list->getTotalDataset() > 0 ? list->getSessionData(-1) : nullptr;
  if (!data) return 0;
  // The object can outlive its window: once the window is destroyed the handle is null, and a new
  // object replaces the old one.
  if (!window || !window->GetSafeHwnd()) {
    window = std::make_unique<CDlgWave2VirtWave>(data, local, parent);
    if (!window->Create(local ? CDlgWave2VirtWave::IDD_LOCAL : CDlgWave2VirtWave::IDD, parent)) {
      // Drops the object whose window could not be created, so the next call starts afresh.
      window.reset();
      return 0;
    }
  } else {
    window->bind(data);
  }
  window->ShowWindow(SW_SHOW);
  return 1;
}

}  // namespace

// Defaulted here, not in the header, because unique_ptr needs the complete CDlgWave2VirtWave to
// delete it.
CMEGCellAsmWave2VirtWaveqv::CMEGCellAsmWave2VirtWaveqv() = default;
CMEGCellAsmWave2VirtWaveqv::~CMEGCellAsmWave2VirtWaveqv() = default;

int CMEGCellAsmWave2VirtWaveqv::showDlgWave2VirtWave(CArrayMEDataSetqv* list, C3DSelectqv* box, CDialog* parentDialog,
                                                     CWnd* parent) {
  (void)box;
  (void)parentDialog;
  return showMaker(window, list, false, parent);
}

CMEGCellAsmWaveCxc2VirtWaveqv::CMEGCellAsmWaveCxc2VirtWaveqv() = default;
CMEGCellAsmWaveCxc2VirtWaveqv::~CMEGCellAsmWaveCxc2VirtWaveqv() = default;

int CMEGCellAsmWaveCxc2VirtWaveqv::showDlgWaveCxc2VirtWave(CArrayMEDataSetqv* list, C3DSelectqv* box,
                                                           CDialog* parentDialog, CWnd* parent) {
  (void)box;
  (void)parentDialog;
  return showMaker(window, list, true, parent);
}
