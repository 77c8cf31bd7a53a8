#include "AiaWaveScan.h"

int aiaTemplateScan(const AiaScanChannel*, int, int64_t, const AiaTemplate&, double, bool,
                    std::vector<AiaTemplateHit>&, double&, double&) { return 0; }
int aiaTemplateScanNaive(const AiaScanChannel*, int, int64_t, const AiaTemplate&, double, bool,
                         std::vector<AiaTemplateHit>&, double&, double&) { return 0; }
bool aiaWindowMoments(const double*, int64_t, int64_t, AiaWindowMoments&) { return false; }
int aiaStatisticsScan(const AiaScanChannel*, int, int64_t, int64_t, const AiaStatLimits&, bool,
                      std::vector<AiaStatHit>*) { return 0; }
int aiaStatisticsScanNaive(const AiaScanChannel*, int, int64_t, int64_t, const AiaStatLimits&, bool,
                           std::vector<AiaStatHit>*) { return 0; }
