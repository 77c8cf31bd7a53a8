// The acquired-trial archive "MEACQTRIALQV": the sections a recording produces, with each
// channel in its acquired-channel archive.
#include "dataset/trial/MDTrial1Source.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "dataset/trial/MDTrialqv.h"

#include <iterator>
#include <memory>
#include <new>

namespace {

using Section = CMDTrial9FileB::Section;

const char* const kAcqTag = "MEACQTRIALQV";

constexpr Section kAcqSections[] = {Section::basic,    Section::acqChannels, Section::trigMarks, Section::headLocation,
                                    Section::montages, Section::seegProbes,  Section::resampleTail};

}  // namespace

int CMDTrial9FileBRecord::serializeAcq(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kAcqTag) << kAcqVersion;
    if (!serializeAcq20200727(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kAcqTag)) {
    AfxMessageBox("The opened file is not trial or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kAcqVersion) {
    AfxMessageBox("Wrong MeAcqTrial file format!!?");
    return 0;
  }
  // Read into a new trial, taken over only when every section was read.
  std::unique_ptr<CMDTrialqv> fresh(new (std::nothrow) CMDTrialqv);
  if (!fresh) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  CMDTrial9FileBRecord& read = *fresh;
  if (!read.serializeAcq20200727(ar)) return 0;
  return takeOverSections(read, kAcqSections, std::size(kAcqSections));
}

int CMDTrial9FileBRecord::serializeAcq20200727(CArchive& ar) {
  return _01serializeAcqTralBasic(ar) && _02serializeAcqTralChnls(ar) && _05serializeAcqTrigMarks(ar) &&
                 _06serializeAcqTrialHeadLocation(ar) && _11serializeAcqMontages(ar) && _13serializeAcqSeegProbe(ar) &&
                 serializeResampleTail(ar)
             ? 1
             : 0;
}
