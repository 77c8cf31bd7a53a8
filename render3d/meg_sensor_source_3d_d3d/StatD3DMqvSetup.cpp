// The settings dialogs that the sensor and source 3D control opens.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

CStatD3DMqv::~CStatD3DMqv() {}
int CStatD3DMqv::setupMegSnsCoils3D(CMEGDataqv*) { return 0; }
int CStatD3DMqv::setupEegElectrode3D(CMEGDataqv*) { return 0; }
int CStatD3DMqv::showDlgCntMapSetMeg(CWnd*, CDialog*) { return 0; }
int CStatD3DMqv::showDlgCntMapSetEeg(CWnd*, CDialog*) { return 0; }
