// The facade of the channel-coherence link windows: windows made on first use, bound and shown.
#include "render3d/meg_data_show_channel_coherence_3d_d3d/MEGDataShowChnlCohFace.h"

#include "render3d/meg_data_show_channel_coherence_3d_d3d/DlgWaveCxcCntmap.h"

#include <new>

namespace {

// The window of the slot, made and created when missing; null when that fails.
template <class Window>
Window* checkInit(Window*& slot) {
  if (slot) return slot;
  auto* window = new (std::nothrow) Window();
  if (!window) return nullptr;
  if (!window->Create(Window::IDD, nullptr)) {
    delete window;
    return nullptr;
  }
  return slot = window;
}

}  // namespace

CMEGDataShowChnlCohFace::~CMEGDataShowChnlCohFace() {
  for (int k = 0; k < kClasses; ++k) {
    delete m_pMegWnd[k];
    m_pMegWnd[k] = nullptr;
    delete m_pEegWnd[k];
    m_pEegWnd[k] = nullptr;
  }
}

CDlgMEGWaveCxcCntmap* CMEGDataShowChnlCohFace::megWindow(int cls) const {
  return cls >= 0 && cls < kClasses ? m_pMegWnd[cls] : nullptr;
}

CDlgEEGWaveCxcCntmap* CMEGDataShowChnlCohFace::eegWindow(int cls) const {
  return cls >= 0 && cls < kClasses ? m_pEegWnd[cls] : nullptr;
}

CDlgMEGWaveCxcCntmap* CMEGDataShowChnlCohFace::checkInitMeg(int cls) { return checkInit(m_pMegWnd[cls]); }
CDlgEEGWaveCxcCntmap* CMEGDataShowChnlCohFace::checkInitEeg(int cls) { return checkInit(m_pEegWnd[cls]); }

int CMEGDataShowChnlCohFace::showWindow(CDlgWaveCxcCntmap* window, int cls, CArrayMEDataSetqv* list,
                                        int (*channelSelect)(int, int)) {
  if (!window) return 0;
  CStaticCxcLink3D& view = window->linkView();
  view.setCbfGetMEGData(list);
  view.m_cbfNotify = channelSelect;
  // The parent is not stored: the view's owner slot holds the link window its scene is made on,
  // and the program's null parent there would leave the view without a scene.
  view.cohClass = cls;
  window->ShowWindow(SW_SHOWNORMAL);
  window->loadSettings();
  return 1;
}

int CMEGDataShowChnlCohFace::showDlgMegWaveCxc3DAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd*) {
  return showWindow(checkInitMeg(0), 0, list, channelSelect);
}
int CMEGDataShowChnlCohFace::showDlgMegWaveCxc3DCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd*) {
  return showWindow(checkInitMeg(1), 1, list, channelSelect);
}
int CMEGDataShowChnlCohFace::showDlgMegWaveCxc3DRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd*) {
  return showWindow(checkInitMeg(2), 2, list, channelSelect);
}
int CMEGDataShowChnlCohFace::showDlgEegWaveCxc3DAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd*) {
  return showWindow(checkInitEeg(0), 0, list, channelSelect);
}
int CMEGDataShowChnlCohFace::showDlgEegWaveCxc3DCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd*) {
  return showWindow(checkInitEeg(1), 1, list, channelSelect);
}
int CMEGDataShowChnlCohFace::showDlgEegWaveCxc3DRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd*) {
  return showWindow(checkInitEeg(2), 2, list, channelSelect);
}
