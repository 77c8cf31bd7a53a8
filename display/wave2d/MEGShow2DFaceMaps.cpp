// The facade's contour map and topographic wave dialogs, the map frame settings, and the maker
// of the topographic waves' map control.
#include "display/wave2d/MEGShow2DFace.h"

#include "display/contourmap/DlgContourMap.h"
#include "display/contourmap/DlgMapFrameSettings.h"
#include "display/contourmap/StaticContourMapqv.h"
#include "display/wave2d/DlgTopographicWave.h"

#include <atomic>

namespace wave2d {
namespace {
std::atomic<TopographicWaveMapMaker> g_maker{nullptr};
}  // namespace

TopographicWaveMapMaker setTopographicWaveMapMaker(TopographicWaveMapMaker maker) { return g_maker.exchange(maker); }

std::unique_ptr<CTopographicWaveMap> makeTopographicWaveMap() {
  if (const TopographicWaveMapMaker maker = g_maker.load()) return maker();
  return std::make_unique<CTopographicWaveMapOf<CStaticContourMapqv>>();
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

template <class Dialog>
Dialog* mapDialog(Dialog*& dialog) {
  if (!dialog) {
    dialog = new Dialog();
    dialog->Create(Dialog::IDD, nullptr);
  }
  return dialog;
}

// The show sequence of a contour map: the channel type in map mode, bound to the list, the
// drawer given, rebuilt from the dataset, shown, and the window's fields from the map.
template <class Dialog>
int showMap(Dialog* dialog, CArrayMEDataSetqv* list, int channelType, CMEGDrawqv* drawer) {
  dialog->map.channelType = channelType;
  dialog->map.waveMode = 0;
  dialog->map.setDrawMEGData(list);
  dialog->drawer = drawer;
  dialog->map.releaseMemoryDC();
  dialog->map.rebuildMap();
  dialog->ShowWindow(SW_SHOW);
  dialog->loadMapSettings();
  return 1;
}

// The host calls this whenever the selection of the main display moves.
template <class Dialog>
int updateMap(Dialog* dialog) {
  if (!dialog || !dialog->GetSafeHwnd() || !dialog->IsWindowVisible()) return 0;
  dialog->map.releaseMemoryDC();
  dialog->map.updateForNewSelection();
  dialog->loadMapSettings();
  if (dialog->map.GetSafeHwnd()) dialog->map.Invalidate(FALSE);
  return 1;
}

}  // namespace

CMEGShow2DFace06MegContourMap::~CMEGShow2DFace06MegContourMap() {
  delete contourMapDlgMeg;
  delete topoWaveDlgMeg;
}

int CMEGShow2DFace06MegContourMap::showContourMapDlgMeg(CWnd*, CArrayMEDataSetqv* list) {
  return showMap(mapDialog(contourMapDlgMeg), list, 0, &drawer);
}

int CMEGShow2DFace06MegContourMap::updateContourMapMeg() { return updateMap(contourMapDlgMeg); }

int CMEGShow2DFace06MegContourMap::showTopographicWaveDlgMeg(CWnd*, CArrayMEDataSetqv* list) {
  return showWaves(waveDialog(topoWaveDlgMeg), list, 0);
}

int CMEGShow2DFace06MegContourMap::updateTopographicWaveDlgMeg() { return updateWaves(topoWaveDlgMeg); }

CMEGShow2DFace07EegContourMap::~CMEGShow2DFace07EegContourMap() {
  delete contourMapDlgEeg;
  delete topoWaveDlgEeg;
}

int CMEGShow2DFace07EegContourMap::showContourMapDlgEeg(CWnd*, CArrayMEDataSetqv* list) {
  return showMap(mapDialog(contourMapDlgEeg), list, 1, &drawer);
}

int CMEGShow2DFace07EegContourMap::updateContourMapEeg() { return updateMap(contourMapDlgEeg); }

int CMEGShow2DFace07EegContourMap::showTopographicWaveDlgEeg(CWnd*, CArrayMEDataSetqv* list) {
  return showWaves(waveDialog(topoWaveDlgEeg), list, 1);
}

int CMEGShow2DFace07EegContourMap::updateTopographicWaveDlgEeg() { return updateWaves(topoWaveDlgEeg); }
