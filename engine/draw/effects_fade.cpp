/*
 * Fades the screen one step per call, so the caller repeats DDFadeOut or DDFadeIn until it returns
 * true. Progress is an angle kept in g_FadeAngles between calls, and its sine gives the strength
 * of the picture. Direct3D lays a black quad of matching alpha over the back buffer; DirectDraw
 * blends the palette at 8 bits, or a snapshot held in FadeSD at higher depths, towards the given
 * colour.
 */
#include "engine/draw/effects_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/blit.h"
#include "engine/draw/draw_internal.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/effects_frame.h"
#include "engine/draw/render_target.h"
#include "engine/draw/surface_lock.h"
#include "engine/util/game_math.h"
#include "engine/util/log.h"

namespace {

// The two ends of a fade: the sine is 1 at 90 degrees, the untouched picture, and 0 at 0 degrees,
// the plain colour.
constexpr double kPicture = 90.0;
constexpr double kColour = 0.0;

double UsableStep(double step) { return std::isnan(step) || step < 1.0 ? 1.0 : step; }

// The black quad over the whole back buffer; false when the scene or the
// render target cannot be set.
bool DrawFadeQuad(double angle) {
    const uint32_t alpha = uint32_t(FadeQuadAlpha(angle));
    if (!BeginTargetDraw(BackBuffer)) return false;
    TextureStage stage;
    // Colour and alpha both come from the quad's diffuse value, so no texture is needed.
    stage.colorOp = TextureOp::SelectArg2;
    stage.colorArg2 = TextureArg::Diffuse;
    stage.alphaOp = TextureOp::SelectArg2;
    stage.alphaArg2 = TextureArg::Diffuse;
    lpDevice->stage = stage;
    // The diffuse value has alpha in its top byte and zero colour, so this back end fades to black
    // whatever colour the caller passes.
    const Quad quad{0,          0, BackBuffer.nWidth,    BackBuffer.nHeight,
                    0,          0, BackBuffer.nTexWidth, BackBuffer.nTexHeight,
                    alpha << 24};
    DrawQuad(*BackBuffer.Pixels(), quad, nullptr, stage, lpDevice->states.dwTextureFactor);
    EndTargetDraw();
    // Succeeds only if the default target has pixels and is bound again. On false the fade keeps
    // its angle, and the next call repeats the step.
    return lpDTCon->lpDefaultRT && lpDTCon->lpDefaultRT->Pixels() &&
           lpDevice->lpRenderTarget == lpDTCon->lpDefaultRT;
}

// The "DirectDraw" drawing of one step.
void DrawDirectDrawStep(Palette256& dst, int32_t first, int32_t last, uint8_t red, uint8_t green,
                        uint8_t blue, double angle, const Palette256& src) {
    const int32_t w = FadeBlendWeight(angle);
    if (g_nBpp == 8) {
        DDBlendPalette(dst, first, last, w, red, green, blue, src);
        // The range is clamped for the copy into the 256 display entries.
        first = std::max(first, 0);
        last = std::min(last, 255);
        if (lpDDPalette)
            for (int32_t i = first; i <= last; ++i)
                lpDDPalette->entries[size_t(i)] = dst[size_t(i)];
    } else {
        DDFade_UnPal(BackBuffer, w, red, green, blue, FadeSD);
    }
}

void SnapshotBackBuffer() {
    // Each step blends from this untouched copy, so the fading does not build up on itself. At 8
    // bits only the palette changes and no copy is needed.
    if (g_nBpp != 8) DDBlt(FadeSD, 0, 0, FadeSD.nWidth, FadeSD.nHeight, BackBuffer, 0, 0, 0);
}

}  // namespace

// At 90 degrees the alpha is 0, at 30 it is 255 - 127 = 128, and at 0 it is 255.
int32_t FadeQuadAlpha(double angle) { return 255 - TruncToInt(255.0 * SinDegrees(angle)); }
// Runs from 0 to 256, not 255, so the shift by 8 in the blend returns the full picture exactly.
int32_t FadeBlendWeight(double angle) { return TruncToInt(256.0 * SinDegrees(angle)); }

int32_t FadeStepForFrameRate(int32_t frameRate) {
    const double rate = frameRate < 1 ? 60.0 : double(frameRate);
    // Keeps a fade's duration about equal at different rates: 60 gives 10 degrees, 30 gives 20. At
    // 1000 the result 0.6 truncates to 0 and is raised to 1.
    return std::max(TruncToInt(60.0 / rate * 10.0), 1);
}

bool DDFadeOut(Palette256& dst, int32_t first, int32_t last, uint8_t red, uint8_t green,
               uint8_t blue, double step, const Palette256& src, bool reset) {
    step = UsableStep(step);
    double& angle = lpDTCon ? g_FadeAngles.dD3DOut : g_FadeAngles.dDDOut;
    if (lpDTCon) {
        // A reset jumps to the end: this call draws the plain colour, returns true and rearms the
        // angle.
        if (reset) angle = kColour;
        if (!DrawFadeQuad(angle)) return false;
    } else {
        // Taken before the reset is applied, so a fade that is reset on its first call still
        // blends from the current picture.
        if (angle == kPicture) SnapshotBackBuffer();
        if (reset) angle = kColour;
        DrawDirectDrawStep(dst, first, last, red, green, blue, angle, src);
    }
    if (angle <= kColour) {
        angle = kPicture;
        return true;
    }
    // The clamp makes the last step land exactly on the end: with step 40 the calls draw at 90,
    // 50, 10 and 0.
    angle = std::max(angle - step, kColour);
    return false;
}

bool DDFadeIn(Palette256& dst, int32_t first, int32_t last, uint8_t red, uint8_t green,
              uint8_t blue, double step, const Palette256& src, bool reset) {
    step = UsableStep(step);
    double& angle = lpDTCon ? g_FadeAngles.dD3DIn : g_FadeAngles.dDDIn;
    if (lpDTCon) {
        if (reset) angle = kPicture;
        if (!DrawFadeQuad(angle)) return false;
    } else {
        // A fade-in starts from the colour, so the back buffer must already hold the new picture
        // at the first call.
        if (angle == kColour) SnapshotBackBuffer();
        if (reset) angle = kPicture;
        DrawDirectDrawStep(dst, first, last, red, green, blue, angle, src);
    }
    if (angle >= kPicture) {
        angle = kColour;
        return true;
    }
    angle = std::min(angle + step, kPicture);
    return false;
}

int DDFade_UnPal(SurfaceData& dst, int32_t w, uint8_t red, uint8_t green, uint8_t blue,
                 SurfaceData& src) {
    if (lpDTCon) {
        TraceLog(J("D3DではDDFade_UnPalは未対応"));
        return 1;
    }
    Image* to = nullptr;
    Image* from = nullptr;
    if (!DDLock(dst, to, g_nBpp) || !DDLock(src, from, g_nBpp)) return 0;
    if (!to || !from) return 1;
    // Only where both surfaces have pixels: unequal sizes must not read
    // outside the source.
    const int32_t width = std::min(to->Width(), from->Width());
    const int32_t height = std::min(to->Height(), from->Height());
    const int64_t keep = 256 - int64_t(w);
    // A weight of 256 gives the picture, 0 the colour: 128 with colour 0 and channel 200 gives
    // 25600 >> 8 = 100.
    auto blend = [&](int64_t colour, int64_t c) { return (colour * keep + int64_t(w) * c) >> 8; };
    if (g_nBpp == 16) {
        const ChannelTable& t = TextureChannels;
        const uint32_t rm = uint32_t(t.nRedMask), gm = uint32_t(t.nGreenMask),
                       bm = uint32_t(t.nBlueMask);
        auto channel = [&](uint8_t colour, uint32_t c, uint32_t mask) {
            // Blending is done on the 8-bit scale; the last factor brings the result back to the
            // channel's range, so 255 becomes 31 under a 5-bit mask.
            return uint32_t(blend(colour, WidenTrunc(c, mask)) * mask / 255);
        };
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t p = from->Get(x, y);
                to->Set(x, y,
                        t.Pack(channel(red, t.Red(p), rm), channel(green, t.Green(p), gm),
                               channel(blue, t.Blue(p), bm)));
            }
    } else if (g_nBpp == 32) {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t p = from->Get(x, y);
                const uint32_t b = uint32_t(blend(blue, p & 255)) & 255;
                const uint32_t g = uint32_t(blend(green, (p >> 8) & 255)) & 255;
                const uint32_t r = uint32_t(blend(red, (p >> 16) & 255)) & 255;
                // The top byte is kept from the destination, not taken from the source.
                to->Set(x, y, (to->Get(x, y) & 0xFF000000u) | (r << 16) | (g << 8) | b);
            }
    }
    return 1;
}
