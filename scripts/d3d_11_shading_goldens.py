#!/usr/bin/python3
"""Expected pixels of the engine's shader pairs, computed with NumPy from the shading model.

Writes render3d/d3d_11/tests/ShadingGoldens.h: each case's inputs and the RGBA bytes expected at
the pixel centres of an 8x8 target covered by a quad at z = 0.5 (identity matrices), and a
Lambert-lit sphere of tessellation 64 on a 48x48 target (-1 marks the excluded rim pixels).
Run it with the system python3 (NumPy) from the source root.
"""
import math
import numpy as np

QUAD = 8
SPHERE = 48
SPHERE_R = 0.9


def light(type_=1, on=1, pos=(0, 0, 0), dir_=(0, 0, 1), diffuse=(0, 0, 0, 0), specular=(0, 0, 0, 0),
          att=(1, 0, 0), cone_in=0.0, cone_out=0.0):
    return dict(type=type_, on=on, pos=pos, dir=dir_, diffuse=diffuse, specular=specular, att=att,
                cone_in=cone_in, cone_out=cone_out)


BASE_MAT = dict(em=(0.05, 0.02, 0.01, 0.1), am=(0.2, 0.25, 0.3, 0.3), di=(0.6, 0.5, 0.4, 0.4),
                sp=(0.7, 0.6, 0.5, 0.2), power=8.0, enhance=0)
POINT = light(1, pos=(0.2, 0.3, -0.6), diffuse=(0.8, 0.7, 0.6, 1), specular=(0.5, 0.6, 0.7, 1), att=(1.0, 0.2, 0.1))


def case(name, pair, shade, lights, specular_model=0, sat=1, ga=(0.3, 0.3, 0.3, 1), eye=(0, 0, -2, 1), mat=None,
         src=(0, 0, 0, 0, 0), colour=(0.9, 0.3, 0.5, 0.6), normal=(0, 0, -1), objscale=(1, 1, 1), texture=0, world_roty=0.0):
    m = dict(BASE_MAT)
    m.update(mat or {})
    return dict(name=name, pair=pair, shade=shade, lights=lights, specular_model=specular_model, sat=sat, ga=ga, eye=eye, mat=m,
                src=src, colour=colour, normal=normal, objscale=objscale, texture=texture,
                world_roty=world_roty)


DEG = math.pi / 180
SPOT = light(2, pos=(0, 0, -0.5), dir_=(0, 0, 1), diffuse=(0.9, 0.8, 0.7, 1), specular=(0.3, 0.3, 0.3, 1),
             cone_in=20 * DEG, cone_out=40 * DEG)
DIRECTIONAL = light(0, dir_=(0.3, -0.2, 0.8), diffuse=(0.7, 0.6, 0.5, 1), specular=(0.4, 0.4, 0.4, 1))
OFF = dict(POINT, on=0)
TYPE3 = dict(POINT, type=3)
STRONG = [light(1, pos=(-0.5, 0, -0.5), diffuse=(0.9, 0.9, 0.2, 1), att=(0.5, 0, 0.3)),
          light(1, pos=(0.5, 0.2, -0.4), diffuse=(0.8, 0.3, 0.9, 1), att=(0.6, 0.1, 0))]

CASES = [
    case("PointPhongPerPixel", 1, 2, [POINT], specular_model=0),
    case("PointBlinnPerPixel", 1, 3, [POINT], specular_model=1),
    case("SpecularType7IsBlinn", 1, 2, [POINT], specular_model=7),
    case("PointPhongPair2", 2, 2, [POINT], specular_model=0),
    case("PointPhongPair0", 0, 2, [POINT], specular_model=0),
    case("SpotInsideEdgeOutside", 1, 2, [SPOT], sat=0, mat=dict(am=(0, 0, 0, 0.2), em=(0, 0, 0, 0.1))),
    case("TwoLightsSumClamped", 1, 2, STRONG, sat=0),
    case("UnsaturatedDiffuseOverOne", 1, 2, [light(0, dir_=(0, 0, 1.8), diffuse=(0.4, 0.5, 0.6, 1))], sat=1),
    case("SaturatedDiffuseClampedAtOne", 1, 2, [light(0, dir_=(0, 0, 1.8), diffuse=(0.7, 0.5, 0.6, 1))], sat=0),
    case("DirectionalPerVertex", 1, 0, [DIRECTIONAL], specular_model=1),
    case("PointPerVertexInterpolated", 1, 1, [POINT], specular_model=0),
    case("PointPerVertexPair3", 3, 0, [POINT], specular_model=0),
    case("AllLightsOffPerPixel", 1, 2, [OFF], mat=dict(enhance=5)),
    case("AllLightsOffPerVertex", 1, 0, [OFF]),
    case("LightType3GivesNothing", 2, 3, [TYPE3]),
    case("ShadeType5Pair2IsConstant", 2, 5, [POINT]),
    case("ShadeType5Pair1LightsPerPixel", 1, 5, [POINT]),
    case("ShadeType5Pair0IsConstant", 0, 5, [POINT]),
    case("SourcesAllMaterial", 1, 2, [POINT], src=(1, 0, 0, 0, 0)),
    case("SourcesAllMixPair1", 1, 2, [POINT], src=(1, 3, 3, 3, 3), colour=(0.2, 0.1, 0.05, 0.1),
         mat=dict(em=(0.02, 0.02, 0.01, 0.05))),
    case("SourcesVertexColourPair5", 5, 2, [light(0, dir_=(0, 0, 1), diffuse=(0.6, 0.6, 0.6, 1))],
         src=(1, 1, 2, 1, 0), colour=(0.2, 0.4, 0.6, 0.5)),
    case("SourcesAllMixPair3", 3, 2, [POINT], src=(1, 3, 3, 3, 0), colour=(0.4, 0.2, 0.1, 0.3)),
    case("EmissiveSourcePair3ReplacesAmbient", 3, 2, [POINT], src=(1, 0, 0, 0, 2), colour=(0.4, 0.5, 0.1, 0.3)),
    case("EmissiveSourcePair3PerVertex", 3, 0, [POINT], src=(1, 0, 0, 0, 3), colour=(0.4, 0.5, 0.1, 0.3)),
    case("SourceOutOfRangeIsMaterial", 1, 2, [POINT], src=(1, 9, -1, 4, 7)),
    case("EnhanceVertexColour", 1, 2, [POINT], mat=dict(enhance=1), colour=(0.5, 0.9, 0.7, 0.8)),
    case("EnhanceVertexColourPair0Unchanged", 0, 2, [POINT], mat=dict(enhance=2)),
    case("EnhanceEmissive", 1, 2, [POINT], mat=dict(enhance=3, em=(0.3, 0.8, 0.5, 0.6))),
    case("EnhanceAmbient", 1, 2, [POINT], mat=dict(enhance=4, am=(0.9, 0.5, 0.7, 0.8))),
    case("EnhanceSpecularPerVertex", 1, 0, [DIRECTIONAL], mat=dict(enhance=6, sp=(0.9, 0.8, 0.6, 1.0))),
    case("EnhanceUnknownUnchanged", 2, 2, [POINT], mat=dict(enhance=9)),
    case("EyeDistanceTakesAllFourComponents", 1, 3, [POINT], specular_model=1, eye=(0.3, -0.2, -2, 0.5)),
    case("ObjectScaleTurnsNormalsByInverseTranspose", 1, 2, [POINT], normal=(0.6, 0, -0.8), objscale=(2, 1, 0.5)),
    case("ObjectScalePerVertexPair3", 3, 1, [POINT], normal=(0.6, 0, -0.8), objscale=(2, 1, 0.5)),
    case("ObjectScalePair0", 0, 3, [POINT], specular_model=1, normal=(0, 0.6, -0.8), objscale=(1, 3, 1)),
    case("ObjectScalePair5PositionAsNormal", 5, 2, [POINT], objscale=(1.5, 1, 1)),
    case("TexturedPairPerPixel", 4, 2, [POINT], texture=1),
    case("TexturedPairPerVertex", 4, 0, [POINT], texture=1),
    case("TexturedPairWithoutTexture", 4, 3, [POINT], specular_model=1),
    case("TexturedPairOtherShadeType", 4, 5, [POINT], texture=1),
    case("TexturedPairWorldTurnsPositionAndNormal", 4, 2, [POINT], specular_model=1, normal=(0.6, 0, -0.8), texture=1,
         world_roty=25 * DEG),
    case("TexturedPairWorldPerVertex", 4, 1, [POINT], normal=(0.6, 0, -0.8), world_roty=25 * DEG),
    case("TexturedPairIgnoresColourSources", 4, 2, [POINT], src=(1, 1, 1, 1, 1), mat=dict(enhance=1)),
]

TEXEL = np.array([128, 255, 191, 204]) / 255.0


def sat(x):
    return np.clip(x, 0.0, 1.0)


def normalise(v):
    return v / np.linalg.norm(v)


def lit(N, P, c, lights, specular_model, saturate, ga, eye, power):
    """The lit colour at P (4) with unit normal N (3) and resolved colours c = (Em, Am, Di, Sp)."""
    to_eye = np.array(eye, float) - P
    V = to_eye[:3] / np.linalg.norm(to_eye)
    dsum = np.zeros(4)
    ssum = np.zeros(4)
    for l in lights:
        if not l["on"] or l["type"] not in (0, 1, 2):
            continue
        a = f = 1.0
        if l["type"] == 0:
            L = -np.array(l["dir"], float)
        else:
            D = np.array(l["pos"], float) - P[:3]
            d = np.linalg.norm(D)
            L = D / d
            ca, la, qa = l["att"]
            a = 1.0 / (ca + la * d + qa * d * d)
            if l["type"] == 2:
                cc = np.dot(np.array(l["dir"], float), -L)
                ci, co = math.cos(l["cone_in"]), math.cos(l["cone_out"])
                s = min(max((cc - co) / (ci - co), 0.0), 1.0)
                f = s * s * (3 - 2 * s)
        k = max(np.dot(N, L), 0.0)
        diff = np.array(l["diffuse"], float)
        dsum += (k * diff if saturate else sat(min(k, 1.0) * diff)) * a * f
        if specular_model == 0:
            R = normalise(-L - 2 * np.dot(-L, N) * N)
            e = max(np.dot(R, V), 0.0)
        else:
            H = normalise(V + L)
            e = max(np.dot(N, H), 0.0)
        ssum += e ** power * np.array(l["specular"], float) * a * f
    Em, Am, Di, Sp = c
    return Em + Am * np.array(ga, float) + Di * sat(dsum) + Sp * sat(ssum)


def resolve(k, c0, c1, stage):
    """Em, Am, Di, Sp of the case for vertex colours c0 (COLOR0) and c1 (COLOR1)."""
    m = k["mat"]
    Em, Am, Di, Sp = (np.array(m[n], float) for n in ("em", "am", "di", "sp"))
    use, sd, ss, sa, se = k["src"]
    pair = k["pair"]
    if use == 0 or pair in (0, 4):
        return Em, Am, Di, Sp

    if pair == 3:
        def pick(s, mat):
            return {1: c1, 2: c0, 3: (c0 + c1 + mat) / 3}.get(s, mat)
        Di, Sp, Am = pick(sd, Di), pick(ss, Sp), pick(sa, Am)
        if se in (1, 2, 3):
            Em, Am = np.zeros(4), pick(se, np.array(m["am"], float))
        return Em, Am, Di, Sp

    def pick(s, mat):
        return {1: c0, 2: c0, 3: (c0 + mat) / 2}.get(s, mat)
    Di, Sp, Am = pick(sd, Di), pick(ss, Sp), pick(sa, Am)
    Em = {1: c0, 2: c0, 3: c0 + Em}.get(se, Em)
    return Em, Am, Di, Sp


def enhance(k, colour, v1, v2):
    m = k["mat"]
    mode = m["enhance"]
    if mode in (1, 2):
        if k["pair"] in (0, 4):
            return colour
        return colour * (v1 if mode == 1 else v2)
    named = {3: "em", 4: "am", 5: "di", 6: "sp"}
    if mode in named:
        return colour * np.array(m[named[mode]], float)
    return colour


def shade_point(k, P, N, c0, c1):
    m = k["mat"]
    col = lit(normalise(N), P, resolve(k, c0, c1, None), k["lights"], k["specular_model"], k["sat"], k["ga"], k["eye"],
              m["power"])
    return enhance(k, col, c1, c0)


def vertex_inputs(k, x, y):
    """Surface position and normal (the object scale applied, normals by its inverse transpose)
    and vertex colour of the quad vertex at (x, y)."""
    p = np.array([x, y, 0.5, 1.0])
    colour = np.array(k["colour"], float) if k["pair"] not in (0, 4) else np.array([0, 0, 0, 1.0])
    normal = p[:3].copy() if k["pair"] == 5 else np.array(k["normal"], float)
    scale = np.array(k["objscale"], float)
    if k["pair"] != 4:
        p = np.append(p[:3] * scale, 1.0)
        normal = normal / scale
    else:  # the world rotation about Y (row vectors); a rotation is its own inverse transpose
        c, s_ = math.cos(k["world_roty"]), math.sin(k["world_roty"])
        R = np.array([[c, 0, -s_], [0, 1, 0], [s_, 0, c]])
        p = np.append(p[:3] @ R, 1.0)
        normal = normal @ R
    return p, normal, colour


def quad_case(k):
    shade, pair = k["shade"], k["pair"]
    if pair == 4:
        return textured_case(k)
    out = np.zeros((QUAD, QUAD, 4))
    corners = {}
    for x in (-1, 1):
        for y in (-1, 1):
            p, n, c = vertex_inputs(k, x, y)
            if shade in (0, 1):
                corners[(x, y)] = shade_point(k, p, n, c, c)
            else:
                corners[(x, y)] = c
    for row in range(QUAD):  # row 0 at the bottom, as the read-back gives it
        for col in range(QUAD):
            x = (col + 0.5) * 2 / QUAD - 1
            y = (row + 0.5) * 2 / QUAD - 1
            u, v = (x + 1) / 2, (y + 1) / 2
            if u + v <= 1:  # lower-left triangle
                vc = corners[(-1, -1)] + u * (corners[(1, -1)] - corners[(-1, -1)]) + v * (
                    corners[(-1, 1)] - corners[(-1, -1)])
            else:
                vc = corners[(1, 1)] + (1 - u) * (corners[(-1, 1)] - corners[(1, 1)]) + (1 - v) * (
                    corners[(1, -1)] - corners[(1, 1)])
            p, n, c = vertex_inputs(k, x, y)
            if shade in (0, 1):
                colour = vc  # COLOR0 and COLOR1 are equal, so pair 3's mean is the same
            elif shade in (2, 3) or pair == 1:
                colour = shade_point(k, p, n, vc, vc)
            else:
                colour = np.array([1, 0.5, 0.5, 1])
            out[row, col] = colour
    return np.clip(np.round(np.clip(out, 0, 1) * 255), 0, 255).astype(int)


def textured_case(k):
    """Pair 4: material colours only; the texel multiplies when the material says so."""
    shade = k["shade"]
    texel = TEXEL if k["texture"] else np.ones(4)
    out = np.zeros((QUAD, QUAD, 4))
    corners = {}
    for x in (-1, 1):
        for y in (-1, 1):
            p, n, c = vertex_inputs(k, x, y)
            corners[(x, y)] = shade_point(k, p, n, c, c) if shade in (0, 1) else np.zeros(4)
    for row in range(QUAD):
        for col in range(QUAD):
            x = (col + 0.5) * 2 / QUAD - 1
            y = (row + 0.5) * 2 / QUAD - 1
            u, v = (x + 1) / 2, (y + 1) / 2
            if u + v <= 1:
                vc = corners[(-1, -1)] + u * (corners[(1, -1)] - corners[(-1, -1)]) + v * (
                    corners[(-1, 1)] - corners[(-1, -1)])
            else:
                vc = corners[(1, 1)] + (1 - u) * (corners[(-1, 1)] - corners[(1, 1)]) + (1 - v) * (
                    corners[(1, -1)] - corners[(1, 1)])
            p, n, c = vertex_inputs(k, x, y)
            colour = shade_point(k, p, n, c, c) if shade in (2, 3) else vc
            out[row, col] = texel * colour
    return np.clip(np.round(np.clip(out, 0, 1) * 255), 0, 255).astype(int)


SPHERE_LIGHT = dict(dir=(-0.4, -0.3, 0.8), diffuse=(0.9, 0.8, 0.7, 1.0))
SPHERE_MAT = dict(am=(0.2, 0.2, 0.3, 1.0), di=(0.8, 0.7, 0.6, 0.0), ga=(0.25, 0.25, 0.25, 1.0))


def sphere_case():
    out = -np.ones((SPHERE, SPHERE, 4), int)
    L = -np.array(SPHERE_LIGHT["dir"])
    px = 2.0 / SPHERE
    for row in range(SPHERE):
        for col in range(SPHERE):
            x = (col + 0.5) * px - 1
            y = (row + 0.5) * px - 1
            r = math.hypot(x, y)
            if r > SPHERE_R - 2 * px:  # the rim, where the facets part from the sphere
                continue
            N = np.array([x, y, -math.sqrt(SPHERE_R ** 2 - r * r)]) / SPHERE_R
            k = max(np.dot(N, L), 0.0)
            colour = np.array(SPHERE_MAT["am"]) * np.array(SPHERE_MAT["ga"]) + np.array(SPHERE_MAT["di"]) * sat(
                k * np.array(SPHERE_LIGHT["diffuse"]))
            out[row, col] = np.round(np.clip(colour, 0, 1) * 255).astype(int)
    return out


def lit_float(x):
    t = "%.9g" % x
    return (t if "." in t or "e" in t else t + ".0") + "f"


def floats(v):
    return "{" + ", ".join(lit_float(x) for x in v) + "}"


def main():
    lines = ["// Expected pixels of the shader pairs, written by scripts/d3d_11_shading_goldens.py (NumPy); do not",
             "// edit by hand. Rows run bottom-up, as the read-back gives them.",
             "#pragma once", "", "namespace shadinggoldens {", "",
             "constexpr int kQuad = %d;" % QUAD, "constexpr int kSphere = %d;" % SPHERE,
             "constexpr float kSphereRadius = %s;" % lit_float(SPHERE_R), "",
             "struct Light {", "  int type, on;", "  float pos[3], dir[3], diffuse[4], specular[4], att[3];",
             "  float coneIn, coneOut;", "};", "",
             "struct Case {", "  const char* name;", "  int pair, shadeType, speculType, saturate;",
             "  float globalAmbient[4], eye[4];", "  int lightCount;", "  Light lights[2];",
             "  float em[4], am[4], di[4], sp[4], power;", "  int enhance;", "  int colorSrc[5];",
             "  float colour[4], normal[3], objScale[3];", "  int useTexture;", "  float worldRotY;", "  unsigned char expected[kQuad * kQuad * 4];", "};", "",
             "inline const Case kCases[] = {"]
    for k in CASES:
        m = k["mat"]
        ls = []
        for l in k["lights"]:
            ls.append("{%d, %d, %s, %s, %s, %s, %s, %s, %s}" % (
                l["type"], l["on"], floats(l["pos"]), floats(l["dir"]), floats(l["diffuse"]), floats(l["specular"]),
                floats(l["att"]), lit_float(l["cone_in"]), lit_float(l["cone_out"])))
        px = quad_case(k).reshape(-1)
        lines.append("  {\"%s\", %d, %d, %d, %d, %s, %s, %d, {%s}," % (
            k["name"], k["pair"], k["shade"], k["specular_model"], k["sat"], floats(k["ga"]), floats(k["eye"]),
            len(ls), ", ".join(ls)))
        lines.append("   %s, %s, %s, %s, %s, %d, {%s}, %s, %s, %s, %d," % (
            floats(m["em"]), floats(m["am"]), floats(m["di"]), floats(m["sp"]), lit_float(m["power"]), m["enhance"],
            ", ".join(str(s) for s in k["src"]), floats(k["colour"]), floats(k["normal"]), floats(k["objscale"]),
            k["texture"]))
        lines.append("   %s," % lit_float(k["world_roty"]))
        lines.append("   {" + ", ".join(str(v) for v in px) + "}},")
    lines.append("};")
    lines.append("")
    lines.append("// The 1x1 texture of the textured pair (RGBA bytes).")
    lines.append("inline const unsigned char kTexel[4] = {%s};" % ", ".join(str(int(round(t * 255))) for t in TEXEL))
    lines.append("")
    lines.append("// The sphere: directional light %s, diffuse %s; ambient %s, diffuse %s; global ambient %s." % (
        SPHERE_LIGHT["dir"], SPHERE_LIGHT["diffuse"], SPHERE_MAT["am"], SPHERE_MAT["di"], SPHERE_MAT["ga"]))
    lines.append("inline const float kSphereLightDir[3] = %s;" % floats(SPHERE_LIGHT["dir"]))
    lines.append("inline const float kSphereLightDiffuse[4] = %s;" % floats(SPHERE_LIGHT["diffuse"]))
    lines.append("inline const float kSphereAmbient[4] = %s;" % floats(SPHERE_MAT["am"]))
    lines.append("inline const float kSphereDiffuse[4] = %s;" % floats(SPHERE_MAT["di"]))
    lines.append("inline const float kSphereGlobalAmbient[4] = %s;" % floats(SPHERE_MAT["ga"]))
    sp = sphere_case().reshape(-1)
    lines.append("inline const short kSphereExpected[kSphere * kSphere * 4] = {")
    for i in range(0, len(sp), 32):
        lines.append("  " + ", ".join(str(v) for v in sp[i:i + 32]) + ",")
    lines.append("};")
    lines.append("")
    lines.append("}  // namespace shadinggoldens")
    with open("render3d/d3d_11/tests/ShadingGoldens.h", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
