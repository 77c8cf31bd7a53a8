// The epilepsy presets: the ILAE 2017 operational classification of seizure types, the three
// status epilepticus presets and the list of seizure types with lay descriptions.
#include "Disease.h"

namespace {

// Fills a disease with ready-made seizure and status epilepticus data. Each preset method holds a
// constant table of symptom names and descriptions and passes it to applyPreset, which clears the
// disease, sets the code and label texts and appends the rows in table order. A preset therefore
// replaces what the disease held, and pointers to its earlier symptoms become invalid. No message
// goes to the registered dialogs, so a caller that wants them told has to send one.
const char* const kMinutes = " 3-5 minutes";

// One table row. A null description asks applyPreset for the shared text kMinutes.
struct Symptom {
  const char* name;
  const char* description;
};

}  // namespace

// Sets the code that applyPreset gives to presets asking for it. The disease is otherwise left as
// it is, so it has to run after resetData, which puts diseaseCode back to -1.
int CDiseaseqvEpilepsy::initEpilepsy() {
  diseaseCode = 100;
  attrI0 = 1;
  return 1;
}

namespace {

// resetData, the code, the label and the symptoms in order.
template <size_t N>
int applyPreset(CDiseaseqvEpilepsy& d, bool setCode, const char* diagnosis, const char* typeName,
                const Symptom (&symptoms)[N]) {
  // Comes first because it deletes the old symptoms, empties the texts and resets the code; run
  // later, it would undo the steps below. The table size N is deduced from the array, so a new row
  // needs no count to be changed.
  d.resetData();
  if (setCode) d.initEpilepsy();
  d.setUname(1, CString("Epilepsy"), CString(diagnosis), CString(typeName));
  // Each addSymptom makes its record current, so the last row ends up as curSymptom: a table of
  // seven rows leaves it at 6. A null description must be replaced before the CString is built, as
  // here: "Atonic" with nullptr is stored with " 3-5 minutes", leading space included.
  for (const Symptom& s : symptoms) d.addSymptom(CString(s.name), CString(s.description ? s.description : kMinutes));
  return static_cast<int>(d.symptoms.GetSize());
}

}  // namespace

// Seven rows, all without a description, so each gets the shared text; the method returns 7.
int CDiseaseqvEpilepsy::setILAE2017SeizureFocalOnsetMotor(int) {
  static const Symptom s[] = {{"Automatisms", nullptr}, {"Atonic", nullptr},       {"Clonic", nullptr},
                              {"Epileptic spasms", nullptr}, {"Hyperkinetic", nullptr}, {"myoclonic", nullptr},
                              {"tonic", nullptr}};
  return applyPreset(*this, true, "Seizure (focus onset)", "Motor Onset", s);
}

// Shares its diagnosis text with the motor preset above, so the type name is what tells the two
// labels apart.
int CDiseaseqvEpilepsy::setILAE2017SeizureFocalOnsetNon_Motor(int) {
  static const Symptom s[] = {{"Autonomic", nullptr}, {"Behavior arrest", nullptr}, {"Cognitive", nullptr},
                              {"Emotional", nullptr}, {"Sensory", nullptr}};
  return applyPreset(*this, true, "Seizure (focus onset)", "Non-Motor Onset", s);
}

// Eight rows. Names are stored with the capitals of the table, so "Tonic" here and "tonic" in the
// focal preset differ in a case-sensitive comparison.
int CDiseaseqvEpilepsy::setILAE2017SeizureGeneralOnsetMotor(int) {
  static const Symptom s[] = {{"Tonic-clonic", nullptr},     {"Clonic", nullptr},
                              {"Tonic", nullptr},            {"Myoclonic", nullptr},
                              {"Myoclonic-tonic-clonic", nullptr}, {"Myoclonic-atonic", nullptr},
                              {"Atonic", nullptr},           {"Epileptic spasms", nullptr}};
  return applyPreset(*this, true, "Seizure (generalized onset)", "Motor", s);
}

// The first three rows bring their own descriptions; "Eyelid myoclonia" has none and falls back to
// the shared text.
int CDiseaseqvEpilepsy::setILAE2017SeizureGeneralOnsetNon_Motor(int) {
  static const Symptom s[] = {
      {"Typical",
       "Sudden onset, interruption of ongoing activities, a blank stare, possibly a brief upward deviation of the "
       "eyes; the person does not respond when spoken to."},
      {"Atypical",
       "Changes in tone more pronounced than in a typical absence; onset or cessation not abrupt; often associated "
       "with slow, irregular, generalized spike-wave activity."},
      {"Myoclonic", "A sudden loss or diminution of muscle tone lasting about 1 to 2 s."},
      {"Eyelid myoclonia", nullptr}};
  return applyPreset(*this, true, "Seizure (generalized onset)", "Non-Motor (absence)", s);
}

// Two rows, so the method returns 2 and the second one is current afterwards.
int CDiseaseqvEpilepsy::setILAE2017SeizureUnknownOnsetMotor(int) {
  static const Symptom s[] = {{"Tonic-clonic", nullptr}, {"Epileptic Spasms", nullptr}};
  return applyPreset(*this, true, "Seizure (Unknown onset)", "Motor", s);
}

int CDiseaseqvEpilepsy::setILAE2017SeizureUnknownOnsetNon_Motor(int) {
  static const Symptom s[] = {{"Behavior arrest", nullptr}};
  // Passes false, so initEpilepsy is skipped and diseaseCode stays at the -1 set by resetData,
  // where the other presets end with 100. attrI0 is 1 either way, since the reset sets it too.
  return applyPreset(*this, false, "Seizure (Unknown onset)", "Non-Motor", s);
}

int CDiseaseqvEpilepsy::setILAE2017SeizureFocalToBilateral(int) {
  static const Symptom s[] = {{"Focal to bilateral tonic-clonic", nullptr}};
  // A single row: the method returns 1 and curSymptom becomes 0.
  return applyPreset(*this, true, "Seizure (Focal to bilateral)", "Motor", s);
}

int CDiseaseqvEpilepsy::setILAE2017SeizureUnclassified(int) {
  static const Symptom s[] = {{"Unclassified", nullptr}};
  // The space at the end of the diagnosis is part of the stored text, so an exact comparison with
  // "Seizure" fails.
  return applyPreset(*this, true, "Seizure ", "Unclassified", s);
}

// Both rows carry a description, so the shared duration text is not used. The diagnosis ends in a
// space, as in the two presets that follow.
int CDiseaseqvEpilepsy::setILAE2017SeizureStatusEpilepticusLt5m(int) {
  static const Symptom s[] = {
      {"A tonic-clonic seizure lasts 5 minutes or longer",
       "Prolonged or repeated tonic-clonic (also called convulsive or grand mal) seizures"},
      {"Repeat seizures without recovering consciousness",
       "Goes into a second seizure without recovering consciousness from the first one"}};
  return applyPreset(*this, true, "status epilepticus ", "Convulsive", s);
}

// Differs in its type name, "Nonconvulsive", from the other two status epilepticus presets, with
// which it shares diagnosis and code.
int CDiseaseqvEpilepsy::setILAE2017SeizureStatusEpilepticusRpNc(int) {
  static const Symptom s[] = {
      {"Confused or not fully aware ",
       "Confused or not fully aware of what is going on, but they are not 'unconscious', "},
      {"Subtle unconscious",
       "Symptoms are more subtle and it's hard to tell seizure symptoms from the recovery period"}};
  return applyPreset(*this, true, "status epilepticus ", "Nonconvulsive", s);
}

int CDiseaseqvEpilepsy::setILAE2017SeizureStatusEpilepticusRp30m(int) {
  static const Symptom s[] = {
      {"Repeated seizures for > 30 minutes", " If a person is having repeated seizures for 30 minutes or longer"}};
  // The type ends in a space, which keeps it apart from the "Convulsive" of
  // setILAE2017SeizureStatusEpilepticusLt5m when compared exactly; trimming the texts would make
  // the two labels equal.
  return applyPreset(*this, true, "status epilepticus ", "Convulsive ", s);
}

// Despite its name it replaces the symptoms instead of adding to them, because applyPreset resets
// the disease first. Calling it twice therefore leaves 23 entries, not 46, with the last, "Tonic
// Seizures", current.
int CDiseaseqvEpilepsyqv::addSeizureType() {
  static const Symptom s[] = {
      {"Absence Seizures",
       "Brief staring spells with impaired awareness and responsiveness. They come without warning, the person is "
       "fully alert at once afterwards and often does not notice them."},
      {"Atypical Absence Seizures",
       "Staring, but the person is often somewhat responsive; blinking or slight jerking of the lips."},
      {"Childhood Absence Epilepsy", "Staring spells during which the child is neither aware nor responsive."},
      {"Juvenile Absence Epilepsy",
       "Absence seizures, usually a few a day; tonic-clonic seizures are usually what brings the patient to the "
       "doctor."},
      {"Atonic Seizures",
       "A sudden loss of muscle tone: the head drops, objects fall from the hands, the person may fall (drop "
       "attacks). Consciousness is usually kept."},
      {"Benign Rolandic Epilepsy",
       "Twitching, numbness or tingling of the child's face or tongue, which may disturb speech and cause drooling."},
      {"Clonic Seizures", "Rhythmic jerking of the arms and legs, sometimes on both sides of the body."},
      {"Complex Partial Seizures", "affect alertness and awareness"},
      {"Frontal Lobe Epilepsy", "Weakness of, or inability to use, certain muscles, such as those of speech."},
      {"Febrile Seizures",
       "Children aged 3 months to 5 years may have tonic-clonic seizures when they have a high fever"},
      {"Hypothalamic Hamartoma",
       "Abnormally early puberty and partial seizures, often with laughing; irritability and aggression between "
       "seizures."},
      {"Infantile Spasms",
       "A sudden jerk followed by stiffening: the arms are flung out, the knees pulled up and the body bends forward."},
      {"Juvenile Myoclonic Epilepsy",
       "Quick jerks of the arms, shoulders or legs, usually soon after waking, sometimes followed by a tonic-clonic "
       "seizure."},
      {"Lennox-Gastaut Syndrome",
       "Generalized seizures of more than one type that are hard to control, with slowed intellectual development "
       "and difficulties of personality."},
      {"Landau-Kleffner Syndrome",
       "Language problems that begin between 3 and 7 years of age, with or without seizures, mostly affecting the "
       "understanding of speech."},
      {"Myoclonic Seizures", "Brief, shock-like jerks of a muscle or a group of muscles."},
      {"Progressive Myoclonic Epilepsies",
       "Myoclonic and tonic-clonic seizures together, often with unsteadiness, muscle rigidity and mental decline."},
      {"Reflex Epilepsies", "Epilepsy syndromes in which a particular stimulus brings on seizures."},
      {"Rasmussen's Syndrome",
       "Slowly progressive neurological decline and seizures in children; the seizures often come first."},
      {"Simple Partial Seizures",
       "Very different from person to person, depending on where in the brain they begin; the person stays alert "
       "and remembers them."},
      {"Secondarily Generalized Seizures",
       "They begin as a partial seizure and vary as much as partial seizures do."},
      {"Tonic-clonic Seizures", "What most people think of as a seizure; an older name is grand mal."},
      {"Tonic Seizures",
       "Greatly increased muscle tone with sudden stiffening of the body, arms or legs; consciousness is usually "
       "kept."}};
  return applyPreset(*this, true, "Seizure", "Seizures", s);
}
