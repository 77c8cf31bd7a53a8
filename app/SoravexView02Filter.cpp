// The view's filter commands and page positions.
#include "app/SoravexView02Filter.h"

#include "afxui/CommonDialogs.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"

// Turns menu commands into two kinds of work on the current dataset: moving the drawn page and
// running a filter of the processing facade. The handlers only pick an argument; the tests for
// data that can be drawn and for the 2D facade sit in showPosition and runFilter. A failed test
// ends the command without a message.
IMPLEMENT_DYNAMIC(CSoravexView02Filter, CSoravexView01Edit)

BEGIN_MESSAGE_MAP(CSoravexView02Filter, CSoravexView01Edit)
  ON_COMMAND(32992, &CSoravexView02Filter::onShowFromBegin)
  ON_COMMAND(32993, &CSoravexView02Filter::onShowMiddle)
  ON_COMMAND(32994, &CSoravexView02Filter::onShowToEnd)
  ON_COMMAND(32995, &CSoravexView02Filter::onShowSpecificPoint)
  ON_COMMAND(33034, &CSoravexView02Filter::onShowSelectPoints)
  ON_COMMAND(283, &CSoravexView02Filter::onFilterBasic)
  ON_COMMAND(190, &CSoravexView02Filter::onFilterStandard)
  ON_COMMAND(148, &CSoravexView02Filter::onFilterProfessional)
  ON_COMMAND(299, &CSoravexView02Filter::onMultiFilterAnalysis)
END_MESSAGE_MAP()

CSoravexView02Filter::CSoravexView02Filter() = default;
CSoravexView02Filter::~CSoravexView02Filter() = default;

void CSoravexView02Filter::showPosition(int position) {
  CMEGShow2DFaceqv* show = show2D();
  if (!hasDataToDraw() || !show) return;
  show->setViewPositionX(position);
  show->updateDisplaySetDlg();
  // The release comes before the repaint request, so that the repaint does not start from buffers
  // filled for the former position.
  releaseDrawBuffers();
  invalidateData();
}

void CSoravexView02Filter::onShowFromBegin() { showPosition(0); }
void CSoravexView02Filter::onShowMiddle() { showPosition(1); }
void CSoravexView02Filter::onShowToEnd() { showPosition(2); }
void CSoravexView02Filter::onShowSpecificPoint() { showPosition(3); }
void CSoravexView02Filter::onShowSelectPoints() { showPosition(4); }

void CSoravexView02Filter::runFilter(Filter filter, bool repaint) {
  CWaitCursor wait;
  CArrayMEDataSetqv* list = datasetList();
  CMEGDataqv* data = currentData();
  if (!list || !data || !data->hasData2Draw() || !show2D()) return;
  // The filter arrives as a pointer to member, so a new one must keep the shared signature of
  // dataset, list and parent window. Its result is read as a flag: 0 leaves the view as it is.
  const int done = (GetDocument()->getDataProcFace()->*filter)(data, list, this);
  if (done && repaint) invalidateData();
}

void CSoravexView02Filter::onFilterBasic() { runFilter(&CMEGDataProcFace::doFilterBasic, true); }
void CSoravexView02Filter::onFilterStandard() { runFilter(&CMEGDataProcFace::doFilterStd, true); }
void CSoravexView02Filter::onFilterProfessional() { runFilter(&CMEGDataProcFace::doFilterProf, true); }
// Passes false, so the view is not repainted from here whatever the analysis returns.
void CSoravexView02Filter::onMultiFilterAnalysis() { runFilter(&CMEGDataProcFace::multiFreqAnalys, false); }
