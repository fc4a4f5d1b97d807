#pragma once
// The quad rasteriser of the "Direct3D" path.
//
// Every draw of that path is an axis-aligned quad: a blit of a texture
// rectangle, a fill or a fade. The rasteriser reproduces what the fixed
// pipeline of that path does with such quads, in exact integer arithmetic:
//
// - Geometry: the quad's corners sit at pixel coordinates minus 0.5, so it
//   covers exactly the pixels dx .. dx + dw - 1 (and dy .. dy + dh - 1). It is
//   clipped to the target; parts off the target are simply not drawn.
// - Point sampling at pixel centres: pixel column dx + j reads texel column
//   sx + floor((2j + 1) x sw / (2 x dw)), rows likewise. A 2x quad doubles
//   pixels; a negative source width (a mirrored quad) reads sx - 1 - j.
//   Texel coordinates wrap around the texture (the sampler's WRAP mode).
// - One texture stage computes the source colour and alpha from the texel,
//   the diffuse colour of the vertices and the texture factor.
// - Blending is always on with SRCALPHA / INVSRCALPHA, applied to all four
//   channels (the alpha channel is blended with the same factors):
//   out = (s x a + d x (255 - a) + 127) / 255, a the stage's alpha.
// - Texels fetch by bit replication (platform::FetchArgb); results are
//   stored with the rounded rule (platform::StoreRounded).

#include <cstdint>

#include "engine/draw/image.h"

enum class TextureOp : uint8_t { Disable, SelectArg1, SelectArg2, Modulate };
enum class TextureArg : uint8_t { Texture, Diffuse, TFactor };

struct TextureStage {
    TextureOp colorOp = TextureOp::Modulate;
    TextureArg colorArg1 = TextureArg::Texture;
    TextureArg colorArg2 = TextureArg::Diffuse;
    // A disabled alpha operation passes the diffuse alpha on.
    TextureOp alphaOp = TextureOp::SelectArg1;
    TextureArg alphaArg1 = TextureArg::Texture;
    TextureArg alphaArg2 = TextureArg::Diffuse;
};

struct Quad {
    int32_t dx = 0, dy = 0, dw = 0, dh = 0;  // destination pixels; dw, dh > 0
    int32_t sx = 0, sy = 0, sw = 0, sh = 0;  // source texels; negative sizes mirror
    uint32_t diffuse = 0xFFFFFFFFu;          // ARGB of the vertices
};

// The stage passes texels through unchanged: the blit stage with a white
// diffuse colour, or one that selects the texture for colour and alpha.
bool IsPlainBlit(const TextureStage& stage, uint32_t diffuse);

// Draws the quad into target, blended. texture may be null when the stage
// does not read it.
void DrawQuad(Image& target, const Quad& quad, const Image* texture, const TextureStage& stage,
              uint32_t textureFactor);

// Writes argb to the rectangle's pixels (clipped to the target), without
// blending: the target's Clear.
void ClearRect(Image& target, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb);
