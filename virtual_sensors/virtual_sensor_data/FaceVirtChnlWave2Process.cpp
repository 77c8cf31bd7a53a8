// Re-referencing of the virtual wave set: DC offset, raw reload, average removal and the
// list-order montages.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "afx/MessageBox.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtWavePending.h"

#include <algorithm>
#include <memory>
#include <new>

using vswave::lengthOf;
using vswave::resolveFlag;

// Re-references channels by subtracting an average, list neighbours, one channel or the mean of a
// pair, and also removes DC offset and reloads raw samples. The montages replace the samples
// themselves, so running one after another compounds their effects until reloadRawData copies the
// raw data back. A reference that would itself be changed is either computed in advance or
// protected by holding the results in PendingWaves until all are ready. Settings and montageState
// are stored only after a montage succeeds. participates is the common filter of the list-order
// montages and rejects null slots whatever the flags say.
int CFaceVirtChnlWave2Process::participates(const CVirtChnlWaveqv* channel, int visibleOnly, int excludeAverage) {
  if (!channel) return 0;
  if (visibleOnly && !channel->shown) return 0;
  if (excludeAverage && channel->montage) return 0;
  return 1;
}

// An average channel is recognised by its montage record, not by its name. Only the first one in
// the list is found; -1 means there is none.
INT64 CFaceVirtChnlWave2Process::findAverageChannel() const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (channelAt(i) && channelAt(i)->montage) return i;
  }
  return -1;
}

// Also refreshes maxSampleCache, so calling it just for the length still changes the set's cached
// state. The result is 0 for an empty set.
INT64 CFaceVirtChnlWave2Process::longestChannel() {
  INT64 longest = 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) longest = std::max(longest, lengthOf(channelAt(i)));
  maxSampleCache = longest;
  return longest;
}

// Shown average channels count too, which matters for the number put into the name of a new
// average channel.
INT64 CFaceVirtChnlWave2Process::countShown() const {
  INT64 n = 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (channelAt(i) && channelAt(i)->shown) ++n;
  }
  return n;
}

// skip is the index of a channel to leave out of the mean, negative for none. On success the
// caller owns avg, which holds length values; 0 means that there were no samples or no memory, and
// no channel has been changed.
int CFaceVirtChnlWave2Process::averageChannels(INT64 skip, int visibleOnly, bool absolute,
                                               std::unique_ptr<double[]>& avg, INT64& length) {
  length = longestChannel();
  if (length < 1) return 0;
  avg = vswave::zeros(length);
  if (!avg) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  // The filter receives channels rather than indexes, so the one to skip is compared by pointer.
  const CVirtChnlWaveqv* skipped = skip >= 0 ? channelAt(static_cast<INT_PTR>(skip)) : nullptr;
  vswave::meanAcrossChannels(*this, avg.get(), length, absolute, [&](const CVirtChnlWaveqv* c) {
    return c && c != skipped && (c->shown || !visibleOnly);
  });
  return 1;
}

// An existing average channel is refilled whether or not keep is set. Without one, keep unset
// gives success with channel null: the average is then used but not stored. Otherwise a new
// channel is made, marked and appended.
int CFaceVirtChnlWave2Process::storeAverageChannel(INT64 existing, const double* average, INT64 length, bool keep,
                                                   int visibleOnly, INT64 shownCount, CVirtChnlWaveqv*& channel) {
  channel = existing >= 0 ? channelAt(static_cast<INT_PTR>(existing)) : nullptr;
  if (!channel && !keep) return 1;
  std::unique_ptr<CVirtChnlWaveqv> made;
  if (!channel) {
    made.reset(new (std::nothrow) CVirtChnlWaveqv);
    if (!made) {
      AfxMessageBox("Making new average virtual channel failed!?");
      return 0;
    }
  }
  CVirtChnlWaveqv* target = channel ? channel : made.get();
  // The raw copy holds the average too, so that a reload keeps it.
  if (!target->addData(length, average)) {
    channel = nullptr;
    return 0;
  }
  // An existing channel is renamed only with keep set; otherwise its data changes under the old
  // name.
  if (keep) {
    CString name;
    if (visibleOnly) {
      name.Format("Average%I64d visible VC", shownCount);
    } else {
      // The size is read before the new channel is added, so a set of four slots yields
      // Average4VC.
      name.Format("Average%I64dVC", static_cast<INT64>(GetSize()));
    }
    target->setNameRawShow(name);
  }
  if (!made) return 1;
  try {
    // The record marks the channel as an average channel, so that later montages leave it out
    // and find it again.
    auto record = std::make_unique<ChnlMontage>();
    // Records the indexes of the channels behind the average, by the same visibility test as
    // averageChannels. The new channel is not in the list yet and so cannot record itself.
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      const CVirtChnlWaveqv* w = channelAt(i);
      if (w && (w->shown || !visibleOnly)) record->indices.Add(static_cast<UINT>(i));
    }
    made->montage = record.release();
    Add(made.get());
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Not enough memory!");
    channel = nullptr;
    return 0;
  }
  // made gives up ownership only after Add has succeeded. An exception before this point deletes
  // the new channel and leaves the list without it.
  channel = made.release();
  return 1;
}

// Steps over channels that do not participate instead of stopping at them. If channel 2 is hidden
// and visibleOnly is set, channel 3 gets channel 1 as its previous neighbour. A side without any
// participant gives -1.
void CFaceVirtChnlWave2Process::listNeighbours(INT64 i, int visibleOnly, int excludeAverage, INT64& previous,
                                               INT64& next) const {
  previous = next = -1;
  for (INT64 j = i - 1; j >= 0 && previous < 0; --j) {
    if (participates(channelAt(static_cast<INT_PTR>(j)), visibleOnly, excludeAverage)) previous = j;
  }
  for (INT64 j = i + 1; j < GetSize() && next < 0; ++j) {
    if (participates(channelAt(static_cast<INT_PTR>(j)), visibleOnly, excludeAverage)) next = j;
  }
}

// Mode 1 measures the mean over the selection, any other mode over the whole channel; in both
// cases it is subtracted from every sample of the channel. Hidden and average channels are
// corrected too.
int CFaceVirtChnlWave2Process::dcOffset(int mode) {
  if (GetSize() < 1) return 0;
  // selectEnd is inclusive, so a selection of a single sample, such as 10 to 10, gives a
  // difference of 0 and is refused.
  if (mode == 1 && selectEnd - selectStart < 1) {
    AfxMessageBox("Please select data for DC Offset Selection");
    return 0;
  }
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CVirtChnlWaveqv* w = channelAt(i);
    const INT64 n = lengthOf(w);
    if (n < 1) continue;
    double* x = w->samples;
    double mean = 0;
    if (mode == 1) {
      // A channel shorter than the selection uses the samples it has; one that ends before the
      // selection starts has nothing to measure and keeps its samples.
      const INT64 from = std::max<INT64>(selectStart, 0);
      // With 100 samples and a selection of 80 to 150, to becomes 99 and 20 samples are averaged.
      // With 120 to 150, from exceeds to and the channel is skipped, which also avoids dividing by
      // zero.
      const INT64 to = std::min<INT64>(selectEnd, n - 1);
      if (from > to) continue;
      double sum = 0;
      for (INT64 t = from; t <= to; ++t) sum += x[t];
      mean = sum / static_cast<double>(to - from + 1);
    } else {
      // Each sample is divided before it is added, so the running total stays within the size of
      // the samples instead of growing with the channel length.
      for (INT64 t = 0; t < n; ++t) mean += x[t] / static_cast<double>(n);
    }
    for (INT64 t = 0; t < n; ++t) x[t] -= mean;
  }
  return 1;
}

// A failed channel does not stop the loop: the rest are still restored, and the 0 returned says
// only that at least one failed.
int CFaceVirtChnlWave2Process::reloadRawData() {
  if (GetSize() < 1) return 0;
  int done = 1;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CVirtChnlWaveqv* w = channelAt(i);
    // A wave without a raw copy has nothing to reload; one whose copy-back fails is reported.
    if (w && w->backupSamples && w->backupCount > 0 && !w->reverseRawData()) done = 0;
  }
  return done;
}

// Each channel becomes montageWeight times its sample minus the average: with weight 1 and an
// average of 3, a sample of 4 becomes 1. visibleOnly restricts who is averaged, while hidden
// channels are still re-referenced.
int CFaceVirtChnlWave2Process::removeChnlAverage(int visibleOnly) {
  const int vis = resolveFlag(visibleOnly, montageVisibleOnly);
  const INT64 shownCount = countShown();
  if (vis && shownCount == 0) {
    AfxMessageBox("No visiable channel to make Average Virtual Channel for removal");
    return 0;
  }
  INT64 existing = findAverageChannel();
  // Yes leaves the old average channel out of the mean and overwrites it with the new one. No
  // turns it into an ordinary channel here: it enters the mean, if visibility allows, and is
  // re-referenced like the others.
  if (existing >= 0 && AfxMessageBox("Do you like to use the existing average Virtual Channel?", MB_YESNO) == IDNO)
    existing = -1;
  std::unique_ptr<double[]> avg;
  INT64 longest;
  if (!averageChannels(existing, vis, false, avg, longest)) return 0;
  // Asked before the channels change, so that an average channel that cannot be added leaves
  // them as they were.
  const bool keep = AfxMessageBox("Add the averaged data as a channel?", MB_YESNO) == IDYES;
  CVirtChnlWaveqv* average;
  if (!storeAverageChannel(existing, avg.get(), longest, keep, vis, shownCount, average)) return 0;
  const double w = montageWeight;
  vswave::applyAcrossChannels(
      *this, avg.get(), [average](const CVirtChnlWaveqv* c) { return c && c != average; },
      [w](double x, double a) { return w * x - a; });
  montageVisibleOnly = vis;
  montageState = 1;
  return 1;
}

// Reads every reference from the unchanged samples: results wait in pending until the loop is
// over. Written in place, the new values of one channel would become the reference of the next.
// write is called only when at least one neighbour exists, and it must handle either being -1.
template <class Write>
int CFaceVirtChnlWave2Process::rereferenceByNeighbours(int visibleOnly, int excludeAverage, bool warnAlone,
                                                       Write&& write) {
  vswave::PendingWaves pending;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CVirtChnlWaveqv* c = channelAt(i);
    if (!participates(c, visibleOnly, excludeAverage)) continue;
    INT64 previous, next;
    listNeighbours(i, visibleOnly, excludeAverage, previous, next);
    if (previous < 0 && next < 0) {
      // The only participating channel keeps its samples.
      if (warnAlone) AfxMessageBox("No 1-N-1 references!?");
      continue;
    }
    double* out;
    // Leaving here skips apply, so a failed allocation changes no channel at all.
    if (!pending.make(i, lengthOf(c), out)) return 0;
    write(c, previous, next, out);
  }
  pending.apply(*this);
  return 1;
}

// A negative weight means the stored montageWeight; any other weight is stored once the montage
// succeeds. With weight 1, a sample of 10 between neighbours 4 and 6 becomes 10 - 5 = 5.
int CFaceVirtChnlWave2Process::montage1_N_1(int visibleOnly, int excludeAverage, double weight) {
  if (GetSize() < 1) return 0;
  const int vis = resolveFlag(visibleOnly, montageVisibleOnly);
  const int excl = resolveFlag(excludeAverage, montageExcludeAverage);
  const double w = weight < 0 ? montageWeight : weight;
  const bool made = rereferenceByNeighbours(
      vis, excl, true, [&](const CVirtChnlWaveqv* c, INT64 previous, INT64 next, double* out) {
        const double* x = c->samples;
        if (previous >= 0 && next >= 0) {
          const CVirtChnlWaveqv* p = channelAt(static_cast<INT_PTR>(previous));
          const CVirtChnlWaveqv* q = channelAt(static_cast<INT_PTR>(next));
          const INT64 n = std::min({lengthOf(c), lengthOf(p), lengthOf(q)});
          for (INT64 t = 0; t < n; ++t) out[t] = w * x[t] - 0.5 * (p->samples[t] + q->samples[t]);
        } else {
          // At either end of the participating channels the single neighbour counts in full, not
          // by half: 10 next to 4 becomes 6.
          const CVirtChnlWaveqv* r = channelAt(static_cast<INT_PTR>(previous >= 0 ? previous : next));
          const INT64 n = std::min(lengthOf(c), lengthOf(r));
          for (INT64 t = 0; t < n; ++t) out[t] = w * x[t] - r->samples[t];
        }
      });
  if (!made) return 0;
  montageWeight = w;
  montageVisibleOnly = vis;
  montageExcludeAverage = excl;
  montageState = 2;
  return 1;
}

// Subtracts the next participating channel; the last one falls back to the previous. With weight
// 1, samples 5, 3 and 1 become 2, 2 and -2, the last from the original 3.
int CFaceVirtChnlWave2Process::montage_N_1(int visibleOnly, int excludeAverage) {
  if (GetSize() < 1) return 0;
  const int vis = resolveFlag(visibleOnly, montageVisibleOnly);
  const int excl = resolveFlag(excludeAverage, montageExcludeAverage);
  const double w = montageWeight;
  const bool made = rereferenceByNeighbours(
      vis, excl, false, [&](const CVirtChnlWaveqv* c, INT64 previous, INT64 next, double* out) {
        const CVirtChnlWaveqv* r = channelAt(static_cast<INT_PTR>(next >= 0 ? next : previous));
        const INT64 n = std::min(lengthOf(c), lengthOf(r));
        for (INT64 t = 0; t < n; ++t) out[t] = w * c->samples[t] - r->samples[t];
      });
  if (!made) return 0;
  montageVisibleOnly = vis;
  montageExcludeAverage = excl;
  montageState = 3;
  return 1;
}

// The reference is not put through participates, so a hidden or an average channel can serve. -1
// stands for current, which is itself -1 on an empty set and is then caught by the range check.
int CFaceVirtChnlWave2Process::montage_1_2_N_x(int refIndex, int visibleOnly, int excludeAverage) {
  const INT64 ref = refIndex == -1 ? current : refIndex;
  if (ref < 0 || ref >= GetSize()) {
    CString text;
    text.Format("Virtual Sensor %d using as reference is out of range", static_cast<int>(ref));
    AfxMessageBox(text);
    return 0;
  }
  const CVirtChnlWaveqv* r = channelAt(static_cast<INT_PTR>(ref));
  if (!r) return 0;
  const int vis = resolveFlag(visibleOnly, montageVisibleOnly);
  const int excl = resolveFlag(excludeAverage, montageExcludeAverage);
  const double w = montageWeight;
  // The reference itself never changes, so the others can be re-referenced in place.
  for (INT_PTR j = 0; j < GetSize(); ++j) {
    CVirtChnlWaveqv* c = channelAt(j);
    // Changing the reference would spoil it for the channels after it: at weight 1 it would become
    // all zeros.
    if (j == ref || !participates(c, vis, excl)) continue;
    const INT64 n = std::min(lengthOf(c), lengthOf(r));
    // A channel longer than the reference keeps its remaining samples as they were, without the
    // weight.
    for (INT64 t = 0; t < n; ++t) c->samples[t] = w * c->samples[t] - r->samples[t];
  }
  montageVisibleOnly = vis;
  montageExcludeAverage = excl;
  montageState = 4;
  return 1;
}

// The pair mean is copied into r before anything changes, because both channels of the pair may be
// among those re-referenced. With weight 1, values 6 and 2 give a mean of 4 and become 2 and -2. A
// result of 0 means that no channel was changed.
int CFaceVirtChnlWave2Process::referenceByPairMean(const CVirtChnlWaveqv* a, const CVirtChnlWaveqv* b,
                                                   int visibleOnly, int excludeAverage, double w) {
  const INT64 length = std::min(lengthOf(a), lengthOf(b));
  if (length < 1) return 0;
  std::unique_ptr<double[]> r = vswave::zeros(length);
  if (!r) {
    AfxMessageBox("No enough memory?");
    return 0;
  }
  for (INT64 t = 0; t < length; ++t) r[t] = 0.5 * (a->samples[t] + b->samples[t]);
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CVirtChnlWaveqv* c = channelAt(i);
    if (!participates(c, visibleOnly, excludeAverage)) continue;
    const INT64 n = std::min(lengthOf(c), length);
    for (INT64 t = 0; t < n; ++t) c->samples[t] = w * c->samples[t] - r[t];
  }
  return 1;
}

// The ends are the first and last participating channels, not the first and last slots, so a
// hidden channel at either end is passed over when visibleOnly is in force.
int CFaceVirtChnlWave2Process::montage_First_Last_Reference(int visibleOnly, int excludeAverage) {
  if (GetSize() < 2) return 0;
  const int vis = resolveFlag(visibleOnly, montageVisibleOnly);
  const int excl = resolveFlag(excludeAverage, montageExcludeAverage);
  const CVirtChnlWaveqv* first = nullptr;
  const CVirtChnlWaveqv* last = nullptr;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (!participates(channelAt(i), vis, excl)) continue;
    if (!first) first = channelAt(i);
    last = channelAt(i);
  }
  if (!first || !last) return 0;
  if (!referenceByPairMean(first, last, vis, excl, montageWeight)) return 0;
  montageVisibleOnly = vis;
  montageExcludeAverage = excl;
  montageState = 5;
  return 1;
}

// The pair may be hidden or average channels, since the flags decide only which channels are
// changed. Negative indexes are refused here; -1 does not stand for current.
int CFaceVirtChnlWave2Process::montage_Pick_Pair_Reference(int visibleOnly, int excludeAverage, INT64 indexA,
                                                           INT64 indexB) {
  const INT64 n = GetSize();
  if (n < 2) return 0;
  if (indexA < 0 || indexA >= n || indexB < 0 || indexB >= n) {
    CString text;
    text.Format("Reference channel pair %I64d - %I64d", indexA, indexB);
    AfxMessageBox(text);
    return 0;
  }
  const CVirtChnlWaveqv* a = channelAt(static_cast<INT_PTR>(indexA));
  const CVirtChnlWaveqv* b = channelAt(static_cast<INT_PTR>(indexB));
  if (!a || !b) {
    AfxMessageBox("Cannot get the picked reference channel pair!?");
    return 0;
  }
  const int vis = resolveFlag(visibleOnly, montageVisibleOnly);
  const int excl = resolveFlag(excludeAverage, montageExcludeAverage);
  if (!referenceByPairMean(a, b, vis, excl, montageWeight)) return 0;
  montageVisibleOnly = vis;
  montageExcludeAverage = excl;
  montageState = 6;
  return 1;
}
