// Reads of a CTF recording in reduced or rearranged form: every n-th sample, one sample range
// of every trial, or every trial cut into equal shorter trials; the trigger and the points that
// the side files mark follow the samples they belong to.
#include "readers/ctf/CtfDatasetReader.h"

#include "afx/ByteOrder.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "ui/Progress.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

CMEGDataqv* appendNewDataset(CPtrArray* array) {
  CMEGDataqv* dataset = new (std::nothrow) CMEGDataqv();
  if (!dataset) {
    AfxMessageBox("Out of  memory!");
    return nullptr;
  }
  array->SetAtGrow(array->GetSize(), dataset);
  return dataset;
}

// The marked points of every class of the manager given their places in the new trials by
// `move`, which returns false for a point that has none (it is dropped) and may add further
// points for the same class to `added`.
template <class Move>
void movePoints(CMarkerManagerqv& manager, Move move) {
  for (int k = 0; k < manager.getTotalMarkqv(); ++k) {
    CMarkerDataqv* cls = manager.markerAt(k);
    if (!cls) continue;
    CPtrArray kept;
    for (INT_PTR i = 0; i < cls->m_arrMarkPts.GetSize(); ++i) {
      MarkTrigClass* point = cls->pointAt(i);
      if (!point) continue;
      std::vector<MarkTrigClass*> added;
      if (move(*point, added)) {
        kept.Add(point);
      } else {
        delete point;
      }
      for (MarkTrigClass* more : added) kept.Add(more);
    }
    cls->m_arrMarkPts.RemoveAll();
    cls->m_arrMarkPts.Append(kept);
  }
}

// The managers whose points the side files gave: marks of the marker file (sample from the
// trigger), bad segments (samples from the trial's start) and classes of trials.
struct SideFileMarks {
  CMarkerManagerqv& marks;
  CMarkerManagerqv& segments;
  CMarkerManagerqv& classes;
  explicit SideFileMarks(CMEGDataqv& d)
      : marks(*d.getTrigManager()), segments(*d.getSegmentManager()), classes(*d.getClassManager()) {}
};

}  // namespace

int CCtfDatasetReader::importCtfResampled(const CString& path, CPtrArray* array, int factor) {
  CMEGDataqv* dataset = array ? appendNewDataset(array) : nullptr;
  if (!dataset || !readCtfDataset(path, dataset, nullptr)) return 0;
  return readResampledTrials(path, factor);
}

int CCtfDatasetReader::importCtfSelected(const CString& path, CPtrArray* array, int first, int last) {
  CMEGDataqv* dataset = array ? appendNewDataset(array) : nullptr;
  if (!dataset || !readCtfDataset(path, dataset, nullptr)) return 0;
  return readSelectedSamples(path, first, last);
}

int CCtfDatasetReader::importCtfSplit(const CString& path, CPtrArray* array, int pieces) {
  if (pieces <= 1) return importCtfDataset(path, array, m_pDocument, nullptr);
  CMEGDataqv* dataset = array ? appendNewDataset(array) : nullptr;
  if (!dataset || !readRecordFiles(path, dataset)) return 0;
  const CMEGRecordInfo& info = *dataset->getMEGRecordInfoqv();
  int n = pieces;
  if (info.samplesPerTrial > 0 && n > info.samplesPerTrial) n = static_cast<int>(info.samplesPerTrial);
  if (static_cast<long long>(info.trials) * n > INT_MAX) return 0;
  // Pieces only of the trials the sample files hold: those are counted (and the others
  // dropped) first.
  if (!sampleFilesHold(path, info.trials)) return 0;
  const long long trials = static_cast<long long>(info.trials) * n;
  if (!prepareTrials(static_cast<int>(trials))) return 0;
  const CString base = getFilePathBasic(path);
  readCtfMarkerFile(base);
  readSideFiles(base);
  return readSplitTrials(path, pieces);
}

int CCtfDatasetReader::readChannelBlocks(SampleParts& parts, CProgressqv& progress, std::vector<INT32>& channel,
                                         const std::function<bool(int trial, int channel)>& take) {
  const CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  const long double trialBytes = static_cast<long double>(info.channels) * static_cast<long double>(channel.size()) * 4;
  try {
    for (int t = 0; t < info.trials; ++t) {
      // A trial that the current part cannot hold whole is read from the next part, so that no
      // channel of it is taken twice.
      while (parts.current + 1 < parts.files.size()) {
        CFile* file = parts.files[parts.current];
        if (static_cast<long double>(file->GetLength()) - static_cast<long double>(file->GetPosition()) >= trialBytes)
          break;
        ++parts.current;
      }
      for (int c = 0; c < info.channels; ++c) {
        progress.setPosition(c);
        const size_t before = parts.current;
        if (!readBlock(parts, channel.data(), channel.size() * sizeof(INT32))) return -1;
        if (parts.current != before && c > 0) {
          // The trial did not fit its part: read again from the next one, from its first channel.
          c = -1;
          parts.files[parts.current]->Seek(8, CFile::begin);
          continue;
        }
        if (!take(t, c)) return 0;
      }
    }
  } catch (const CFileException&) {
    return -1;
  }
  return 1;
}

int CCtfDatasetReader::readResampledTrials(const CString& path, int factor) {
  if (factor <= 1) return readAllTrials(path);
  if (!m_pDataset) return 0;
  CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  const INT64 samples = info.samplesPerTrial;
  if (info.trials <= 0 || info.channels <= 0 || samples <= 0) return 0;
  const int a = factor > samples ? static_cast<int>(samples) : factor;
  const INT64 kept = samples / a;
  CProgressqv progress;
  progress.showProgress("Importing MEG data re-sampling ...");
  progress.setRange(0, info.channels);
  // Samples 0, a, 2a, ... of every channel: a run of the mapped trial at steps of a samples.
  m_pDataset->setRecordedUnscaled();
  auto set = [&](int t, const MappedTrial& at, bool&) { return setMappedTrial(t, at, 0, kept, a); };
  int read = info.trials > m_pDataset->getTotalTrial() ? -2 : mapFileTrials(path, set);
  if (read == 0) return 0;
  if (read == -2) {
    SampleParts parts;
    if (!openSampleParts(path, parts)) return 0;
    // No buffer for a channel that no part holds: nothing can be read.
    const bool readable = parts.canHold(static_cast<long double>(samples) * sizeof(INT32));
    std::vector<INT32> channel, output;
    try {
      if (readable) {
        channel.resize(static_cast<size_t>(samples));
        output.resize(static_cast<size_t>(kept));
      }
    } catch (const std::bad_alloc&) {
      return 0;
    }
    // Every trial must come whole; the read is refused otherwise.
    if (!readable) return incompleteRead();
    read = readChannelBlocks(parts, progress, channel, [&](int t, int c) {
      for (INT64 m = 0; m < kept; ++m) output[static_cast<size_t>(m)] = channel[static_cast<size_t>(m * a)];
      afx::bigEndianToHost(output.data(), output.size());
      return m_pDataset->importCtfDataC(t, c, kept, output.data()) != 0;
    });
    if (read == 0) return 0;
  }
  if (read < 0) return incompleteRead();
  info.samplesPerTrial = info.orgSamplesPerTrial = kept;
  info.sampleRate /= a;
  info.orgSampleRate /= a;
  // The trigger and the marked points move to the nearest kept sample; their times stay.
  info.preTrigPts = info.orgPreTrigPts = std::llround(static_cast<double>(info.preTrigPts) / a);
  auto nearest = [a](INT64 sample) { return static_cast<INT64>(std::llround(static_cast<double>(sample) / a)); };
  SideFileMarks side(*m_pDataset);
  auto move = [&](MarkTrigClass& p, std::vector<MarkTrigClass*>&) {
    p.ptBegin = nearest(p.ptBegin);
    p.ptEnd = std::min(nearest(p.ptEnd), kept - 1);
    return p.ptBegin >= 0 && p.ptBegin < kept;
  };
  movePoints(side.marks, move);
  movePoints(side.segments, move);
  return 1;
}

int CCtfDatasetReader::readSelectedSamples(const CString& path, int first, int last) {
  if (!m_pDataset) return 0;
  CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  const INT64 samples = info.samplesPerTrial;
  if (info.trials <= 0 || info.channels <= 0 || samples <= 0) return 0;
  INT64 f = first < 0 ? 0 : first;
  INT64 l = last > samples - 1 ? samples - 1 : last;
  const INT64 count = l - f + 1;
  if (count < 1 || count >= samples) return 0;
  CProgressqv progress;
  progress.showProgress("Importing MEG selected data ...");
  progress.setRange(0, info.channels);
  // Samples f to l of every channel: a run of the mapped trial from sample f.
  m_pDataset->setRecordedUnscaled();
  auto set = [&](int t, const MappedTrial& at, bool&) { return setMappedTrial(t, at, f, count, 1); };
  int read = info.trials > m_pDataset->getTotalTrial() ? -2 : mapFileTrials(path, set);
  if (read == 0) return 0;
  if (read == -2) {
    SampleParts parts;
    if (!openSampleParts(path, parts)) return 0;
    const bool readable = parts.canHold(static_cast<long double>(samples) * sizeof(INT32));
    std::vector<INT32> channel;
    try {
      if (readable) channel.resize(static_cast<size_t>(samples));
    } catch (const std::bad_alloc&) {
      return 0;
    }
    if (!readable) return incompleteRead();
    read = readChannelBlocks(parts, progress, channel, [&](int t, int c) {
      INT32* range = channel.data() + f;
      afx::bigEndianToHost(range, static_cast<size_t>(count));
      return m_pDataset->importCtfDataC(t, c, count, range) != 0;
    });
    if (read == 0) return 0;
  }
  if (read < 0) return incompleteRead();
  info.samplesPerTrial = info.orgSamplesPerTrial = count;
  // The trigger moves with the range; a range that starts after it starts the time axis at its
  // first sample (a pre-trigger count cannot be negative). Marked points outside the range go.
  const INT64 trigger = info.preTrigPts - f;
  info.preTrigPts = info.orgPreTrigPts = trigger > 0 ? trigger : 0;
  const double shiftMs = static_cast<double>(trigger - info.preTrigPts) * 1000.0 / info.sampleRate;
  SideFileMarks side(*m_pDataset);
  movePoints(side.marks, [&](MarkTrigClass& p, std::vector<MarkTrigClass*>&) {
    p.ptBegin -= f;
    p.ptEnd -= f;
    p.timeBegin += shiftMs;
    p.timeEnd += shiftMs;
    return p.ptBegin >= 0 && p.ptBegin < count;
  });
  movePoints(side.segments, [&](MarkTrigClass& p, std::vector<MarkTrigClass*>&) {
    p.ptBegin = std::max<INT64>(p.ptBegin - f, 0);
    p.ptEnd = std::min<INT64>(p.ptEnd - f, count - 1);
    p.timeBegin = static_cast<double>(p.ptBegin) * 1000.0 / info.sampleRate;
    p.timeEnd = static_cast<double>(p.ptEnd) * 1000.0 / info.sampleRate;
    return p.ptBegin <= p.ptEnd;
  });
  return 1;
}

int CCtfDatasetReader::readSplitTrials(const CString& path, int pieces) {
  if (!m_pDataset) return 0;
  CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  const INT64 samples = info.samplesPerTrial;
  if (info.trials <= 0 || info.channels <= 0 || samples <= 0) return 0;
  int n = pieces <= 0 ? 1 : pieces;
  if (n > samples) n = static_cast<int>(samples);
  INT64 length = samples / n;
  if (length < 1) length = 1;
  CProgressqv progress;
  progress.showProgress("Importing and spliting trials  ...");
  progress.setRange(0, info.trials);
  // Piece p of source trial j is dataset trial j n + p: a run of the mapped trial from sample
  // p L.
  // Pieces without a dataset trial are left to the read into memory, which refuses them.
  m_pDataset->setRecordedUnscaled();
  int read = static_cast<long long>(info.trials) * n > m_pDataset->getTotalTrial()
                 ? -2
                 : mapFileTrials(path, [&](int j, const MappedTrial& at, bool&) {
                     for (int p = 0; p < n; ++p)
                       if (!setMappedTrial(j * n + p, at, p * length, length, 1)) return false;
                     return true;
                   });
  if (read == 0) return 0;
  if (read == -2) {
    SampleParts parts;
    if (!openSampleParts(path, parts)) return 0;
    const size_t values = static_cast<size_t>(info.channels) * static_cast<size_t>(samples);
    if (!parts.canHold(static_cast<long double>(values) * sizeof(INT32))) return incompleteRead();
    std::unique_ptr<INT32[]> block(new (std::nothrow) INT32[values]);
    if (!block) {
      AfxMessageBox("Allocate memeory error! Is dataset too big?!");
      return 0;
    }
    int done = 0;
    try {
      for (int j = 0; j < info.trials; ++j) {
        progress.setPosition(j);
        if (!readBlock(parts, block.get(), values * sizeof(INT32))) break;
        afx::bigEndianToHost(block.get(), values);
        if (!m_pDataset->importCtfDataTsplit(j, n, info.channels, samples, length, block.get())) return 0;
        ++done;
      }
    } catch (const CFileException&) {
    }
    read = done == info.trials ? 1 : -1;
  }
  if (read < 0) return incompleteRead();
  info.samplesPerTrial = info.orgSamplesPerTrial = length;
  const long long done = static_cast<long long>(info.trials) * n;
  info.trialsDone = done > INT_MAX ? INT_MAX : static_cast<int>(done);
  // Each piece is a trial of its own whose time starts at its first sample. The marked points
  // move to the piece that holds them (a bad segment to every piece it covers, a class of
  // trials to every piece of its trials); those in the samples cut off go.
  const INT64 pretrigger = info.preTrigPts;
  info.preTrigPts = info.orgPreTrigPts = 0;
  const double msPerSample = 1000.0 / info.sampleRate;
  const INT64 covered = static_cast<INT64>(n) * length;
  SideFileMarks side(*m_pDataset);
  movePoints(side.marks, [&](MarkTrigClass& p, std::vector<MarkTrigClass*>&) {
    if (p.ptBegin < 0 || p.ptBegin >= covered) return false;
    const INT64 piece = p.ptBegin / length;
    p.trial = p.trial * n + static_cast<int>(piece);
    p.ptBegin -= piece * length;
    p.ptEnd -= piece * length;
    const double shift = static_cast<double>(pretrigger - piece * length) * msPerSample;
    p.timeBegin += shift;
    p.timeEnd += shift;
    return true;
  });
  movePoints(side.segments, [&](MarkTrigClass& p, std::vector<MarkTrigClass*>& added) {
    const INT64 begin = std::max<INT64>(p.ptBegin, 0), end = std::min<INT64>(p.ptEnd, covered - 1);
    if (begin > end) return false;
    const int source = p.trial;
    for (INT64 piece = begin / length; piece <= end / length; ++piece) {
      MarkTrigClass* part = piece == begin / length ? &p : new (std::nothrow) MarkTrigClass(p);
      if (!part) break;
      part->trial = source * n + static_cast<int>(piece);
      part->ptBegin = std::max(begin, piece * length) - piece * length;
      part->ptEnd = std::min(end, piece * length + length - 1) - piece * length;
      part->timeBegin = static_cast<double>(part->ptBegin) * msPerSample;
      part->timeEnd = static_cast<double>(part->ptEnd) * msPerSample;
      if (part != &p) added.push_back(part);
    }
    return true;
  });
  movePoints(side.classes, [&](MarkTrigClass& p, std::vector<MarkTrigClass*>& added) {
    const int source = p.trial;
    p.trial = source * n;
    for (int piece = 1; piece < n; ++piece) {
      MarkTrigClass* more = new (std::nothrow) MarkTrigClass(p);
      if (!more) break;
      more->trial = source * n + piece;
      added.push_back(more);
    }
    return true;
  });
  return 1;
}
