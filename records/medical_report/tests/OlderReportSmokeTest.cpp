/*
 * Checks that a report without a setup window has two pages.
 */
#include "records/medical_report/MedicalReportFace.h"

#include <gtest/gtest.h>

TEST(OlderReportSmoke, Builds) {
  older_report::CMedicalReportFaceqv face;
  EXPECT_EQ(face.getTotalPage(), 2);
}
