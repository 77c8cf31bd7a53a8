// CVolumeRender and CVolumeRenderqv: the surface points of an anatomical volume (voxels in the
// grey window with a steep enough gradient) with their normals, collected once and drawn as
// smoothed OpenGL points.
#pragma once

class CAnaDataqv;

class CVolumeRender {
 public:
  CVolumeRender() = default;
  // Copies the arrays' contents: no two renderers share an array.
  CVolumeRender(const CVolumeRender& other);
  CVolumeRender& operator=(const CVolumeRender& other);
  virtual ~CVolumeRender();

  // Builds the point set of NX x NY x NZ grey values (x slowest, z fastest) in the window
  // low ... high. 0 on null data, a size whose point arrays could not be counted in 32 bits, or
  // when memory runs out; after cleaning the set then stays empty.
  int volumeRender(unsigned short* data, unsigned short low, unsigned short high, int nx, int ny, int nz, double sx,
                   double sy, double sz);
  // Whether the voxel (x, y, z) is a surface point; unless testOnly its point is appended, and
  // an append that fails makes the result 0. A voxel on a face of the grid of the last
  // volumeRender, or outside it, is none.
  int Interpolate(unsigned short* data, int x, int y, int z, int testOnly);
  int addNewVertexNormal(double* position, double* normal);
  // Room for n doubles in each array; nothing shrinks. 0 after "Cannot allocate memory".
  int resizeVertexNormal(unsigned long n);
  int cleanData();
  int doNormal_vertex(int, int, int, double, double, double) { return 1; }

  const double* getVertices() const { return m_pVertices; }
  const double* getNormals() const { return m_pNormals; }
  unsigned int getVertexCount() const { return m_nVertexCount; }
  unsigned int getNormalCount() const { return m_nNormalCount; }
  unsigned int getVertexCapacity() const { return m_nVertexCapacity; }
  unsigned int getVoxelCount() const { return m_nVoxelCount; }

 protected:
  int m_nX = 0, m_nY = 0, m_nZ = 0;
  double m_dSx = 0, m_dSy = 0, m_dSz = 0;
  double m_dHx = 0, m_dHy = 0, m_dHz = 0;
  unsigned short m_nLow = 0, m_nHigh = 0;
  double* m_pVertices = nullptr;  // owned, three doubles a point
  double* m_pNormals = nullptr;   // owned
  unsigned int m_nVoxelCount = 0;
  unsigned int m_nNormalCount = 0, m_nVertexCount = 0;
  unsigned int m_nNormalCapacity = 0, m_nVertexCapacity = 0;

 private:
  void copyFrom(const CVolumeRender& other);
};

class CVolumeRenderqv : public CVolumeRender {
 public:
  // The points of the volume's 12-bit grey levels in its visible grey range; 0 with a message
  // (the previous set kept) without a volume, its sizes or voxels, or memory; else as volumeRender.
  int setVolumeData(CAnaDataqv* volume);
  // Draws the points into the current compatibility context; 0 when there is nothing to draw.
  int showSurfaceGL();
};
