// The source-network renderer record.
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"

CSrcNet3Drender::CSrcNet3Drender() = default;
CSrcNet3Drender::~CSrcNet3Drender() = default;
CSrcCohFaceqv* CSrcNet3Drender::getSrcCohFace(CMDTrialqv*) { return srcCohFace; }
int CSrcNet3Drender::getSrcCohParam() { return 0; }
int CSrcNet3Drender::autoFitColor2WCC() { return 0; }
int CSrcNet3Drender::makeSrcLociShape() { return 0; }
int CSrcNet3Drender::setV2MaterialPro(CM3Dqv*, double, double, double, double, double, CMMaterialqv*, uint32_t*) {
  return 0;
}
int CSrcNet3Drender::setV2MaterialProx(CM3Dqv*, double) { return 0; }
int CSrcNet3Drender::pick3DSrcConnect(CPoint) { return 0; }
double CSrcNet3Drender02Prcs::getConnectSz4CohValue(double) const { return 1.0; }
int CSrcNet3Drender02Prcs::rendCCSrcFibers(CM3Dqv*) { return 0; }
CSrcNet3Drenderqv::~CSrcNet3Drenderqv() = default;
int CSrcNet3Drenderqv::showDlgSettingSrcNet(CArrayMEDataSetqv*, CStatD3DMqv*) { return 0; }
