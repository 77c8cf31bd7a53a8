// The arithmetic of the virtual spectrum maker: the real part of a trial's cross-spectral
// density in a time-frequency window, the unit-gain beamformer of one virtual sensor at one
// frequency, the virtual spectrum it gives, and a small parallel loop.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace virtspctm {

// Runs body(i) for i in 0 .. count - 1 on up to `threads` threads (0: the hardware's count).
// Each thread takes the next index when it is done with one, so uneven items balance out. An
// exception thrown by body stops the loop and is thrown again on the calling thread.
void parallelFor(int64_t count, int threads, const std::function<void(int64_t)>& body);

// out[f][i][j] (nf x n x n, row-major) = 1/nt sum over t of re_i re_j + im_i im_j at (t0 + t,
// f0 + f): the real part of the cross-spectral density of n channel spectra, each stored row by
// row (time t, frequency f at t x rowLength[i] + f). False for bad sizes or a null table.
bool windowCrossSpectra(const double* const* re, const double* const* im, int n, const int64_t* rowLength, int64_t t0,
                        int64_t nt, int64_t f0, int64_t nf, std::vector<double>& out, int threads);

// The unit-gain filter of one virtual sensor at one frequency, W = pinv(G^T Ci G) G^T Ci with
// Ci the inverse of C + reg tr(C)/B I, C the B x B part of the n x n matrix csd on the rows
// `rows`, G the B x comps lead fields (row-major). For 3 components the denominator's smallest
// eigenvalue is dropped (the radial direction of a sphere is silent). The orientation is dir
// (3 values, made unit length) when it is given and not zero, else the direction of largest
// source power, signed so that its largest component is positive; weights (B values) =
// W^T orientation. Answers kVoxelDone (1) or the failure code of VirtSpctmVoxelStatus.
int beamWeights(const double* g, int beam, int comps, const double* csd, int n, const int64_t* rows, double reg,
                const double* dir, double* weights, double* orientation);

// out[k][f] += sum over b of w[f][b] z_b(tOffset + k, f0 + f) for rows k of rowFirst .. rowEnd - 1
// and f of 0 .. nf - 1, for the real and the imaginary tables of `beam` channels (each stored row
// by row with its own row length); w is nf x beam, row-major.
void accumulateEstimate(const double* w, int64_t beam, const double* const* re, const double* const* im,
                        const int64_t* rowLength, int64_t tOffset, int64_t f0, int64_t nf, int64_t rowFirst,
                        int64_t rowEnd, double** outR, double** outI);

// The vector filter W (comps x B, row-major) of the same beamformer; the same answers.
int beamFilter(const double* g, int beam, int comps, const double* csd, int n, const int64_t* rows, double reg,
               std::vector<double>& filter, std::vector<double>* power);

}  // namespace virtspctm
