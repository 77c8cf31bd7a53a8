// The scan and inverse lines of the pipelines' notes.
#include "source/cai_engines/source_scan_basic_process/ScanNotes.h"

namespace srcscan {

// Appends lines to the caller's text and keeps what is already there, so the order of calls sets
// the order of the note.
void appendScanSettings(CString& text, int normalisedLeadFields, int scanKind, int scanKind2, int trial, int results,
                        int sum) {
  CString line;
  line.Format("Normal SrcSnsLfd for Inv:%d \n", normalisedLeadFields);
  text += line;
  line.Format("Source scan:%d %d \n", scanKind, scanKind2);
  text += line;
  line.Format("Multi Trail %d results:%d sum:%d\n", trial, results, sum);
  text += line;
}

void appendInverseSettings(CString& text, int inverseMethod, int svdType) {
  CString line;
  // One value fills both places: an inverseMethod of 2 prints MM:2 MN:2.
  line.Format("Mtx Inv type(MM:%d MN:%d\n", inverseMethod, inverseMethod);
  text += line;
  line.Format("SVD type:%d\n", svdType);
  text += line;
}

}  // namespace srcscan
