// The draw dispatch of the trace display.
#include "acquisition/me_acquisition_data_show/AcqDraw08Show.h"

int CAcqDraw08Show::acqDrawTime(CDC*, CRect, CMeAcqTrialqv*, CMeAcqDataqv*) { return 0; }
int CAcqDraw08Show::acqDrawTimeBegn2Record(CDC*, CRect, CMeAcqTrialqv*, CMeAcqDataqv*) { return 0; }
int CAcqDraw08Show::acqDrawTimeDraw2Record(CDC*, CRect, CMeAcqTrialqv*, CMeAcqDataqv*) { return 0; }
int CAcqDraw08Show::acqDrawTimeDraw2RecordXY(CDC*, CRect, CMeAcqTrialqv*, CMeAcqDataqv*) { return 0; }
int CAcqDraw08Show::drawTimeDmn(CDC*, CRect, CMeAcqTrialqv*, CMeAcqDataqv*) { return 0; }
int CAcqDraw08ShowOptimize::drawTimeDmnMain(CDC*, CRect, CMeAcqDataqv*) { return 0; }
int CAcqDraw08ShowOptimize::drawTimeDmnSelect(CDC*, CRect, CMeAcqDataqv*) { return 0; }
int CAcqDraw08ShowOptimize::drawTimeDmn_PhyscMain(CDC*, CRect, CMeAcqDataqv*) { return 0; }
int CAcqDraw08ShowOptimize::drawTimeDmn_PhyscSelect(CDC*, CRect, CMeAcqDataqv*) { return 0; }
