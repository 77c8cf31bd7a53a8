// The criteria knowledge item: defaults, parameter copy and archive.
#include "KbMeWaveCriteria.h"

#include "DlgSetupKbItem.h"
#include "ManageOneWaveDisease.h"

#include <new>

#include "KbMeArchiveTag.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"

// Sets up a criteria item, copies its parameters and moves them to and from an archive. The
// constructor derives the window and gap lengths from the filter band, so the mean frequency has
// to exist before the seconds, and the seconds before the sample counts. Loading fills a scratch
// item first and hands its values over through copyParameters, which the assignment operator uses
// too. The setup dialog is made on demand and lives as long as the item.
CKbMeWaveCriteria::CKbMeWaveCriteria() {
  kbType = 2;
  // The item's own filter: the 80 to 250 Hz band of the oscillations.
  initFilterHpLp(true, true, 80.0, 250.0);
  ::arithmetricGeometricMean(80.0, 250.0, meanFreq);
  wndSeconds = wndCycles / meanFreq;
  gapSeconds = gapCycles / meanFreq;
  // Four cycles at a mean of about 152.98 Hz last about 0.02615 s, which is 15.69 samples at 600
  // Hz and is cut to 15.
  wndSize = static_cast<INT32>(wndSeconds * minSampleRate);
  solveSize = static_cast<INT32>(minSampleRate * solveSeconds);
  gapSize = static_cast<INT32>(gapSeconds * minSampleRate);
}

namespace {

// The parameter fields in their declaration order, for the copy and the archive.
template <class Item, class F>
void eachParameter(Item& c, F&& f) {
  // This order is the archive layout in both directions, so moving a field changes what a stored
  // file means. A new field also belongs in copyParameters, or loading would read it and drop it.
  f(c.wndCycles), f(c.gapCycles), f(c.wndSize), f(c.solveSize), f(c.gapSize);
  f(c.wndSeconds), f(c.solveSeconds), f(c.gapSeconds), f(c.prodThreshold);
  f(c.range0Low), f(c.range0High), f(c.ampLow), f(c.ampHigh), f(c.fdomLow), f(c.fdomHigh);
  f(c.prodLow), f(c.prodHigh), f(c.minSampleRate), f(c.meanFreq);
}

void copyParameters(CKbMeWaveCriteria& to, const CKbMeWaveCriteria& from) {
  to.wndCycles = from.wndCycles, to.gapCycles = from.gapCycles, to.wndSize = from.wndSize;
  to.solveSize = from.solveSize, to.gapSize = from.gapSize, to.wndSeconds = from.wndSeconds;
  to.solveSeconds = from.solveSeconds, to.gapSeconds = from.gapSeconds, to.prodThreshold = from.prodThreshold;
  to.range0Low = from.range0Low, to.range0High = from.range0High, to.ampLow = from.ampLow;
  to.ampHigh = from.ampHigh, to.fdomLow = from.fdomLow, to.fdomHigh = from.fdomHigh;
  to.prodLow = from.prodLow, to.prodHigh = from.prodHigh, to.minSampleRate = from.minSampleRate;
  to.meanFreq = from.meanFreq;
}

}  // namespace

int CKbMeWaveCriteria09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("KBMECRITERIA") << kVersion;
    eachParameter(*this, [&ar](auto& v) { ar << v; });
    return serializeBase(ar);
  }
  INT32 version = 0;
  if (!readKbMeItemHead(ar, "KBMECRITERIA", {kVersion}, version, "Wrong KbMeBase file format!!?")) return 0;
  CKbMeWaveCriteria read;
  eachParameter(read, [&ar](auto& v) { ar >> v; });
  // The base record goes straight into this item, while the parameters wait in the scratch item
  // until it has succeeded.
  if (!serializeBase(ar)) return 0;
  copyParameters(*this, read);
  return 1;
}

CKbMeWaveCriteriaqv::~CKbMeWaveCriteriaqv() { delete dlgSetup; }

CKbMeWaveCriteriaqv& CKbMeWaveCriteriaqv::operator=(const CKbMeWaveCriteriaqv& o) {
  if (this == &o) return *this;
  copyParameters(*this, o);
  return *this;
}

int CKbMeWaveCriteriaqv::showDlgSetup1WD(CWnd* parent, CString title, CListCtrl* list, void* oneWaveDisease) {
  if (!oneWaveDisease) {
    AfxMessageBox("Set One Wave Disease error!", MB_OK);
    return 0;
  }
  if (!dlgSetup) {
    dlgSetup = new (std::nothrow) CDlgWaveCriteria2DiseaseCns;
    if (!dlgSetup) return 0;
  }
  return dlgSetup->showFor(static_cast<COneWaveDiseaseqv*>(oneWaveDisease), list, parent, title);
}
