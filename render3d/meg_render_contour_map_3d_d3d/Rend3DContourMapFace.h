// CRend3DContourMapFaceqv: the facade of the time-domain 3D contour maps. Their windows are not
// built yet: showing and refreshing answer 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataqv;
class CWnd;

class CRend3DContourMapFaceqv {
 public:
  CRend3DContourMapFaceqv() = default;
  CRend3DContourMapFaceqv(const CRend3DContourMapFaceqv&) = delete;
  CRend3DContourMapFaceqv& operator=(const CRend3DContourMapFaceqv&) = delete;
  virtual ~CRend3DContourMapFaceqv() = default;

  int update3DCntmapWaveMeg(CMEGDataqv* dataset);
  int show3DContMapTimeDomainMeg(CArrayMEDataSetqv* list, int (*channelCount)(int, int), CWnd* parent);
  int show3DContMapTimeDomainEeg(CArrayMEDataSetqv* list, int (*channelCount)(int, int), CWnd* parent);
};
