// The dipole list of a set: adding, deleting, ordering, the current dipole and per-dipole access.
#include "source/dipole/DipoleFace.h"

#include "afx/MessageBox.h"
#include "core/geometry/OwnedSlots.h"

#include <algorithm>
#include <cmath>
#include <new>

// The list starts empty. Slots below totalDipoles belong to it and may be null (a gap left by
// deleteDipole), and currentDipole is an index that can lie outside it, so code that reads a slot
// has to check both.
CDipoleFace::CDipoleFace() {
  headSphere.zeroSphere();
  rotationSphere.zeroSphere();
}

CDipoleFace::~CDipoleFace() { ownedslots::deleteAll(dipoles); }

// The new dipole goes to the first slot past the list: with 4 dipoles it lands in slot 4, which
// becomes current, and the count becomes 5. A full list is refused before anything changes.
CDipolesqv* CDipoleFace::appendNew() {
  if (totalDipoles >= kMaxDipoles) {
    AfxMessageBox("No more dipole space");
    return nullptr;
  }
  // A slot at the end may still hold a dipole left by an older layout: it is replaced, once the
  // new one is made.
  auto* made = new CDipolesqv;
  delete dipoles[totalDipoles];
  dipoles[totalDipoles] = made;
  currentDipole = totalDipoles++;
  return dipoles[currentDipole];
}

int CDipoleFace::addDipole() {
  CDipolesqv* d = appendNew();
  if (!d) return 0;
  std::copy(newDipolePosition, newDipolePosition + 3, d->position);
  return totalDipoles;
}

int CDipoleFace::addDipoleF(float x, float y, float z) {
  CDipolesqv source;
  source.position[0] = x;
  source.position[1] = y;
  source.position[2] = z;
  return addDipolex(&source);
}

// The moment vector is split into length and unit direction: (3, 0, 4) gives moment 5 and
// orientation (0.6, 0, 0.8). Null input is refused before the append, so no default dipole is left
// behind.
int CDipoleFace::addDipolePME(const double* position, const double* momentVector, double fitError) {
  if (!position || !momentVector) return 0;
  CDipolesqv* d = appendNew();
  if (!d) return 0;
  std::copy(position, position + 3, d->position);
  const double length = std::sqrt(momentVector[0] * momentVector[0] + momentVector[1] * momentVector[1] +
                                  momentVector[2] * momentVector[2]);
  d->moment = length;
  // A zero moment has no direction: the dipole keeps its default orientation.
  if (length > 0)
    for (int i = 0; i < 3; ++i) d->orientation[i] = momentVector[i] / length;
  d->fitError = fitError;
  return totalDipoles;
}

int CDipoleFace::addDipolex(const CDipolesqv* source) {
  if (!source) return 0;
  CDipolesqv* d = appendNew();
  if (!d) return 0;
  *d = *source;
  return totalDipoles;
}

int CDipoleFace::cleanDipoles() { return ownedslots::clear(dipoles, totalDipoles, currentDipole); }

// The range check is needed because deleteDipole clamps its index: a current index of -1 would
// otherwise delete dipole 0.
int CDipoleFace::deleteCurrentDipole() {
  if (totalDipoles <= 0 || !inList(currentDipole)) return 1;
  return deleteDipole(currentDipole, 1);
}

// An index outside the list is clamped, so 99 in a list of 5 deletes dipole 4. With closeGap 0 the
// slot stays as a null gap and the count is kept, so the other indices stay valid until
// reOrderDipoles or reSortDipoles closes the gaps.
int CDipoleFace::deleteDipole(int index, int closeGap) {
  if (totalDipoles <= 0) return 1;
  index = std::clamp(index, 0, totalDipoles - 1);
  delete dipoles[index];
  dipoles[index] = nullptr;
  if (closeGap == 0) return 1;
  std::move(dipoles + index + 1, dipoles + totalDipoles, dipoles + index);
  // After the move the last slot repeats the pointer before it; left in place, that dipole would
  // be deleted twice.
  dipoles[--totalDipoles] = nullptr;
  // Only an index past the new end is moved; deleting the last remaining dipole gives -1.
  if (currentDipole >= totalDipoles) currentDipole = totalDipoles - 1;
  return 1;
}

// Compacts in place: A, null, B becomes A, B, null and 2 is returned. kept never passes i, so no
// unvisited slot is overwritten. The current index is left to the callers.
int CDipoleFace::closeGaps() {
  int kept = 0;
  for (int i = 0; i < totalDipoles; ++i)
    if (dipoles[i]) {
      dipoles[kept] = dipoles[i];
      // When kept equals i the dipole has not moved, and clearing its slot would lose it.
      if (kept != i) dipoles[i] = nullptr;
      ++kept;
    }
  totalDipoles = kept;
  return kept;
}

int CDipoleFace::reOrderDipoles() {
  closeGaps();
  for (int i = 0; i < totalDipoles; ++i) dipoles[i]->number = i + 1;
  if (currentDipole >= totalDipoles) currentDipole = totalDipoles - 1;
  if (totalDipoles == 0) currentDipole = -1;
  return 1;
}

// Unlike reOrderDipoles this keeps the dipoles' numbers, and an empty list ends with index 0, not
// -1; getCurrentDipole gives null for both.
int CDipoleFace::reSortDipoles() {
  closeGaps();
  if (currentDipole >= totalDipoles) currentDipole = totalDipoles - 1;
  if (currentDipole <= 0) currentDipole = 0;
  return 1;
}

CDipolesqv* CDipoleFace::getCurrentDipole() const { return inList(currentDipole) ? dipoles[currentDipole] : nullptr; }

int CDipoleFace::setCurrentDipole(int index) {
  if (totalDipoles <= 0) {
    AfxMessageBox("No dipole available");
    return 0;
  }
  currentDipole = std::clamp(index, 0, totalDipoles - 1);
  return 1;
}

CDipolesqv* CDipoleFace::getNextDipole() {
  if (totalDipoles <= 0) {
    AfxMessageBox("No dipole available");
    return nullptr;
  }
  // Wraps from the last dipole to the first; an index outside the list also restarts at 0. The
  // result is null when the slot is a gap.
  currentDipole = currentDipole + 1 >= totalDipoles || currentDipole < 0 ? 0 : currentDipole + 1;
  return dipoles[currentDipole];
}

CDipolesqv* CDipoleFace::getPreviousDipole() {
  if (totalDipoles <= 0) {
    AfxMessageBox("No dipole available");
    return nullptr;
  }
  currentDipole = currentDipole <= 0 || currentDipole > totalDipoles ? totalDipoles - 1 : currentDipole - 1;
  return dipoles[currentDipole];
}

// -1 is replaced before the range check, so an unset current index still gives null.
CDipolesqv* CDipoleFace::getDipole(int index) const {
  if (index == -1) index = currentDipole;
  return inList(index) ? dipoles[index] : nullptr;
}

int CDipoleFace::getDipoleLocation(int index, double& x, double& y, double& z) const {
  // Zeroed first, so a caller that ignores the 0 result reads the origin and not old values.
  x = y = z = 0;
  const CDipolesqv* d = getDipole(index);
  if (!d) return 0;
  return d->getDipoleLocationD(x, y, z);
}

int CDipoleFace::getDipoleOrientation(int index, float& x, float& y, float& z) const {
  x = y = z = 0;
  const CDipolesqv* d = getDipole(index);
  if (!d) return 0;
  x = static_cast<float>(d->orientation[0]);
  y = static_cast<float>(d->orientation[1]);
  z = static_cast<float>(d->orientation[2]);
  return 1;
}

int CDipoleFace::getDipoleOrientationD(int index, double& x, double& y, double& z) const {
  x = y = z = 0;
  const CDipolesqv* d = getDipole(index);
  if (!d) return 0;
  return d->getDipoleOrientation(x, y, z);
}

double CDipoleFace::getDipoleOrientationLength(int index) const {
  const CDipolesqv* d = getDipole(index);
  return d ? d->orientationLength : 0.0;
}

int CDipoleFace::setDipoleLocation(int index, float x, float y, float z) {
  CDipolesqv* d = getDipole(index);
  if (!d) return 0;
  d->position[0] = x;
  d->position[1] = y;
  d->position[2] = z;
  return 1;
}

int CDipoleFace::setDipoleOrientation(int index, float x, float y, float z) {
  CDipolesqv* d = getDipole(index);
  if (!d) return 0;
  return d->setDipoleOrientation(x, y, z);
}

int CDipoleFace::setDipoleName(int index, CString name) {
  if (CDipolesqv* d = getDipole(index)) d->label = name;
  return 1;
}

int CDipoleFace::setDipoleColor(int index, unsigned long colour) {
  if (CDipolesqv* d = getDipole(index)) {
    d->colour = static_cast<COLORREF>(colour);
    d->updateColourRGB();
  }
  return 1;
}

int CDipoleFace::setDipoleListItemID(int index, int id) {
  if (CDipolesqv* d = getDipole(index)) d->listItemId = id;
  return 1;
}

int CDipoleFace::getDipoleListItemID(int index) const {
  if (totalDipoles <= 0 || currentDipole < 0) return -1;
  const CDipolesqv* d = getDipole(index);
  return d ? d->listItemId : -1;
}

int CDipoleFace::setDipoleSelection(int index, bool selected) {
  // The index is checked directly, so -1 does not mean the current dipole here; a gap returns 1
  // with nothing changed.
  if (!inList(index)) return 0;
  if (dipoles[index]) dipoles[index]->selected = selected;
  return 1;
}

int CDipoleFace::backupLocationRotationRaw() {
  for (int i = 0; i < totalDipoles; ++i)
    if (dipoles[i]) dipoles[i]->backUpLocationRotationRaw();
  return 1;
}

// The largest absolute coordinate of the set: (-120, 40, 80) alone gives 120, and an empty set
// gives 0.
float CDipoleFace::getMaxDipoleRange() const {
  float m = 0;
  for (int i = 0; i < totalDipoles; ++i)
    if (const CDipolesqv* d = dipoles[i])
      for (double c : d->position) m = std::max(m, std::fabs(static_cast<float>(c)));
  return m;
}
