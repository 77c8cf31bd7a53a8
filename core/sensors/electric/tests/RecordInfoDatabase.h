// The 55 members of the record information's database record in their stored order, for the
// record information tests: a fixture writer and a checker walk the same list.
#pragma once

#include "core/sensors/electric/MEGRecordInfo.h"
#include "core/sensors/electric/tests/HandBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

namespace recordinfotest {

using Member = std::variant<CString*, int*, double*, uint16_t*>;

// The pointers refer into r and are valid only while it lives. The position in this list is the
// index i that the value functions use, so moving or inserting a member changes the fixture value
// of those after it as well as the byte order.
inline std::vector<Member> databaseMembers(CMEGRecordInfo& r) {
  return {&r.patientInfo, &r.patientUid, &r.patientNameFirst, &r.patientNameMiddle, &r.patientNameLast,
          &r.patientId, &r.patientBirthDate, &r.patientSex, &r.patientPacsName, &r.patientPacsUid,
          &r.patientInstitute, &r.procedureInfo, &r.procedureVersion, &r.procedureUid,
          &r.procedureAccessionNumber, &r.procedureTitle, &r.procedureSite, &r.procedureStatus,
          &r.procedureType, &r.procedureStartedDateTime, &r.procedureClosedDateTime, &r.procedureComments,
          &r.procedureLocation, &r.procedureIsInDb, &r.datasetInfo, &r.datasetVersion, &r.datasetUid,
          &r.datasetPatientUid, &r.datasetProcedureUid, &r.datasetStatus, &r.datasetRpFile,
          &r.datasetProcStepTitle, &r.datasetProcStepProtocol, &r.datasetProcStepDescription,
          &r.datasetCollectionDateTime, &r.datasetCollectionSoftware, &r.datasetCreatorDateTime,
          &r.datasetCreatorSoftware, &r.datasetKeywords, &r.datasetComments, &r.datasetOperatorName,
          &r.datasetLastModifiedDateTime, &r.datasetNominalHcPositions, &r.datasetCoefsFileName,
          &r.datasetSensorsFileName, &r.datasetSystem, &r.datasetSystemType, &r.datasetLowerBandwidth,
          &r.datasetUpperBandwidth, &r.datasetIsInDb, &r.datasetHzMode, &r.datasetMotionTolerance,
          &r.datasetMaxHeadMotion, &r.datasetMaxHeadMotionTrial, &r.datasetMaxHeadMotionCoil};
}

// The value that member i gets in the fixtures: distinct per member, shifted by `seed`.
inline std::u16string textValue(size_t i, int seed) {
  // The letter repeats after 26 members and the digit counts the rounds, which keeps texts
  // distinct: index 27 with seed 0 gives "dbB1a". A seed from 0 to 25 keeps the last character a
  // lowercase letter.
  return u"db" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
         std::u16string(1, static_cast<char16_t>(u'0' + i / 26)) + std::u16string(1, static_cast<char16_t>(u'a' + seed));
}
// Seeds lie 1000 apart, more than the number of members, so values of different seeds cannot meet:
// index 23 gives 1023 for seed 0 and 2023 for seed 1.
inline int intValue(size_t i, int seed) { return 1000 * (seed + 1) + static_cast<int>(i); }
// Halves are exact in binary, so the checker can compare with plain equality; index 47 with seed 1
// gives 147.5.
inline double doubleValue(size_t i, int seed) { return 0.5 + static_cast<double>(i) + 100.0 * seed; }
// Values above 32767 show up a member that is handled as signed 16-bit. The sum of index and seed
// must stay at or below 5535 to fit the type.
inline uint16_t wordValue(size_t i, int seed) { return static_cast<uint16_t>(60000 + i + seed); }

// Gives every database member its fixture value.
inline void setDatabase(CMEGRecordInfo& r, int seed) {
  auto members = databaseMembers(r);
  for (size_t i = 0; i < members.size(); ++i) {
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          // The branch is chosen at compile time from the pointer type. Types not named here end
          // in the last branch, so a new alternative in Member needs its own branch here and in
          // the two functions below.
          if constexpr (std::is_same_v<T, CString>) {
            *p = CString(textValue(i, seed));
          } else if constexpr (std::is_same_v<T, int>) {
            *p = intValue(i, seed);
          } else if constexpr (std::is_same_v<T, double>) {
            *p = doubleValue(i, seed);
          } else {
            *p = wordValue(i, seed);
          }
        },
        members[i]);
  }
}

inline void expectDatabase(CMEGRecordInfo& r, int seed) {
  // Needs a non-const record because the list holds plain pointers, though the values are only
  // read.
  auto members = databaseMembers(r);
  for (size_t i = 0; i < members.size(); ++i) {
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, CString>) {
            // The index in the message is the position in databaseMembers, which identifies the
            // failing member.
            EXPECT_EQ(*p, CString(textValue(i, seed))) << "database member " << i;
          } else if constexpr (std::is_same_v<T, int>) {
            EXPECT_EQ(*p, intValue(i, seed)) << "database member " << i;
          } else if constexpr (std::is_same_v<T, double>) {
            EXPECT_EQ(*p, doubleValue(i, seed)) << "database member " << i;
          } else {
            EXPECT_EQ(*p, wordValue(i, seed)) << "database member " << i;
          }
        },
        members[i]);
  }
}

// The database section as the archive holds it: each member in its order and type.
inline handbytes::Bytes databaseBytes(int seed) {
  CMEGRecordInfo shape;  // only the member types are taken from it
  auto members = databaseMembers(shape);
  handbytes::Bytes b;
  // Appends the values in list order with the width of each member's type, using the same value
  // functions as setDatabase. For one seed, these bytes and a record filled by setDatabase
  // therefore describe the same data.
  for (size_t i = 0; i < members.size(); ++i) {
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, CString>) {
            b.str(textValue(i, seed));
          } else if constexpr (std::is_same_v<T, int>) {
            b.i32(intValue(i, seed));
          } else if constexpr (std::is_same_v<T, double>) {
            b.f64(doubleValue(i, seed));
          } else {
            b.u16(wordValue(i, seed));
          }
        },
        members[i]);
  }
  return b;
}

}  // namespace recordinfotest
