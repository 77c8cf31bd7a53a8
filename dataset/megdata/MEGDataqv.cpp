// The complete dataset class.
#include "dataset/megdata/MEGDataqv.h"

double CMEGDataqv::m_dMsiSelectX = 0.0;
double CMEGDataqv::m_dMsiSelectY = 0.0;
double CMEGDataqv::m_dMsiSelectZ = 0.0;
double CMEGDataqv::m_dSelectSeegProbeContactX = 0.0;
double CMEGDataqv::m_dSelectSeegProbeContactY = 0.0;
double CMEGDataqv::m_dSelectSeegProbeContactZ = 0.0;
int CMEGDataqv::m_nSelectSeegProbeID = 0;
int CMEGDataqv::m_nSelectSeegProbeContactID = 0;

CMEGDataqv::~CMEGDataqv() = default;
