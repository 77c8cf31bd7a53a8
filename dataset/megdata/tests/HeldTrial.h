// Checks for a trial pointer that an operation keeps across opening other trials: it must be
// the trial the dataset holds now, never one the trial store unloaded (the tests' unload check
// keeps those at their own address, emptied, so a kept pointer shows in every build).
#pragma once

#include "dataset/megdata/MEGData.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

namespace heldtrial {

// `held` is the dataset's current trial, the one at `index`, loaded with its channels.
inline ::testing::AssertionResult isCurrentTrial(const CMEGData& data, const CMDTrialqv* held, int index) {
  if (held == nullptr) return ::testing::AssertionFailure() << "no trial is held";
  if (CTrialSlots::wasUnloaded(held))
    return ::testing::AssertionFailure() << "the trial held was unloaded when another trial was opened";
  if (data.getCurrentTrialIndx() != index)
    return ::testing::AssertionFailure() << "trial " << data.getCurrentTrialIndx() << " is current, not " << index;
  if (data.getCurrentTrialPt() != held)
    return ::testing::AssertionFailure() << "the trial held is not the dataset's current trial";
  if (held->getTotalChannel() <= 0) return ::testing::AssertionFailure() << "the trial held has no channels";
  return ::testing::AssertionSuccess();
}

}  // namespace heldtrial
