// Reads of a CTF recording in reduced or rearranged form: every n-th sample, one sample range
// of every trial, or every trial cut into equal shorter trials.
#include "readers/ctf/CtfDatasetReader.h"

#include "afx/ByteOrder.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "ui/Progress.h"

#include <climits>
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
  const long long trials = static_cast<long long>(info.trials) * n;
  if (trials > INT_MAX) return 0;
  if (!sampleFilesHold(path, info.trials)) return 0;
  if (!prepareTrials(static_cast<int>(trials))) return 0;
  const CString base = getFilePathBasic(path);
  readCtfMarkerFile(base);
  readSideFiles(base);
  return readSplitTrials(path, pieces);
}

int CCtfDatasetReader::readChannelBlocks(SampleParts& parts, CProgressqv& progress, std::vector<INT32>& channel,
                                         const std::function<bool(int trial, int channel)>& take) {
  const CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  try {
    for (int t = 0; t < info.trials; ++t) {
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
  SampleParts parts;
  if (!openSampleParts(path, parts)) return 0;
  const int a = factor > samples ? static_cast<int>(samples) : factor;
  const INT64 kept = samples / a;
  CProgressqv progress;
  progress.showProgress("Importing MEG data re-sampling ...");
  progress.setRange(0, info.channels);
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
  const int read = readChannelBlocks(parts, progress, channel, [&](int t, int c) {
    for (INT64 m = 0; m < kept; ++m) output[static_cast<size_t>(m)] = channel[static_cast<size_t>(m * a)];
    afx::bigEndianToHost(output.data(), output.size());
    return m_pDataset->importCtfDataC(t, c, kept, output.data()) != 0;
  });
  if (read <= 0) return read < 0 ? incompleteRead() : 0;
  info.samplesPerTrial = info.orgSamplesPerTrial = kept;
  info.sampleRate /= a;
  info.orgSampleRate /= a;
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
  SampleParts parts;
  if (!openSampleParts(path, parts)) return 0;
  CProgressqv progress;
  progress.showProgress("Importing MEG selected data ...");
  progress.setRange(0, info.channels);
  const bool readable = parts.canHold(static_cast<long double>(samples) * sizeof(INT32));
  std::vector<INT32> channel;
  try {
    if (readable) channel.resize(static_cast<size_t>(samples));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!readable) return incompleteRead();
  const int read = readChannelBlocks(parts, progress, channel, [&](int t, int c) {
    INT32* range = channel.data() + f;
    afx::bigEndianToHost(range, static_cast<size_t>(count));
    return m_pDataset->importCtfDataC(t, c, count, range) != 0;
  });
  if (read <= 0) return read < 0 ? incompleteRead() : 0;
  info.samplesPerTrial = info.orgSamplesPerTrial = count;
  return 1;
}

int CCtfDatasetReader::readSplitTrials(const CString& path, int pieces) {
  if (!m_pDataset) return 0;
  CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  const INT64 samples = info.samplesPerTrial;
  SampleParts parts;
  if (!openSampleParts(path, parts)) return 0;
  int n = pieces <= 0 ? 1 : pieces;
  if (n > samples) n = static_cast<int>(samples);
  INT64 length = samples / n;
  if (length < 1) length = 1;
  CProgressqv progress;
  progress.showProgress("Importing and spliting trials  ...");
  progress.setRange(0, info.trials);
  const size_t values = static_cast<size_t>(info.channels) * static_cast<size_t>(samples);
  if (!parts.canHold(static_cast<long double>(values) * sizeof(INT32))) return incompleteRead();
  std::unique_ptr<INT32[]> block(new (std::nothrow) INT32[values]);
  if (!block) {
    AfxMessageBox("Allocate memeory error! Is dataset too big?!");
    return 0;
  }
  int read = 0;
  try {
    for (int j = 0; j < info.trials; ++j) {
      progress.setPosition(j);
      if (!readBlock(parts, block.get(), values * sizeof(INT32))) break;
      afx::bigEndianToHost(block.get(), values);
      if (!m_pDataset->importCtfDataTsplit(j, n, info.channels, samples, length, block.get())) return 0;
      ++read;
    }
  } catch (const CFileException&) {
  }
  if (read != info.trials) return incompleteRead();
  info.samplesPerTrial = info.orgSamplesPerTrial = length;
  const long long done = static_cast<long long>(info.trials) * n;
  info.trialsDone = done > INT_MAX ? INT_MAX : static_cast<int>(done);
  return 1;
}
