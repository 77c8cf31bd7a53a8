// CMEGDataShowChnlCohFaceqv: the facade of the channel-coherence 3D windows. They are not built
// yet: showing answers 0.
#pragma once

class CArrayMEDataSetqv;
class CWnd;

class CMEGDataShowChnlCohFaceqv {
 public:
  CMEGDataShowChnlCohFaceqv() = default;
  CMEGDataShowChnlCohFaceqv(const CMEGDataShowChnlCohFaceqv&) = delete;
  CMEGDataShowChnlCohFaceqv& operator=(const CMEGDataShowChnlCohFaceqv&) = delete;
  virtual ~CMEGDataShowChnlCohFaceqv() = default;

  int showDlgMegWaveCxc3DAct(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int showDlgMegWaveCxc3DCtl(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
  int showDlgMegWaveCxc3DRst(CArrayMEDataSetqv* list, int (*channelSelect)(int, int), CWnd* parent);
};
