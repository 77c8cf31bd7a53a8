// The sLORETA cube scans of the time-domain volume scan: the grid is split into cubes of
// neighbouring voxels, and per cube a regularised minimum-norm operator is built from the
// cube's lead field, L^T (L L^T + gamma I)^-1 with gamma = tr(L L^T) / (sensors SNR^2), SNR 3,
// giving per moment direction either plain minimum-norm weights or sLORETA-standardised ones
// (each divided by sqrt(l^T (L L^T + gamma I)^-1 l)).
#pragma once

#include "outside/matrix/Matrix2D.h"

#include <cstdint>
#include <vector>

class CGrid3D;
class CMDTrialqv;
class CMDataTimeInverseqv;
class CMEGVolumLocalqvTimeqv;
class CVolumSourcImagqv;

class CMEGVolumLocal02sLORETA {
 public:
  CMEGVolumLocal02sLORETA() = default;
  CMEGVolumLocal02sLORETA(const CMEGVolumLocal02sLORETA&) = default;
  CMEGVolumLocal02sLORETA& operator=(const CMEGVolumLocal02sLORETA&) = default;
  ~CMEGVolumLocal02sLORETA() { sLORETAclean(); }

  // The pipeline's lead fields (the forward computation, every forward sensor into the
  // inverse records, the moment set-up and the data check, in that order), then the cube
  // matrices (sizeCubeMatrices). 0 when a step fails.
  int sLORETAinit();
  // Needs the pipeline's selected inverse data with its lead fields in place and
  // 0 < cubeSize <= the largest cube the sensors allow; sizes the cube matrices. 0 otherwise.
  int sizeCubeMatrices();
  int sLORETAclean();

  CMEGVolumLocalqvTimeqv* pipeline = nullptr;  // not owned
  double gamma = 1e-17;   // the regularisation of the current cube
  double gamma2 = 1e-17;  // the largest eigenvalue of the last data Gram
  CMMatrix2Dqv L;         // sensors x cube components
  CMMatrix2Dqv inverse;   // (L L^T + gamma I)^-1
  CMMatrix2Dqv weights[3];      // sensors x cube voxels, one per moment direction
  CMMatrix2Dqv cubeMoments[2];  // cube voxels x moments
  CMMatrix2Dqv trialData[2];    // samples x sensors
  std::vector<int64_t> cubeVoxels;  // the grid indices of the current cube's voxels, in L's order
  int64_t cubeSize = 0;
  int64_t cubeComponents = 0;
};

class CMEGVolumLocal02sLORETA01 : public CMEGVolumLocal02sLORETA {
 public:
  // gamma := the largest eigenvalue of X^T X (X samples x sensors); 0 when X is empty.
  static int _11getMsrDataGamma(const CMMatrix2Dqv& X, double& gamma);
  // L := the lead fields of the cube with lowest corner (x0, y0, z0), clipped at the grid's
  // edges; voxel index x ny nz + y nz + z (z fastest), M columns per voxel. 0 for a corner
  // outside the grid or a missing record.
  int _09getSrcCubeLfGn(const CGrid3D& grid, int64_t x0, int64_t y0, int64_t z0, int64_t M);
  // inverse := (L L^T + gamma I)^-1 with gamma from the trace of L L^T; 0 for an all-zero L.
  int _12computeInvG();
  // Column i of W := inverse l_c, c = first + i stride (sLORETA: divided by sqrt(l_c^T inverse
  // l_c), a zero column when that is 0). 0 for columns outside L.
  int _13getWts4MNL(int64_t n, int64_t stride, int64_t first, CMMatrix2Dqv& W) const;
  int _13getWts4sLORETA(int64_t n, int64_t stride, int64_t first, CMMatrix2Dqv& W) const;
  // The weights of every moment direction: sLORETA when the pipeline's match kind is not 0.
  int _14computeWts();
  // The zeroed result image of T slices on the inverse data's grid, moments + 1 values per
  // voxel; null (with the message) on failure.
  CVolumSourcImagqv* _08cInitStorage4sLORETA(const CMDataTimeInverseqv* inv, int64_t T);
};

class CMEGVolumLocal02sLORETA02 : public CMEGVolumLocal02sLORETA01 {
 public:
  // For every cube: its weights, then per sample t of the selection's trial data and per voxel
  // of the cube the moments and their magnitude into slice t of image (as many slices as both
  // hold). 0 without trial, image or inverse data, or when the data cannot be read.
  int gridSrcScanLORETA_AllSns02(const CMDataTimeInverseqv* inv, CMDTrialqv* trial, int firstSelection,
                                 CVolumSourcImagqv* image);
  // The scan: set-up ("Initializing scan error!" when it fails), then the cube scan of every
  // selected trial summed into one image, filed in the rented work trial (see
  // trialsum::scanTrials), with "sLORETA source scan has been done successfully"; 0 with
  // "sLORETA source scan met error!" when there is nothing to scan or to file in, and with
  // "sLORETA source scan stopped: nothing was filed." when the stop flag ends it.
  int gridSrcScan02();
  // The driver after the set-up: the sum over trials and its filing.
  int gridSrcScan02Prepared();
  int gridSrcScan02_filter() { return 0; }
};

class CMEGVolumLocal02sLORETAqv : public CMEGVolumLocal02sLORETA02 {
 public:
  int gridSrcScan() { return gridSrcScan02(); }
};
