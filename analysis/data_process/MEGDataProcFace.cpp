// The processing facade: its owned objects made on first use and its entry points.
#include "analysis/data_process/MEGDataProcFace.h"

#include "analysis/data_process/DlgAverager.h"
#include "analysis/data_process/DlgCombineTrials.h"
#include "analysis/data_process/DlgCutData2Trials.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/data_process/MultiFilterAnalyses.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "ui/SettingsDialogParts.h"

#include <new>

namespace {

// Gives the application one entry point for filtering, averaging, combining, cutting, accumulating
// and normalising datasets. Filter and multi-filter calls create their worker on first use and
// forward to it; the three dialog calls go through showBound, which binds the caller's list and
// callbacks before the window appears. The created objects live in the facade's pointer members
// until release, while the accumulator and normaliser are plain members, ready from the start.
template <class Dialog>
Dialog* dialogOf(Dialog*& slot) {
  return settingsparts::modelessDialog(slot, nullptr, false, nullptr);
}

// The slot's dialog, made on first use, bound to the list and the document callbacks and shown;
// null without a list or when the dialog cannot be made.
template <class Dialog>
Dialog* showBound(Dialog*& slot, CArrayMEDataSetqv* list, CMEGDataProcFace::NewDocument newDocument,
                  CMEGDataProcFace::HandOver handOver) {
  if (!list) return nullptr;
  Dialog* dlg = dialogOf(slot);
  if (!dlg) return nullptr;
  // Bound anew on each call, because the dialog is kept between calls and would otherwise still
  // hold the previous caller's list and callbacks.
  dlg->datasetList = list;
  dlg->newDocument = newDocument;
  dlg->handOver = handOver;
  dlg->ShowWindow(SW_SHOW);
  return dlg;
}

}  // namespace

// The pointer members are left to their null initialisers: sharing them would make two destructors
// delete the same objects.
CMEGDataProcFace::CMEGDataProcFace(const CMEGDataProcFace& other)
    : accumulator(other.accumulator), normalizer(other.normalizer) {}

// The target keeps the filter and dialogs it already owns.
CMEGDataProcFace& CMEGDataProcFace::operator=(const CMEGDataProcFace& other) {
  if (this == &other) return *this;
  accumulator = other.accumulator;
  normalizer = other.normalizer;
  return *this;
}

CMEGDataProcFace::~CMEGDataProcFace() { release(); }

CMEGDataProcFaceqv::~CMEGDataProcFaceqv() = default;

// Each pointer is cleared after its delete, so a second release does nothing and a later call can
// create the object again.
void CMEGDataProcFace::release() {
  delete megFilter;
  megFilter = nullptr;
  delete multiFilterAnalyses;
  multiFilterAnalyses = nullptr;
  delete dlgAverager;
  dlgAverager = nullptr;
  delete dlgCombineTrials;
  dlgCombineTrials = nullptr;
  delete dlgCutData2Trials;
  dlgCutData2Trials = nullptr;
}

// The nothrow new leaves the slot null on failure, so the filter calls return 0 and the next one
// tries again.
CMEGFilterqv* CMEGDataProcFace::_01checkInitMEGFilter() {
  if (!megFilter) megFilter = new (std::nothrow) CMEGFilterqv;
  return megFilter;
}

int CMEGDataProcFace::doFilterBasic(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view) {
  CMEGFilterqv* f = _01checkInitMEGFilter();
  return f ? f->filterCommonSettings(data, list, view) : 0;
}

int CMEGDataProcFace::doFilterStd(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view) {
  CMEGFilterqv* f = _01checkInitMEGFilter();
  return f ? f->filterButterworthSettings(data, list, view) : 0;
}

int CMEGDataProcFace::doFilterProf(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view) {
  CMEGFilterqv* f = _01checkInitMEGFilter();
  return f ? f->filterRemezeSettings(data, list, view) : 0;
}

int CMEGDataProcFace::multiFreqAnalys(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view) {
  if (!multiFilterAnalyses) multiFilterAnalyses = new (std::nothrow) CMultiFilterAnalysesqv;
  return multiFilterAnalyses ? multiFilterAnalyses->showDlgMultiFilterSettings(data, list, view) : 0;
}

int CMEGDataProcFace::doAverage(CArrayMEDataSetqv* list, NewDocument newDocument, HandOver handOver) {
  CDlgAverager* dlg = showBound(dlgAverager, list, newDocument, handOver);
  if (!dlg) return 0;
  // Runs after showBound, when the dialog already has its list.
  dlg->OnToVirtual();
  return 1;
}

int CMEGDataProcFace::combineTrials(CArrayMEDataSetqv* list, NewDocument newDocument, HandOver handOver) {
  CDlgCombineTrials* dlg = showBound(dlgCombineTrials, list, newDocument, handOver);
  if (!dlg) return 0;
  dlg->SetForegroundWindow();
  return 1;
}

int CMEGDataProcFace::cutData2Trials(CArrayMEDataSetqv* list, NewDocument newDocument, HandOver handOver) {
  CDlgCutData2Trials* dlg = showBound(dlgCutData2Trials, list, newDocument, handOver);
  if (!dlg) return 0;
  dlg->SetForegroundWindow();
  // Refilled on each call, since a reused dialog may now be bound to another list.
  dlg->fillMarkerLists();
  return 1;
}

CMEGDataqv* CMEGDataProcFace::accumulateAllX(CArrayMEDataSetqv* list, bool flag) {
  return accumulator.accumulateAllX(list, flag);
}

int CMEGDataProcFace::accumulateData2(CMEGDataqv* a, CMEGDataqv* b, int kind) {
  return accumulator.accumulateData2(a, b, kind);
}

// Forwards to the accumulator's accumulateFreqncyX, not to accumulateAllX, although the signatures
// match.
CMEGDataqv* CMEGDataProcFace::accumulatizeX(CArrayMEDataSetqv* list, bool flag) {
  return accumulator.accumulateFreqncyX(list, flag);
}

int CMEGDataProcFace::normalizeChannel(CMEGDataqv* data, unsigned) {
  normalizer.normalizeChannelAmp(data);
  return 1;
}

// Null entries are skipped. A null list gives 0, but an empty one gives 1 with nothing normalised.
int CMEGDataProcFace::normalizeChannelX(CArrayMEDataSetqv* list) {
  if (!list) return 0;
  for (int i = 0; i < list->getTotalDataset(); ++i)
    if (CMEGDataqv* data = static_cast<CMEGDataqv*>(list->m_arrDataset.GetAt(i))) normalizer.normalizeChannelAmp(data);
  return 1;
}
