// Computed fields through the full forward model agree with the lead fields the same model
// computed, for Cartesian and for tangential moments.
#include "source/solver_core/meg/MMomToBcmp.h"

#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

// Computes the field of one fixed moment twice for each voxel inside the model, once by combining
// stored lead fields and once by a forward calculation, and requires both to agree to rounding.
// The grid, channels and sphere are set before the lead-field scan, and the field model is set up
// from the scanned data. The whole chain runs for three components and again for two tangential
// ones.
TEST(MomToBcmpForward, TheFieldOfAMomentIsItsLeadFieldCombination) {
  const double centre[3] = {0.0, 40.0, 0.0};
  for (int components : {3, 2}) {
    SCOPED_TRACE(components);
    CMDTrialqv trial;
    fwdtest::build(trial, fwdtest::helmet(24, centre, 100.0, 50.0, 0, 9.0));
    CGrid3D grid;
    grid.width = 2;
    grid.height = 2;
    grid.depth = 2;
    grid.startX = -20;
    grid.startY = 25;
    grid.startZ = -15;
    grid.step = 20;
    grid.getTotalGrid();
    CMDataForwardqv data;
    ASSERT_EQ(data.initFwdPosGrd(&grid), 1);
    ASSERT_EQ(data.initFwdChn(nullptr, &trial, 0, 0, 0), 1);
    data.userSphere.setSphere(centre[0], centre[1], centre[2], 90.0);
    data.sphereModel = 1;
    data.constrained = 0;
    data.applySnsGain = 0;
    data.tangential = components == 2 ? 1 : 0;
    ASSERT_EQ(data.prepare4VoxSnsLfdScan(components), 1);
    ASSERT_EQ(data.getNumLf(), components);
    CMMomToBcmpqv model;
    model.useReferenceSensors = 0;
    ASSERT_EQ(model.gridDewarLfx(&data), 1);
    // The moment has three entries in both passes, including the one with two lead-field
    // components.
    const double m[3] = {2e-8, -1e-8, 3e-8};
    for (int64_t v = 0; v < data.getNumSrc(); ++v) {
      CFISrcSnsLf* holder = data.getVoxSnsLfx4ID(v);
      if (holder->isVoxOut()) continue;
      std::vector<double> viaModel(static_cast<size_t>(data.getNumSns())), viaLeadField(viaModel.size());
      ASSERT_EQ(model.getBcmp4MomLfd01(holder, m, viaLeadField.data()), 1);
      ASSERT_EQ(model.getBcmp4MomFwd01(&data, holder, m, viaModel.data()), 1);
      double scale = 0.0, worst = 0.0;
      for (size_t j = 0; j < viaModel.size(); ++j) {
        scale = std::max(scale, std::fabs(viaLeadField[j]));
        worst = std::max(worst, std::fabs(viaModel[j] - viaLeadField[j]));
        // The forward calculation also leaves its field in the record, so it runs second and the
        // stored values are compared with its output exactly.
        EXPECT_EQ(holder->snsLf[j].bcmp, viaModel[j]);
      }
      // A zero field would make the relative bound below meaningless.
      ASSERT_GT(scale, 0.0);
      EXPECT_LT(worst, 1e-12 * scale) << "voxel " << v;
    }
  }
}
