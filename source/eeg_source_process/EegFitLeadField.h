// The sphere lead field as the EEG dipole fit and the MUSIC scan call it.
#pragma once

// Rows 1..n of output (n x 3, from 1) get the potentials at the electrodes of unit dipoles along
// x, y and z at position[1..3]: one homogeneous sphere (shellModel 1) or four shells (2 and 3
// mapped onto four). Returns 1, or 0 for a shell model outside 1..4.
int sphereLeadField(double* position, const double* radii, const double* conductivities,
                    double** electrodes, double** output, int shellModel, int n);
