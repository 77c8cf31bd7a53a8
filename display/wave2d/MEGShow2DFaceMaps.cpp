// The facade's topographic wave dialogs and the maker of their map control.
#include "display/wave2d/MEGShow2DFace.h"

#include "display/wave2d/DlgTopographicWave.h"

#include <atomic>

namespace wave2d {
namespace {
std::atomic<TopographicWaveMapMaker> g_maker{nullptr};
}  // namespace

TopographicWaveMapMaker setTopographicWaveMapMaker(TopographicWaveMapMaker maker) { return g_maker.exchange(maker); }

std::unique_ptr<CTopographicWaveMap> makeTopographicWaveMap() {
  const TopographicWaveMapMaker maker = g_maker.load();
  return maker ? maker() : nullptr;
}
}  // namespace wave2d

namespace {

// Made on first use with its own map control; null when no control can be made.
template <class Dialog>
Dialog* waveDialog(Dialog*& dialog) {
  if (!dialog) {
    std::unique_ptr<CTopographicWaveMap> map = wave2d::makeTopographicWaveMap();
    if (!map) return nullptr;
    dialog = new Dialog(std::move(map));
    dialog->Create(Dialog::IDD, nullptr);
  }
  return dialog;
}

// The show sequence: the channel type (0 MEG sensors, 1 EEG electrodes), wave mode on a white
// background, bound to the list, rebuilt, shown, and the dialog's boxes from the map.
int showWaves(CDlgTopographicWave* dialog, CArrayMEDataSetqv* list, int channelType) {
  if (!dialog) return 0;
  CTopographicWaveMap& map = dialog->map();
  map.waveMode() = 1;
  map.colourMode() = 0;
  map.channelType() = channelType;
  map.setDrawMEGData(list);
  map.releaseMemoryDC();
  map.rebuildMap();
  dialog->ShowWindow(SW_SHOW);
  dialog->readMapSettings();
  return 1;
}

int updateWaves(CDlgTopographicWave* dialog) {
  if (!dialog || !dialog->GetSafeHwnd() || !dialog->IsWindowVisible()) return 0;
  dialog->map().releaseMemoryDC();
  dialog->map().computeGridValues();
  if (dialog->map().window().GetSafeHwnd()) dialog->map().window().Invalidate(FALSE);
  return 1;
}

}  // namespace

CMEGShow2DFace06MegContourMap::~CMEGShow2DFace06MegContourMap() { delete topoWaveDlgMeg; }

int CMEGShow2DFace06MegContourMap::showTopographicWaveDlgMeg(CWnd*, CArrayMEDataSetqv* list) {
  return showWaves(waveDialog(topoWaveDlgMeg), list, 0);
}

int CMEGShow2DFace06MegContourMap::updateTopographicWaveDlgMeg() { return updateWaves(topoWaveDlgMeg); }

CMEGShow2DFace07EegContourMap::~CMEGShow2DFace07EegContourMap() { delete topoWaveDlgEeg; }

int CMEGShow2DFace07EegContourMap::showTopographicWaveDlgEeg(CWnd*, CArrayMEDataSetqv* list) {
  return showWaves(waveDialog(topoWaveDlgEeg), list, 1);
}

int CMEGShow2DFace07EegContourMap::updateTopographicWaveDlgEeg() { return updateWaves(topoWaveDlgEeg); }
