// The view's untagged settings record.
#include "render3d/gl/GL4d.h"

#include "afx/Archive.h"
#include "render3d/gl/DlgLightPosition.h"
#include "render3d/gl/GLRecordFile.h"

#include <algorithm>
#include <array>
#include <memory>

int CGL4d6File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    return glrecord::catchFileErrors([&] {
      ar << allLightOn << reservedFlag << fitViewRange << useRotX << useRotY << useRotZ << reservedValue
         << static_cast<int>(colorMaterialFace) << pixelFormat;
      if (!clearColor.Serialize(ar) || !lightModel.serialize(ar) || !translation.serialize(ar) ||
          !rotation.serialize(ar))
        return 0;
      ar << (material ? 1 : 0);
      if (material && !material->Serialize(ar)) return 0;
      ar << currentLight << static_cast<int>(lightCount);
      for (unsigned int i = 0; i < lightCount; ++i) {
        ar << (lights[i] ? 1 : 0);
        if (lights[i] && !lights[i]->serialize(ar)) return 0;
      }
      return 1;
    });
  }

  // Everything is read into copies first: a record that fails or is cut short leaves the view as
  // it was.
  return glrecord::catchFileErrors([&] {
    int lightsOn = 0, flag = 0, fit = 0, rx = 0, ry = 0, rz = 0, face = 0, format = 0;
    double reserved = 0;
    ar >> lightsOn >> flag >> fit >> rx >> ry >> rz >> reserved >> face >> format;
    CGrgba clear = clearColor;
    CLightModel model = lightModel;
    CGxyz move = translation, turn = rotation;
    if (!clear.Serialize(ar) || !model.serialize(ar) || !move.serialize(ar) || !turn.serialize(ar)) return 0;
    int hasMaterial = 0;
    ar >> hasMaterial;
    std::unique_ptr<CGLmaterialqv1Face> loadedMaterial;
    if (hasMaterial == 1) {
      loadedMaterial = material ? std::make_unique<CGLmaterialqv1Face>(*material)
                                : std::make_unique<CGLmaterialqv1Face>();
      loadedMaterial->viewWindow = viewWindow;
      if (!loadedMaterial->Serialize(ar)) return 0;
    }
    int current = 0, count = 0;
    ar >> current >> count;
    if (count < 0) return 0;
    // A view holds eight lights: records past the eighth are read and dropped.
    std::array<std::unique_ptr<CGLightqvx>, kMaxLights> loadedLights;
    for (int i = 0; i < count; ++i) {
      int exists = 0;
      ar >> exists;
      if (exists != 1) continue;
      std::unique_ptr<CGLightqvx> light;
      if (i < kMaxLights && lights[i]) {
        light = std::make_unique<CGLightqvx>(*lights[i]);
      } else {
        light = std::make_unique<CGLightqvx>();
        light->setLightID(static_cast<unsigned int>(std::min(i, kMaxLights - 1)));
        light->viewWindow = viewWindow;
      }
      if (!light->serialize(ar)) return 0;
      if (i < kMaxLights) loadedLights[i] = std::move(light);
    }

    allLightOn = lightsOn;
    reservedFlag = flag;
    fitViewRange = fit;
    useRotX = rx, useRotY = ry, useRotZ = rz;
    reservedValue = reserved;
    colorMaterialFace = static_cast<GLenum>(face);
    pixelFormat = format;
    clearColor = clear;
    lightModel = model;
    translation = move;
    rotation = turn;
    // A material record is read into the view's material; without one the material stays.
    if (loadedMaterial) {
      if (material)
        *material = *loadedMaterial;
      else
        material = loadedMaterial.release();
    }
    // A light record is read into the view's light of its index (the object stays: a light
    // dialog may show it); a light without a record stays as it is.
    for (int i = 0; i < kMaxLights; ++i) {
      if (!loadedLights[i]) continue;
      if (lights[i])
        *lights[i] = *loadedLights[i];
      else
        lights[i] = loadedLights[i].release();
    }
    lightCount = static_cast<unsigned int>(std::min(count, kMaxLights));
    currentLight = current >= 0 && current < static_cast<int>(lightCount) ? current
                                                                          : static_cast<int>(lightCount) - 1;
    return 1;
  });
}
