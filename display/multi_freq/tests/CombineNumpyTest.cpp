// Combining two channels' frequency data and the frequency of each value against NumPy
// (scripts/make_wave_set_goldens.py).
#include "display/multi_freq/DrawFreqMC.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

#include "display/multi_freq/tests/CombineGoldens.inc"

std::unique_ptr<CMDChannelqv> channelWith(const double* re, const double* im, INT64 n) {
  auto c = std::make_unique<CMDChannelqv>();
  auto* d = static_cast<CFreqDataChnlqv*>(c->getFreqChnl(true, 0));
  // The expected-value arrays are const, so the casts hold only while setRealImag just reads
  // through these pointers. Both arrays must have at least n values.
  d->setRealImag(const_cast<double*>(re), const_cast<double*>(im), n, 0, 0);
  d->backupData();
  return c;
}

}  // namespace

TEST(MultiFreqNumpy, CombinedSpectraAgreeWithComplexArithmetic) {
  CArrayMEDataSetqv list;
  list.addNewData(new CMEGDataqv());
  list.setCurrentSession(0);
  auto a = channelWith(kARe, kAIm, static_cast<INT64>(std::size(kARe)));
  auto b = channelWith(kBRe, kBIm, static_cast<INT64>(std::size(kBRe)));
  struct Case {
    int op;
    const double *re, *im, *abs, *arg;
  };
  // Each row pairs an operatorID with its expected results: 0 is the difference, 1 the sum and 2
  // the product.
  const Case cases[] = {{0, kDifferenceRe, kDifferenceIm, kDifferenceAbs, kDifferenceArg},
                        {1, kSumRe, kSumIm, kSumAbs, kSumArg},
                        {2, kProductRe, kProductIm, kProductAbs, kProductArg}};
  for (const Case& c : cases) {
    // A fresh drawer for each case makes entries[0] the result of this operation.
    CDrawFreqMC d;
    d.datasets = &list;
    d.operatorID = c.op;
    ASSERT_EQ(d.addTwoFreqChnl2MultiFreq(a.get(), 0, b.get(), 0, "z"), 1);
    const CFreqDataChnlqv& z = *d.entries[0]->freqData;
    // This stops the test before the loop on a wrong count, since m_nFreq bounds the indexing into
    // the expected arrays.
    ASSERT_EQ(z.m_nFreq, static_cast<INT64>(std::size(kBRe)));
    for (INT64 i = 0; i < z.m_nFreq; ++i) {
      EXPECT_NEAR(z.m_real[i], c.re[i], 1e-12) << c.op << " " << i;
      EXPECT_NEAR(z.m_imag[i], c.im[i], 1e-12);
      EXPECT_NEAR(z.m_magnitude[i], c.abs[i], 1e-12);
      EXPECT_NEAR(z.m_angle[i], c.arg[i], 1e-12);
      // The backup magnitude has to match the combined result as well, not just the working copy.
      EXPECT_NEAR(z.m_bkMagnitude[i], c.abs[i], 1e-12);
    }
  }
}

TEST(MultiFreqNumpy, FrequencyOfEachValueIsRfftfreq) {
  CDrawFreqMC d;
  auto* e = new CFreqShowData;
  e->freqData = new CFreqDataChnlqv;
  // A transform of kRfftLength samples at kRfftRate, as the Fourier transform records it.
  e->freqData->m_freqMin = 0;
  // Half the rate over half the length gives the bin spacing: 100 Hz and 50 samples make 50 / 25 =
  // 2 Hz, the same as 100 / 50.
  e->freqData->m_freqMax = kRfftRate * 0.5;
  e->freqData->m_halfPts = kRfftLength / 2;
  // The entry is put in directly, with no dataset list set, so the frequencies are tested without
  // combining channels.
  d.entries = {e};
  for (size_t i = 0; i < std::size(kRfftFreq); ++i)
    ASSERT_NEAR(d.frequencyOf(static_cast<INT64>(i)), kRfftFreq[i], 1e-9) << i;
}
