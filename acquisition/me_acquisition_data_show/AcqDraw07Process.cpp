// View position, automatic fit and mouse mapping of the trace display.
#include "acquisition/me_acquisition_data_show/AcqDraw07Process.h"

int CAcqDraw07Process::autoFitView(CRect, CMeAcqDataqv*, bool, bool) { return 0; }
int CAcqDraw07Process::setViewPositionX(int) { return 0; }
INT64 CAcqDraw07Process::setShowLatencyX(double) { return 0; }
int CAcqDraw07Process::isSelectLine(INT64, CRect) { return 0; }
INT64 CAcqDraw07Process::getSampleID4Mouse(CDC*, CPoint, CRect, int&) { return 0; }
INT64 CAcqDraw07Process::setMarkPt4Mouse(INT64, CRect) { return 0; }
