// The instance's material, handed unchanged to the pixel stage.
flat out vec4 vEmissive;
flat out vec4 vAmbient;
flat out vec4 vDiffuse;
flat out vec4 vSpecular;
flat out float vSpecularPower;
flat out int vColorEnhance;
flat out int vUseTexture;
