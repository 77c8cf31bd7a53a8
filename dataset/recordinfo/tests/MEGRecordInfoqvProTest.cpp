/*
 * Checks the record archive, its text view and its assignment against a record written by hand.
 * Section builders give the expected bytes, and fillRecord sets the same values on an object, so
 * storing must yield those bytes and loading must yield those values. fillOther supplies
 * deliberately different values, which lets a test tell a field that was loaded from one that kept
 * its old content. The builders and fillRecord have to be changed together, in the section order
 * that serialize uses. The remaining tests feed damaged, older or cut records and look at the
 * result, the message shown and what the object holds afterwards.
 */
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "dataset/coefficients/tests/CoefficientBytes.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgRichInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

// Used in both the coefficient bytes and the set that fillRecord builds, so the two stay equal.
constexpr uint32_t kG1BR = 0x47314252;
// Repeats the text of a constant local to the implementation file; a change of the message has to
// be made in both places.
constexpr const char* kNotRecord = "The opened file is not recording information file or corrupted!";

// The database texts, in archive order, each one distinct.
const char* const kPatientTexts[] = {"PInfo", "PUid", "PFirst", "PMiddle", "PLast", "PId", "PBirth"};
// Sixteen texts, paired by index with the field pointers in fillRecord; adding one means extending
// that array and its loop bound too.
const char* const kDatasetTexts[] = {"DUid",     "DPatUid",  "DProcUid", "DStatus", "DRp",     "DStepTitle",
                                     "DStepProt", "DStepDesc", "DCollDt", "DCollSw", "DCreDt",  "DCreSw",
                                     "DKeys",    "DComm",    "DOper",    "DLastMod"};

// The parameter array is allocated only when there are parameters. An empty vector therefore gives
// a record without an array, which is stored differently from a record with an array of length
// zero.
ONLINE_FILTER_INFO* makeFilter(int cls, double freq, int type, std::vector<double> params) {
  auto* f = new ONLINE_FILTER_INFO;
  f->filterClass = cls;
  f->frequency = freq;
  f->filterType = type;
  f->paramCount = static_cast<int>(params.size());
  if (!params.empty()) {
    f->params = new double[params.size()];
    for (size_t i = 0; i < params.size(); ++i) f->params[i] = params[i];
  }
  return f;
}

// The list holds untyped pointers, so the entry is cast back. The result is null for an empty
// slot, and callers must pick an index that holds a record before using it.
ONLINE_FILTER_INFO* filterAt(CMEGRecordInfo& r, INT_PTR i) {
  return static_cast<ONLINE_FILTER_INFO*>(r.filterInfos.GetAt(i));
}

// ---- The record written out field by field. ----

Bytes backupBytes() { return Bytes().i64(1001).i64(1002).f64(1003.5).i32(1004).i64(1005); }

// The nested coefficient archive, with its own tag and version: one set for MLC11 with the single
// coefficient 0.5 for BG1, as fillRecord builds it.
Bytes coefficientBytes() {
  Bytes b;
  b.str("SENSORCOEFFICIENTQV").i32(20080104).i32(1).i32(0).i32(1).i32(1);
  b.append(coeftest::setRecord("MLC11", kG1BR, 1, {{0, "BG1", 0.5}}));
  return b;
}

// The whole basic section, not just the timing: seven counts 11 to 17, then the coefficient sets,
// then four timing values. The sets must stay in the middle, because serialize01Basic reads them
// between serializeCounts and serializeTiming.
Bytes timingBytes() {
  Bytes b;
  for (int v = 11; v <= 17; ++v) b.i32(v);
  b.append(coefficientBytes());
  return b.i64(2001).i64(2002).f64(2003.25).f64(2004.75);
}

// The description length 9 is on purpose not the length of "RunDesc", which has 7 characters: the
// number is a stored field of its own and must come back as written, not recomputed from the text.
Bytes acquisitionBytes() {
  Bytes b;
  b.i32(21).i32(22).i32(23).i32(24);
  for (const char* s : {"App", "Origin", "Desc", "Date", "Time", "Run", "Title", "Instr", "Coll", "Subject",
                        "Oper", "Sensors"}) {
    b.str(s);
  }
  return b.i32(9).str("RunDesc").i32(100);
}

// The primary trigger has its top bit set, so it is negative as an int; it shows that all 32 bits
// survive. The mask 49 follows the eight secondary triggers 41 to 48, and moving it would shift
// those values by one.
Bytes triggerBytes() {
  Bytes b;
  b.i32(31).i32(32).u32(0x80000021u);
  for (int v = 41; v <= 48; ++v) b.i32(v);
  return b.i32(49);  // polarity mask
}

// Five filter values, then a 64-bit slot count of 3. Each slot starts with a presence flag; a
// present one goes on with class, frequency, type, parameter count and a second flag telling
// whether a parameter array follows. The first slot reads 1, 61, 62.5, 63, count 2, flag 1, then
// 64.5 and 65.5.
Bytes filterBytes() {
  Bytes b;
  b.f64s({51.5, 52.5, 53.5, 54.5, 55.5}).i64(3);
  b.i32(1).i32(61).f64(62.5).i32(63).i32(2).i32(1).f64(64.5).f64(65.5);
  b.i32(0);                                           // empty slot
  b.i32(1).i32(71).f64(72.5).i32(73).i32(0).i32(0);  // no parameters
  return b;
}

// Texts and numbers alternate here without tags between them, so one missing or extra entry
// misplaces all that follow. The head motion trial, 314, is 16 bits wide, unlike the 32-bit
// integers around it.
Bytes databaseBytes() {
  Bytes b;
  for (const char* s : kPatientTexts) b.str(s);
  b.i32(301).str("PPacs").str("PPacsUid").str("PInst");
  b.str("RInfo").i32(302).str("RUid").str("RAcc").str("RTitle").str("RSite").i32(303).i32(304);
  b.str("RStart").str("RClose").str("RComm").str("RLoc").i32(305);
  b.str("DInfo").i32(306);
  for (const char* s : kDatasetTexts) b.str(s);
  b.i32(307).str("DCoefs").str("DSensors").str("DSys").str("DSysType").f64(308.5).f64(309.5);
  b.i32(310).i32(311).f64(312.5).f64(313.5).u16(314).str("DCoil");
  return b;
}

// Two integers and four doubles, 40 bytes, present only in versions 20140513 and 20160320.
Bytes tailBytes() { return Bytes().i32(81).i32(82).f64s({83.5, 84.5, 85.5, 86.5}); }

Bytes header(int version) { return Bytes().str("MEGRECORDINFO").i32(version); }

// The sections in the order in which serialize20160320 runs them. Several tests compare with these
// bytes, so a layout change shows up here first.
Bytes currentRecord() {
  return header(20160320)
      .append(backupBytes())
      .append(timingBytes())
      .append(acquisitionBytes())
      .append(triggerBytes())
      .append(filterBytes())
      .append(databaseBytes())
      .append(tailBytes());
}

// ---- The same values set on an object. ----

void fillRecord(CMEGRecordInfoqvProqv& r) {
  // Each value below equals the one the byte builders write for the same field.
  r.orgSamplesPerTrial = 1001;
  r.orgPreTrigPts = 1002;
  r.orgSampleRate = 1003.5;
  r.resampleByAveraging = 1004;
  r.resampleRatio = 1005;
  int* counts[] = {&r.trials, &r.trialsDone, &r.trialsDisplay, &r.saveTrials, &r.trials4Avrg,
                   &r.averageTrigValue, &r.channels};
  // Gives 11 to 17, in the order in which the counts are stored.
  for (int i = 0; i < 7; ++i) *counts[i] = 11 + i;
  CCoefficientManagerqv* coef = r.getSensorCoefficientqv();
  // The set is put into the array directly, so the set count and current index have to be set by
  // hand to match it. It is added to what is already there: a second call on the same record would
  // leave two sets.
  auto* set = new CCoefficientDataqv;
  set->m_sensorName = "MLC11";
  set->m_coefType = kG1BR;
  set->m_nCoef = 1;
  set->m_refName[0] = "BG1";
  set->m_coef[0] = 0.5;
  coef->m_sets.Add(set);
  coef->m_nSets = 1;
  coef->m_currentIndex = 0;
  r.samplesPerTrial = 2001;
  r.preTrigPts = 2002;
  r.sampleRate = 2003.25;
  r.epochTime = 2004.75;

  r.acceptReject = 21;
  r.runTimeDisplay = 22;
  r.zeroHead = 23;
  r.artifactMode = 24;
  r.appName = "App";
  r.dataOrigin = "Origin";
  r.dataDescription = "Desc";
  r.dataDate = "Date";
  r.dataTime = "Time";
  r.runName = "Run";
  r.runTitle = "Title";
  r.instruments = "Instr";
  r.collectionDescriptor = "Coll";
  r.subjectId = "Subject";
  r.operatorName = "Oper";
  r.sensorFileName = "Sensors";
  r.runDescriptionLength = 9;
  r.runDescription = "RunDesc";
  r.deviceValue = 100;

  r.triggerMode = 31;
  r.triggerParam = 32;
  r.primaryTrigger = static_cast<int>(0x80000021u);
  for (int i = 0; i < 8; ++i) r.secondaryTriggers[i] = 41 + i;
  r.triggerMask = 49;

  r.onlineFilterValue1 = 51.5;
  r.onlineFilterValue2 = 52.5;
  r.onlineFilterValue3 = 53.5;
  r.onlineFilterValue4 = 54.5;
  r.onlineFilterValue5 = 55.5;
  // Empties the list first, so that the record holds exactly the three slots added below.
  r.clearFilterInfo();
  r.filterInfos.Add(makeFilter(61, 62.5, 63, {64.5, 65.5}));
  // An empty slot is legal in memory. It is stored as a lone zero flag and dropped on loading, so
  // three slots come back as two.
  r.filterInfos.Add(nullptr);
  r.filterInfos.Add(makeFilter(71, 72.5, 73, {}));

  CString* patient[] = {&r.patientInfo, &r.patientUid, &r.patientNameFirst, &r.patientNameMiddle,
                        &r.patientNameLast, &r.patientId, &r.patientBirthDate};
  for (int i = 0; i < 7; ++i) *patient[i] = kPatientTexts[i];
  r.patientSex = 301;
  r.patientPacsName = "PPacs";
  r.patientPacsUid = "PPacsUid";
  r.patientInstitute = "PInst";
  r.procedureInfo = "RInfo";
  r.procedureVersion = 302;
  r.procedureUid = "RUid";
  r.procedureAccessionNumber = "RAcc";
  r.procedureTitle = "RTitle";
  r.procedureSite = "RSite";
  r.procedureStatus = 303;
  r.procedureType = 304;
  r.procedureStartedDateTime = "RStart";
  r.procedureClosedDateTime = "RClose";
  r.procedureComments = "RComm";
  r.procedureLocation = "RLoc";
  r.procedureIsInDb = 305;
  r.datasetInfo = "DInfo";
  r.datasetVersion = 306;
  CString* dataset[] = {&r.datasetUid, &r.datasetPatientUid, &r.datasetProcedureUid, &r.datasetStatus,
                        &r.datasetRpFile, &r.datasetProcStepTitle, &r.datasetProcStepProtocol,
                        &r.datasetProcStepDescription, &r.datasetCollectionDateTime,
                        &r.datasetCollectionSoftware, &r.datasetCreatorDateTime, &r.datasetCreatorSoftware,
                        &r.datasetKeywords, &r.datasetComments, &r.datasetOperatorName,
                        &r.datasetLastModifiedDateTime};
  for (int i = 0; i < 16; ++i) *dataset[i] = kDatasetTexts[i];
  r.datasetNominalHcPositions = 307;
  r.datasetCoefsFileName = "DCoefs";
  r.datasetSensorsFileName = "DSensors";
  r.datasetSystem = "DSys";
  r.datasetSystemType = "DSysType";
  r.datasetLowerBandwidth = 308.5;
  r.datasetUpperBandwidth = 309.5;
  r.datasetIsInDb = 310;
  r.datasetHzMode = 311;
  r.datasetMotionTolerance = 312.5;
  r.datasetMaxHeadMotion = 313.5;
  r.datasetMaxHeadMotionTrial = 314;
  r.datasetMaxHeadMotionCoil = "DCoil";

  r.tailInt1 = 81;
  r.tailInt2 = 82;
  r.tailValue1 = 83.5;
  r.tailValue2 = 84.5;
  r.tailValue3 = 85.5;
  r.tailValue4 = 86.5;
}

// Values that differ from every value of the fixture, for the keeps-its-value checks.
void fillOther(CMEGRecordInfoqvProqv& r) {
  // Starts from the fixture and then overrides a selection of fields. Only an overridden field can
  // show whether it was loaded or kept, so a new check of that kind needs its own value here.
  fillRecord(r);
  r.orgSamplesPerTrial = 9001;
  r.orgPreTrigPts = 9002;
  r.orgSampleRate = 9003.5;
  r.resampleByAveraging = 9004;
  r.resampleRatio = 9005;
  r.trials = 9011;
  r.samplesPerTrial = 9021;
  r.subjectId = "OtherSubject";
  r.appName = "OtherApp";
  r.triggerMask = 9049;
  r.onlineFilterValue1 = 9051.5;
  r.onlineFilterValue2 = 9052.5;
  r.clearFilterInfo();
  r.filterInfos.Add(makeFilter(91, 92.5, 93, {94.5}));
  r.patientNameFirst = "OtherFirst";
  r.datasetMaxHeadMotionCoil = "OtherCoil";
  r.tailInt1 = 9081;
  r.tailInt2 = 9082;
  r.tailValue1 = 9083.5;
  r.tailValue4 = 9086.5;
  // A marker rather than a usable index, since the record has one set; a successful load of the
  // fixture must bring it back to 0.
  r.getSensorCoefficientqv()->m_currentIndex = 9;
}

int store(CMEGRecordInfoqvProqv& r, std::vector<BYTE>& out) {
  // Starts at -1, which serialize never returns, so a result that was not filled in cannot pass
  // for 1 or 0.
  int result = -1;
  out = storeWith([&](CArchive& ar) { return r.serialize(ar); }, &result);
  return result;
}

// When given, remaining receives the number of bytes left unread, which shows how far the loading
// got.
int load(CMEGRecordInfoqvProqv& r, const Bytes& bytes, ULONGLONG* remaining = nullptr) {
  return loadWith(bytes.b, [&](CArchive& ar) { return r.serialize(ar); }, remaining);
}

// ---- Current version, both ways. ----

TEST(MEGRecordInfoqvProArchive, StoresTheCurrentVersionFieldByField) {
  CMEGRecordInfoqvProqv r;
  fillRecord(r);
  std::vector<BYTE> bytes;
  EXPECT_EQ(store(r, bytes), 1);
  EXPECT_EQ(bytes, currentRecord().b);
}

TEST(MEGRecordInfoqvProArchive, LoadsTheCurrentVersionWithItsSectionsAndWithoutEmptySlots) {
  testsupport::MessageBoxRecorder boxes;
  CMEGRecordInfoqvProqv r;
  fillOther(r);
  // 99 is a value the load must replace; the 0 expected below then proves that the record was read
  // to its very end.
  ULONGLONG remaining = 99;
  ASSERT_EQ(load(r, currentRecord(), &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(boxes.count(), 0u);

  EXPECT_EQ(r.orgSamplesPerTrial, 1001);
  EXPECT_EQ(r.resampleRatio, 1005);
  EXPECT_EQ(r.trials, 11);
  EXPECT_EQ(r.channels, 17);
  EXPECT_EQ(r.samplesPerTrial, 2001);
  EXPECT_EQ(r.epochTime, 2004.75);
  EXPECT_EQ(r.subjectId, CString("Subject"));
  EXPECT_EQ(r.deviceValue, 100);
  EXPECT_EQ(static_cast<uint32_t>(r.primaryTrigger), 0x80000021u);
  EXPECT_EQ(r.secondaryTriggers[0], 41);
  EXPECT_EQ(r.secondaryTriggers[7], 48);
  EXPECT_EQ(r.triggerMask, 49);
  EXPECT_EQ(r.onlineFilterValue1, 51.5);
  EXPECT_EQ(r.datasetMaxHeadMotionTrial, 314);
  EXPECT_EQ(r.datasetMaxHeadMotionCoil, CString("DCoil"));
  EXPECT_EQ(r.tailInt1, 81);
  EXPECT_EQ(r.tailValue4, 86.5);

  // The empty slot is gone: two records, the second without a parameter array.
  ASSERT_EQ(r.filterInfos.GetSize(), 2);
  ONLINE_FILTER_INFO* first = filterAt(r, 0);
  EXPECT_EQ(first->filterClass, 61);
  EXPECT_EQ(first->frequency, 62.5);
  EXPECT_EQ(first->filterType, 63);
  ASSERT_EQ(first->paramCount, 2);
  ASSERT_NE(first->params, nullptr);
  EXPECT_EQ(first->params[1], 65.5);
  EXPECT_EQ(filterAt(r, 1)->filterClass, 71);
  EXPECT_EQ(filterAt(r, 1)->params, nullptr);

  CCoefficientManagerqv* coef = r.getSensorCoefficientqv();
  ASSERT_EQ(coef->m_sets.GetSize(), 1);
  EXPECT_EQ(coef->m_currentIndex, 0);
  EXPECT_EQ(static_cast<CCoefficientDataqv*>(coef->m_sets.GetAt(0))->m_sensorName, CString("MLC11"));

  // Everything loaded is stored again, except the empty slot that the list no longer holds.
  r.filterInfos.InsertAt(1, nullptr);
  // With the null slot put back at index 1 the list has its three slots again, so the bytes must
  // match the fixture completely.
  std::vector<BYTE> again;
  EXPECT_EQ(store(r, again), 1);
  EXPECT_EQ(again, currentRecord().b);
}

TEST(MEGRecordInfoqvProArchive, NewRecordAndAllEmptySlotsComeBack) {
  CMEGRecordInfoqvProqv r;
  // Two slots without records: the stored count is 2, followed by two zero flags, and loading must
  // leave an empty list rather than two null entries.
  r.filterInfos.Add(nullptr);
  r.filterInfos.Add(nullptr);
  std::vector<BYTE> bytes;
  ASSERT_EQ(store(r, bytes), 1);
  CMEGRecordInfoqvProqv back;
  // Filled beforehand, so the defaults checked below must have come from the archive, including
  // the removal of the filter and the coefficient set that were there.
  fillOther(back);
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.filterInfos.GetSize(), 0);
  EXPECT_EQ(back.subjectId, CString());
  EXPECT_EQ(back.appName, CString("Non"));
  EXPECT_EQ(back.patientNameFirst, CString());
  EXPECT_EQ(back.tailInt1, 0);
  EXPECT_EQ(back.getSensorCoefficientqv()->m_sets.GetSize(), 0);
}

// ---- Older versions. ----

struct OlderCase {
  int version;
  // Tells whether the version stores the section read by serialize00Bk, which comes right after
  // the header.
  bool backup;
  // Tells whether the version ends with the tail values.
  bool tail;
};

class MEGRecordInfoqvProOlder : public ::testing::TestWithParam<OlderCase> {};

TEST_P(MEGRecordInfoqvProOlder, ReadsItsSectionsAndKeepsTheRest) {
  const OlderCase c = GetParam();
  // Builds the record from the sections this version has. For 20090803 the counts follow the
  // header directly; reading a backup section there would take the counts for sample numbers.
  Bytes bytes = header(c.version);
  if (c.backup) bytes.append(backupBytes());
  bytes.append(timingBytes()).append(acquisitionBytes()).append(triggerBytes()).append(filterBytes());
  bytes.append(databaseBytes());
  if (c.tail) bytes.append(tailBytes());

  testsupport::MessageBoxRecorder boxes;
  CMEGRecordInfoqvProqv r;
  fillOther(r);
  ULONGLONG remaining = 99;
  ASSERT_EQ(load(r, bytes, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(boxes.count(), 0u);

  // A section missing from the version must leave its fields alone: orgSamplesPerTrial becomes
  // 1001 when the backup was stored and stays 9001 when it was not.
  EXPECT_EQ(r.orgSamplesPerTrial, c.backup ? 1001 : 9001);
  EXPECT_EQ(r.orgSampleRate, c.backup ? 1003.5 : 9003.5);
  EXPECT_EQ(r.resampleByAveraging, c.backup ? 1004 : 9004);
  EXPECT_EQ(r.resampleRatio, c.backup ? 1005 : 9005);
  EXPECT_EQ(r.tailInt1, c.tail ? 81 : 9081);
  EXPECT_EQ(r.tailInt2, c.tail ? 82 : 9082);
  EXPECT_EQ(r.tailValue1, c.tail ? 83.5 : 9083.5);
  EXPECT_EQ(r.tailValue4, c.tail ? 86.5 : 9086.5);
  // The sections every version has.
  EXPECT_EQ(r.trials, 11);
  EXPECT_EQ(r.samplesPerTrial, 2001);
  EXPECT_EQ(r.appName, CString("App"));
  EXPECT_EQ(r.triggerMask, 49);
  EXPECT_EQ(r.onlineFilterValue2, 52.5);
  EXPECT_EQ(r.filterInfos.GetSize(), 2);
  EXPECT_EQ(r.patientNameFirst, CString("PFirst"));
  EXPECT_EQ(r.datasetMaxHeadMotionCoil, CString("DCoil"));
}

INSTANTIATE_TEST_SUITE_P(Versions, MEGRecordInfoqvProOlder,
                         ::testing::Values(OlderCase{20090803, false, false}, OlderCase{20120419, true, false},
                                           OlderCase{20140513, true, true}, OlderCase{20160320, true, true}));

// ---- Refused records. ----

TEST(MEGRecordInfoqvProArchive, RefusesWrongTagsAndVersionsWithTheirMessages) {
  struct Case {
    Bytes bytes;
    const char* message;
    // Bytes left at the refusal. A wrong tag stops before the version, leaving its 4 bytes; a
    // wrong version leaves what follows it, here the backup section of 8 + 8 + 8 + 4 + 8 = 36
    // bytes.
    ULONGLONG remaining;
  };
  const Case cases[] = {
      {Bytes().str("MEGRECORDINFX").i32(20160320), kNotRecord, 4},
      {header(20181223).append(backupBytes()), "Wrong recording file format!!?", 36},  // the base's own form
      {header(20160321), "Wrong recording file format!!?", 0},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CMEGRecordInfoqvProqv r;
    fillOther(r);
    ULONGLONG remaining = 99;
    EXPECT_EQ(load(r, c.bytes, &remaining), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(remaining, c.remaining);
    // A refusal at the header comes before any section is read, so both the old numbers and the
    // old filter are still there.
    EXPECT_EQ(r.orgSamplesPerTrial, 9001);
    EXPECT_EQ(r.filterInfos.GetSize(), 1);
  }
}

TEST(MEGRecordInfoqvProArchive, UnreadableCoefficientSetsStopTheRecordWithOneMessage) {
  Bytes bytes = header(20160320).append(backupBytes());
  for (int v = 11; v <= 17; ++v) bytes.i32(v);
  // The nested tag differs in its last letter. The coefficient sets refuse it with their own
  // message, and the record must return 0 without adding a second one.
  bytes.str("SENSORCOEFFICIENTQX").i32(20080104);
  bytes.append(Bytes().i64(2001).i64(2002).f64(2003.25).f64(2004.75)).append(acquisitionBytes());
  testsupport::MessageBoxRecorder boxes;
  CMEGRecordInfoqvProqv r;
  fillOther(r);
  EXPECT_EQ(load(r, bytes), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("The opened file is not Dataset information file or corrupted!"));
  // The timing and the application name lie behind the unreadable sets, so they keep their
  // previous values although valid bytes for them follow.
  EXPECT_EQ(r.samplesPerTrial, 9021);
  EXPECT_EQ(r.appName, CString("OtherApp"));
}

// Ends with the given filter section. A test that expects a complete load appends the database and
// tail sections itself.
Bytes filterSectionRecord(const Bytes& filters) {
  return header(20160320)
      .append(backupBytes())
      .append(timingBytes())
      .append(acquisitionBytes())
      .append(triggerBytes())
      .append(filters);
}

TEST(MEGRecordInfoqvProArchive, FilterCountsBeyondTheFileAreRefusedBeforeAllocating) {
  const Bytes oneRecord = Bytes().i32(1).i32(61).f64(62.5).i32(63).i32(0).i32(0);
  struct Case {
    const char* name;
    Bytes filters;
    // Filter records in the list after the refusal. A bad slot count leaves none, as the old list
    // has already been emptied; a bad parameter count in the second slot leaves the first record.
    INT_PTR kept;
  };
  const Case cases[] = {
      {"slot count", Bytes().f64s({1, 2, 3, 4, 5}).i64(INT64_C(0x4000000000000000)).i32(0), 0},
      {"negative slot count", Bytes().f64s({1, 2, 3, 4, 5}).i64(-1).i32(0), 0},
      {"parameter count", Bytes().f64s({1, 2, 3, 4, 5}).i64(2).append(oneRecord)
                              .i32(1).i32(71).f64(72.5).i32(73).i32(0x7FFFFFFF).i32(1).f64(1.0), 1},
      {"negative parameter count", Bytes().f64s({1, 2, 3, 4, 5}).i64(2).append(oneRecord)
                                       .i32(1).i32(71).f64(72.5).i32(73).i32(-3).i32(1).f64(1.0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CMEGRecordInfoqvProqv r;
    fillOther(r);
    EXPECT_EQ(load(r, filterSectionRecord(c.filters)), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(kNotRecord));
    EXPECT_EQ(r.filterInfos.GetSize(), c.kept);
    EXPECT_EQ(r.patientNameFirst, CString("OtherFirst"));  // the database section was not read
  }
}

// A parameter array that was stored without parameters comes back as an (empty) array, so that
// storing the loaded record gives the same bytes.
TEST(MEGRecordInfoqvProArchive, AnEmptyParameterArrayIsStoredAgainAsItWas) {
  // Parameter count 0 with array flag 1: the flag, not the count, decides whether an array exists.
  const Bytes filters = Bytes().f64s({1, 2, 3, 4, 5}).i64(1).i32(1).i32(61).f64(62.5).i32(63).i32(0).i32(1);
  const Bytes record = filterSectionRecord(filters).append(databaseBytes()).append(tailBytes());
  CMEGRecordInfoqvProqv r;
  ASSERT_EQ(load(r, record), 1);
  ASSERT_EQ(r.filterInfos.GetSize(), 1);
  EXPECT_EQ(filterAt(r, 0)->paramCount, 0);
  EXPECT_NE(filterAt(r, 0)->params, nullptr);
  std::vector<BYTE> again;
  ASSERT_EQ(store(r, again), 1);
  EXPECT_EQ(again, record.b);
}

TEST(MEGRecordInfoqvProArchive, FilterRecordsThatCannotBeAllocatedStopWithTheMemoryMessage) {
  const Bytes filters = Bytes().f64s({1, 2, 3, 4, 5}).i64(2)
                            .i32(1).i32(61).f64(62.5).i32(63).i32(0).i32(0)
                            .i32(1).i32(71).f64(72.5).i32(73).i32(2).i32(1).f64s({7.5, 8.5});
  const Bytes record = filterSectionRecord(filters).append(databaseBytes()).append(tailBytes());
  // The nested coefficient set is the first allocation, then come the two filter records and
  // the second one's parameter array.
  struct Case {
    // Number of allocations that succeed before one fails. With 0 the coefficient set fails, with
    // 1 the first filter record, with 2 the second record, and with 3 the second record's
    // parameters. The first record has no array and so takes no step of its own.
    int skip;
    INT_PTR kept;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 1}}) {
    SCOPED_TRACE(c.skip);
    testsupport::MessageBoxRecorder boxes;
    CMEGRecordInfoqvProqv r;
    int result = -1;
    bool happened = false;
    {
      // Lives only around the load, so that the checks afterwards can allocate normally; happened
      // must be read before it goes out of scope.
      allocfail::FailNothrowAllocation fail(c.skip);
      result = load(r, record);
      happened = fail.happened();
    }
    // Without this, a change in the number of allocations could let a case finish without testing
    // a failure.
    ASSERT_TRUE(happened);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Is memory enough?!"));
    EXPECT_EQ(r.filterInfos.GetSize(), c.kept);  // the records read so far stay
    EXPECT_EQ(r.patientNameFirst, CString());    // nothing after the failed section was read
  }
}

TEST(MEGRecordInfoqvProArchive, ATruncatedRecordThrows) {
  const Bytes whole = currentRecord();
  // One cut near the start, one in the middle and one a single byte short, inside the last tail
  // value. Running out of data surfaces as an exception from the archive, not as a return of 0.
  for (size_t cut : {size_t(20), whole.b.size() / 2, whole.b.size() - 1}) {
    CMEGRecordInfoqvProqv r;
    EXPECT_THROW(load(r, whole.cut(cut)), CArchiveException) << cut;
  }
}

// ---- Text view. ----

TEST(MEGRecordInfoqvProText, ShowsTheDatabaseTextsInItsOrder) {
  // The view leaves out the first name, although the fixture sets it to "PFirst", as well as the
  // procedure and dataset info texts.
  CMEGRecordInfoqvProqv r;
  fillRecord(r);
  const CString expected(
      "\nPInfo\nPUid\nPMiddle\nPLast\nPId\nPBirth\nPPacs\nPPacsUid\nPInst"
      "\nRUid\nRAcc\nRTitle\nRSite\nRStart\nRClose\nRComm\nRLoc"
      "\nDUid\nDPatUid\nDProcUid\nDStatus\nDRp\nDStepTitle\nDStepProt\nDStepDesc\nDCollDt\nDCollSw"
      "\nDCreDt\nDCreSw\nDKeys\nDComm\nDOper\nDLastMod"
      "\nDCoefs\nDSensors\nDSys\nDSysType\nDCoil");
  EXPECT_EQ(r.recordInfoText(), expected);
  // Empty fields still get their line break: 9 patient, 8 procedure and 21 dataset texts make 38.
  EXPECT_EQ(CMEGRecordInfoqvProqv().recordInfoText(), CString(std::string(38, '\n').c_str()));
}

TEST(MEGRecordInfoqvProText, ShowRecordInfoMakesOneWindowAndAppends) {
  CMEGRecordInfoqvProqv r;
  r.patientUid = "U1";
  EXPECT_EQ(r.showRecordInfo(), 1);
  CDlgRichInfoqv* window = r.getRichInfo()->window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->m_szTitle, CString("MEG Data Information"));
  r.patientUid = "U2";
  EXPECT_EQ(r.showRecordInfo(), 1);
  EXPECT_EQ(r.getRichInfo()->window(), window);
  // The patient identifier is the second field, so two breaks precede it and the other 36 fields
  // add one each, 38 in all.
  const CString first = CString("\n\nU1") + CString(std::string(36, '\n').c_str());
  const CString second = CString("\n\nU2") + CString(std::string(36, '\n').c_str());
  EXPECT_EQ(r.getRichInfo()->getInfo(), first + second);
}

// ---- Copies. ----

TEST(MEGRecordInfoqvProCopy, CopiesTheRecordButNotItsOwnParts) {
  CMEGRecordInfoqvProqv source;
  fillRecord(source);
  CMEGRecordInfoqvProqv target;
  fillOther(target);
  target.subjectId = "Mine";
  target.onlineFilterValue1 = 7.25;
  target.tailInt1 = 1;
  target.tailInt2 = 2;
  target.tailValue1 = 3.5;
  target.tailValue4 = 4.5;
  target.getSensorCoefficientqv()->cleanData();
  target.getSensorCoefficientqv()->m_currentIndex = 6;
  // Creates the window before the assignment, so that the pointer compared afterwards is a real
  // one.
  target.showRecordInfo();
  CDlgRichInfoqv* window = target.getRichInfo()->window();

  target = source;

  // Kept.
  EXPECT_EQ(target.subjectId, CString("Mine"));
  EXPECT_EQ(target.onlineFilterValue1, 7.25);
  EXPECT_EQ(target.tailInt1, 1);
  EXPECT_EQ(target.tailInt2, 2);
  EXPECT_EQ(target.tailValue1, 3.5);
  EXPECT_EQ(target.tailValue4, 4.5);
  EXPECT_EQ(target.getSensorCoefficientqv()->m_sets.GetSize(), 0);
  EXPECT_EQ(target.getSensorCoefficientqv()->m_currentIndex, 6);
  EXPECT_EQ(target.getRichInfo()->window(), window);
  // Filters: the target has none, the source keeps its own.
  EXPECT_EQ(target.filterInfos.GetSize(), 0);
  EXPECT_EQ(source.filterInfos.GetSize(), 3);

  // Everything else is the source's: stored with the kept parts set to the source's, the
  // record is byte for byte the source's.
  target.subjectId = source.subjectId;
  target.onlineFilterValue1 = source.onlineFilterValue1;
  target.tailInt1 = source.tailInt1;
  target.tailInt2 = source.tailInt2;
  target.tailValue1 = source.tailValue1;
  target.tailValue2 = source.tailValue2;
  target.tailValue3 = source.tailValue3;
  target.tailValue4 = source.tailValue4;
  // New records instead of the source's pointers, so that no filter record belongs to two lists.
  target.filterInfos.Add(makeFilter(61, 62.5, 63, {64.5, 65.5}));
  target.filterInfos.Add(nullptr);
  target.filterInfos.Add(makeFilter(71, 72.5, 73, {}));
  *target.getSensorCoefficientqv() = *source.getSensorCoefficientqv();
  // Comparing the stored bytes covers the fields that have no check of their own: one that the
  // assignment missed, such as an application name left at "OtherApp", makes the two differ.
  std::vector<BYTE> a;
  std::vector<BYTE> b;
  store(target, a);
  store(source, b);
  EXPECT_EQ(a, b);
}

TEST(MEGRecordInfoqvProCopy, SelfAssignmentKeepsTheContents) {
  CMEGRecordInfoqvProqv r;
  fillRecord(r);
  // The second name makes this a self-assignment that compilers do not warn about as they may for
  // r = r.
  CMEGRecordInfoqvProqv& same = r;
  r = same;
  // Without the early return in operator=, emptying the target's filter list would also empty the
  // source's, as they are the same list, and the three slots would be lost.
  ASSERT_EQ(r.filterInfos.GetSize(), 3);
  EXPECT_EQ(filterAt(r, 0)->params[1], 65.5);
  std::vector<BYTE> bytes;
  store(r, bytes);
  EXPECT_EQ(bytes, currentRecord().b);
}

}  // namespace
