// The operations of CRend3DContourMapFaceqv, answered as the header says.
#include "render3d/meg_render_contour_map_3d_d3d/Rend3DContourMapFace.h"

int CRend3DContourMapFaceqv::update3DCntmapWaveMeg(CMEGDataqv* dataset) { return 0; }
int CRend3DContourMapFaceqv::show3DContMapTimeDomainMeg(CArrayMEDataSetqv* list, int (*channelCount)(int, int),
                                                        CWnd* parent) {
  return 0;
}
int CRend3DContourMapFaceqv::show3DContMapTimeDomainEeg(CArrayMEDataSetqv* list, int (*channelCount)(int, int),
                                                        CWnd* parent) {
  return 0;
}
