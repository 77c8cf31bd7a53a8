/*
 * Checks a Butterworth filter cascade that keeps its own working buffers: slot reset and defaults,
 * filtering in place and from input to output, and what assignment and copying do to settings and
 * buffers. Most tests enable two slots through lowAndHigh, run the samples from signal through
 * ctfFilterStd or ctfFilterIOF and compare whole vectors exactly. Expected values come from a
 * filter with caller-supplied buffers or from another pass of the same class. Buffers are sized on
 * use, so pointers are checked along with their length fields.
 */
#include "dsp/filters/DigitFiltCoefMak01Butterworth01ctf.h"

#include "dsp/filters/tests/FilterResponse.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Ctf : public CDigitFiltCoefMak01Butterworth01ctf {};

// Works in buffers handed in by the caller, so its output can serve as the expected result for the
// in-place cascade.
class Reference : public CDigitFiltCoefMak01Butterworth02ctfqv {};

// Low pass 40 Hz and high pass 2 Hz at 1000 Hz in slots 0 and 1, nothing else enabled.
template <class T>
void lowAndHigh(T& f) {
  f.initCtfButterworthFilter4SmplRate(1000);
  // Has to follow the initialisation, so that no slot enabled there adds a stage; kind and order
  // are not set here and stay as that call left them.
  for (filter_iirspec& s : f.filterSlots) s.enabled = 0;
  f.filterSlots[0].enabled = 1;
  f.filterSlots[0].freqHigh = 40;
  f.filterSlots[1].enabled = 1;
  f.filterSlots[1].freqLow = 2;
}

std::vector<double> signal(int n) {
  std::vector<double> x(n);
  // At 1000 Hz the steps of 0.05 and 1.3 rad per sample are sines of about 8 Hz and 207 Hz. The
  // first lies between the 2 Hz and 40 Hz cut-offs, the second is for the low pass to remove, and
  // the offset and slow ramp are for the high pass.
  for (int i = 0; i < n; ++i) x[i] = 1 + std::sin(i * 0.05) + 0.3 * std::sin(i * 1.3) + 0.001 * i;
  return x;
}

TEST(ButterworthOwnBuffers, ResetAndDefaults) {
  Ctf f;
  EXPECT_EQ(f.harmonicCount, 3);
  EXPECT_EQ(f.cascadeBuffer, nullptr);
  EXPECT_EQ(f.passBufferLength, 0);
  for (const filter_iirspec& s : f.filterSlots) {
    EXPECT_EQ(s.kind, -1);
    EXPECT_EQ(s.spareFlag, 1);
    EXPECT_EQ(s.enabled, 0);
    // Index 19 is the last of the 20 places the reset sets.
    EXPECT_EQ(s.numerator[19], 1.0);
    EXPECT_EQ(s.denominator[19], 1.0);
  }
  f.filterSlots[7].denominator[30] = 7.0;
  f.filterSlots[7].sampleRate = 500;
  EXPECT_EQ(f.resetFilterSettings(), 1);
  EXPECT_EQ(f.filterSlots[7].denominator[30], 7.0);  // beyond the 20 places reset
  EXPECT_EQ(f.filterSlots[7].sampleRate, 0);

  f.filterSlots[0].sampleRate = 2000;
  ASSERT_EQ(f.defaultCtfButterworthFilter(), 1);
  struct Expect {
    int slot, kind, order;
    double low, high;
  } cases[] = {{0, 0, 4, 0, 60}, {1, 1, 4, 1, 0}, {2, 2, 4, 0.01, 63}, {3, 3, 4, 57, 63},
               {4, 3, 2, 57, 63}, {63, 3, 2, 3597, 3603}};
  // Slots 4 and 63 fit 60 * (slot - 3) with 3 Hz on either side: slot 63 gives 60 * 60 = 3600,
  // hence 3597 to 3603.
  for (const Expect& e : cases) {
    const filter_iirspec& s = f.filterSlots[e.slot];
    EXPECT_EQ(s.enabled, 1) << e.slot;
    EXPECT_EQ(s.kind, e.kind) << e.slot;
    EXPECT_EQ(s.order, e.order) << e.slot;
    EXPECT_DOUBLE_EQ(s.freqLow, e.low) << e.slot;
    EXPECT_DOUBLE_EQ(s.freqHigh, e.high) << e.slot;
    EXPECT_EQ(s.coefCount, 0);
  }
  // The rate set before the call survives the defaults, whereas resetFilterSettings clears it.
  EXPECT_EQ(f.filterSlots[0].sampleRate, 2000);
  EXPECT_EQ(f.filterSlots[64].enabled, 0);
}

TEST(ButterworthOwnBuffers, SlotFromTheCaller) {
  Ctf f;
  filter_iirspec bs{};
  bs.kind = 3;
  bs.freqLow = 45;
  bs.freqHigh = 55;
  bs.order = 2;
  bs.sampleRate = 500;
  // The kind picks the destination: kind 3 lands in slot 3, and a kind of 4 is refused with 0, as
  // a null pointer is.
  EXPECT_EQ(f.setCtfButterworthIirFilterCoef(&bs), 1);
  EXPECT_EQ(f.filterSlots[3].freqLow, 45);
  EXPECT_EQ(f.filterSlots[3].sampleRate, 500);
  for (int i : {0, 1, 2, 4}) EXPECT_EQ(f.filterSlots[i].kind, -1) << i;
  bs.kind = 4;
  EXPECT_EQ(f.setCtfButterworthIirFilterCoef(&bs), 0);
  EXPECT_EQ(f.setCtfButterworthIirFilterCoef(nullptr), 0);
}

TEST(ButterworthOwnBuffers, InPlaceCascadeMatchesTheCallerBufferFilter) {
  const int n = 1500;
  const std::vector<double> x = signal(n);
  Reference r;
  lowAndHigh(r);
  std::vector<double> a = x, b(n), t(n);
  double* data = a.data();
  double* work = b.data();
  ASSERT_EQ(r.ctfFilterQv(data, work, t.data(), n), 1);
  // Read through data rather than a, so the result is right even if the call leaves data pointing
  // at the other buffer.
  const std::vector<double> want(data, data + n);

  Ctf f;
  lowAndHigh(f);
  std::vector<double> d = x;
  // The count of 8 takes in six disabled slots, which this pass skips without a message;
  // ctfFilterIOF reports a disabled slot within its count.
  ASSERT_EQ(f.ctfFilterStd(d.data(), n, 8, f.filterSlots), 1);
  EXPECT_EQ(d, want);
  double* cascade = f.cascadeBuffer;
  double* pass = f.passBuffer;
  EXPECT_EQ(f.cascadeBufferLength, n);
  EXPECT_EQ(f.passBufferLength, n);

  // The same length reuses the buffers; another length sizes them anew.
  d = x;
  ASSERT_EQ(f.ctfFilterStd(d.data(), n, 8, f.filterSlots), 1);
  EXPECT_EQ(f.cascadeBuffer, cascade);
  EXPECT_EQ(f.passBuffer, pass);
  EXPECT_EQ(d, want);
  std::vector<double> shorter(x.begin(), x.begin() + 700);
  ASSERT_EQ(f.ctfFilterStd(shorter.data(), 700, 8, f.filterSlots), 1);
  EXPECT_EQ(f.cascadeBufferLength, 700);
  EXPECT_EQ(f.passBufferLength, 700);
  EXPECT_EQ(f.cleanTmpAry(), 1);
  EXPECT_EQ(f.cascadeBuffer, nullptr);
  EXPECT_EQ(f.cascadeBufferLength, 0);

  // No enabled slot among the first count.
  std::vector<double> keep = x;
  // Slots 0 and 1 are still enabled, but a count of 0 leaves them out, so the data stay as they
  // were.
  EXPECT_EQ(f.ctfFilterStd(keep.data(), n, 0, f.filterSlots), 0);
  EXPECT_EQ(keep, x);
}

TEST(ButterworthOwnBuffers, InOutCascadeOverAllOfTheFirstSlots) {
  testsupport::MessageBoxRecorder boxes;
  const int n = 1500;
  const std::vector<double> x = signal(n);
  Ctf f;
  lowAndHigh(f);
  std::vector<double> want = x;
  Ctf g;
  lowAndHigh(g);
  ASSERT_EQ(g.ctfFilterStd(want.data(), n, 2, g.filterSlots), 1);

  std::vector<double> in = x, out(n, 0);
  ASSERT_EQ(f.ctfFilterIOF(in.data(), out.data(), n, f.filterSlots, 2), 1);
  EXPECT_EQ(out, want);
  EXPECT_EQ(in, x);
  EXPECT_EQ(f.outputBufferLength, n);
  EXPECT_EQ(boxes.count(), 0u);

  // Three slots with the third disabled: it passes its input through and says so.
  ASSERT_EQ(f.ctfFilterIOF(in.data(), out.data(), n, f.filterSlots, 3), 1);
  EXPECT_EQ(out, want);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Do filter zeroPhaseShiftIIRDigitFilter error!"));

  // Cleared first, so that finding x in out proves this call copied the input although it returned
  // 0.
  std::fill(out.begin(), out.end(), 0);
  EXPECT_EQ(f.ctfFilterIOF(in.data(), out.data(), n, f.filterSlots, 0), 0);
  EXPECT_EQ(out, x);
}

TEST(ButterworthOwnBuffers, AssignmentAndCopyKeepBuffersApart) {
  const int n = 400;
  Ctf a;
  lowAndHigh(a);
  std::vector<double> d = signal(n), out(n);
  a.ctfFilterStd(d.data(), n, 8, a.filterSlots);
  a.ctfFilterIOF(d.data(), out.data(), n, a.filterSlots, 2);
  Ctf b;
  std::vector<double> e = signal(n);
  lowAndHigh(b);
  b.ctfFilterStd(e.data(), 300, 8, b.filterSlots);
  b.ctfFilterIOF(e.data(), out.data(), 300, b.filterSlots, 2);
  double* bOutput = b.outputBuffer;
  // Differs from the 40 in a, so the check after the assignment can tell that the slots were
  // copied.
  b.filterSlots[0].freqHigh = 10;
  b = a;
  EXPECT_EQ(b.filterSlots[0].freqHigh, 40);
  // Where a had a buffer, b gets an empty one of its own.
  EXPECT_NE(b.cascadeBuffer, nullptr);
  EXPECT_NE(b.cascadeBuffer, a.cascadeBuffer);
  // Length 0 makes the next run size the buffer; a length of 400 taken over from a would claim
  // room this buffer does not have.
  EXPECT_EQ(b.cascadeBufferLength, 0);
  EXPECT_NE(b.passBuffer, nullptr);
  EXPECT_NE(b.passBuffer, a.passBuffer);
  EXPECT_EQ(b.passBufferLength, 0);
  EXPECT_EQ(b.outputBuffer, bOutput);  // left as it was
  // Pointer and length stay a matching pair from b's own run of 300 samples.
  EXPECT_EQ(b.outputBufferLength, 300);
  // Where the source has none, none is made.
  Ctf empty;
  b = empty;
  EXPECT_EQ(b.cascadeBuffer, nullptr);
  EXPECT_EQ(b.passBuffer, nullptr);
  b = a;
  // Unlike assignment, copy construction makes no cascade buffer even though the source has one;
  // the settings come across, and the first run creates what it needs.
  Ctf c(a);
  EXPECT_EQ(c.cascadeBuffer, nullptr);
  EXPECT_EQ(c.filterSlots[1].freqLow, 2);
  std::vector<double> f1 = signal(n), f2 = signal(n);
  a.ctfFilterStd(f1.data(), n, 8, a.filterSlots);
  c.ctfFilterStd(f2.data(), n, 8, c.filterSlots);
  EXPECT_EQ(f1, f2);
  std::vector<double> f3 = signal(n);
  ASSERT_EQ(b.ctfFilterStd(f3.data(), n, 8, b.filterSlots), 1);  // sized again on use
  EXPECT_EQ(b.cascadeBufferLength, n);
  EXPECT_EQ(f3, f1);
}

// When the empty cascade buffer cannot be had the assignment says so and stops there: the
// slots are copied, the pass buffer is not touched.
TEST(ButterworthOwnBuffers, AssignmentWithoutMemorySaysSo) {
  const int n = 200;
  Ctf a, b;
  lowAndHigh(a);
  lowAndHigh(b);
  std::vector<double> d = signal(n);
  ASSERT_EQ(a.ctfFilterStd(d.data(), n, 8, a.filterSlots), 1);
  ASSERT_EQ(b.ctfFilterStd(d.data(), n, 8, b.filterSlots), 1);
  double* bPass = b.passBuffer;
  a.filterSlots[0].freqHigh = 30;
  testsupport::MessageBoxRecorder boxes;
  {
    // The failure lasts only for this block, so the checks below can allocate again; happened()
    // confirms that the assignment really met the failing allocation.
    allocfail::FailNothrowAllocation fail;
    b = a;
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Is there enough memory for filter!")});
  EXPECT_EQ(b.filterSlots[0].freqHigh, 30);
  // The old cascade buffer is gone before the new one is requested, so after the failure pointer
  // and length agree on having nothing.
  EXPECT_EQ(b.cascadeBuffer, nullptr);
  EXPECT_EQ(b.cascadeBufferLength, 0);
  EXPECT_EQ(b.passBuffer, bPass);
  EXPECT_EQ(b.passBufferLength, n);
}

}  // namespace
