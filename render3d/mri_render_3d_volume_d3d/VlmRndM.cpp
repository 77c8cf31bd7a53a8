// The Direct3D volume renderer's settings, normals, colours and point drawing.
#include "render3d/mri_render_3d_volume_d3d/VlmRndM.h"

CVlmRndM::CVlmRndM() { setVRDefault(); }
int CVlmRndM::setAMat2GlMat(CAMaterialqv*, CMMaterialqv*) { return 0; }
int CVlmRndM::setAMat2GlPoint(CAMaterialqv*, CMVPointqv*) { return 0; }
int CVlmRndM::releaseAllResource() { return 1; }
int CVlmRndM::setVRDefault() {
  sourceImage = nullptr;
  return 1;
}
int CVlmRndM::setVlmRndData(CAnaDataqv*, CFaceVolumSourceImageqv*) { return 0; }
int CVlmRndM::checkVlmRndMergeModalities(CAnaDataqv*, CFaceVolumSourceImageqv*) { return 0; }
int CVlmRndM::get3DSelectRect(INT64&, INT64&, INT64&, INT64&, INT64&, INT64&) { return 0; }
int CVlmRndM01Vertex::setPointPos(INT64, INT64, INT64) { return 0; }
int CVlmRndM02Normal::initNormal4AnaData(CAnaDataqv*) { return 0; }
int CVlmRndM02Normal::nmlFast(INT64, INT64, INT64, INT64, double*) { return 0; }
int CVlmRndM02Normal::nmlBorder(INT64, INT64, INT64, INT64, INT64, INT64, double, const unsigned short*, double*) {
  return 0;
}
double* CVlmRndM02Normal::getNml4Pxyz(INT64, INT64, INT64, INT64, double, double, double) { return nullptr; }
double* CVlmRndM02Normal::getD3DNmal4Pt(INT64, INT64, INT64, double*) { return nullptr; }
int CVlmRndM02Normal::nml4Pts(INT64, INT64, INT64, INT64, double*) { return 0; }
int CVlmRndM02Normal::nmlNbGd(INT64, INT64, INT64, INT64, INT64, INT64, double*) { return 0; }
double CVlmRndM02Normal::getNeighbGradientV4Nml(INT64, INT64, INT64, INT64) { return 0; }
double CVlmRndM02Normal::normalScale() const { return 1.0; }
int CVlmRndM03Color::mriColor2Material(unsigned short, CMMaterialqv*) { return 0; }
int CVlmRndM03Color::samColor2Material(CMMaterialqv*) { return 0; }
int CVlmRndM04BasicDraw::rndPtI(INT64, INT64, INT64, INT64, unsigned short, CMMaterialqv*) { return 0; }
int CVlmRndM04BasicDraw::rndPtSamMergeI(INT64, INT64, INT64, INT64, unsigned short, CMMaterialqv*) { return 0; }
int CVlmRndM04BasicDraw::rndPtSamMergeN(INT64, INT64, INT64, double*, CMMaterialqv*) { return 0; }
int CVlmRndM04BasicDraw::rndPtMriColor(unsigned short, INT64, INT64, INT64, INT64) { return 0; }
int CVlmRndM04BasicDraw::rndPtMriColorSamMerge(unsigned short, INT64, INT64, INT64, INT64) { return 0; }
int CVlmRndM04BasicDraw::emitPoint(INT64, INT64, INT64, const CMMaterialqv*, const double*) { return 0; }
int CVlmRndM04BasicDraw::emitPointByMode(INT64, INT64, INT64, INT64, const CMMaterialqv*) { return 0; }
