/*
 * Makes, loads and releases the pixels behind SurfaceData records through one of two back ends,
 * chosen on each call by whether lpDTCon is set. DDLoadSurfaces releases each listed record and
 * rebuilds it from its SurfaceDefs entry, either blank or from a bitmap. The texture path fits the
 * size, tries video memory, can fall back to system memory, and enters the finished record in
 * SurfaceList. The other path makes a plain surface and copies the bitmap into it. With restore
 * set, the texture functions rebuild pixels only, and the record keeps its name and number.
 */
#include "engine/draw/surface_table.h"

#include <algorithm>

#include "engine/draw/bitmap_copy.h"
#include "engine/draw/bitmap_file.h"
#include "engine/draw/blit.h"
#include "engine/draw/draw_faults.h"
#include "engine/draw/draw_internal.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/render_target.h"
#include "engine/draw/scene.h"
#include "engine/util/log.h"
#include "platform/close_request.h"

namespace {

// Twice the highest set bit of a side that is not a power of two.
int32_t FitSide(int32_t v) {
    // v & (v - 1) clears the lowest set bit, so it is 0 only for a power of two: 64 & 63 is 0, but
    // 100 & 99 is 96. Zero and negative sides also pass through unchanged.
    if (v <= 0 || (v & (v - 1)) == 0) return v;
    // Comparing with v / 2 keeps the shift from overflowing. For 100 the loop stops at 64, the
    // first power above 50, and the result is 128.
    int32_t high = 1;
    while (high <= v / 2) high <<= 1;
    // Above 1 << 29, doubling would no longer fit an int32_t, so such a side is returned as it
    // came.
    return high > (1 << 29) ? v : high * 2;
}

// The close request is posted even when there is no text to show. It does not end the function
// that called, which still has to return its own failure.
void TextureFailureBox() {
    if (lpDTCon && !lpDTCon->strTextureError.empty()) ErrorBoxF("%s", lpDTCon->strTextureError.c_str());
    platform::PostCloseRequest();
}

bool CreateBlankTexture(SurfaceData& sd, int32_t width, int32_t height, int32_t colorKey,
                        int32_t memType, DTMEMORYTYPE dtMemType, int32_t alias, int32_t restore) {
    sd.AllocBacking();
    if (!sd.lpDT) return false;
    DeviceTexture& dt = *sd.lpDT;
    // A restore skips this block, so the type, name, memory type, colour key flag and number stay
    // as the first creation set them.
    if (!restore) {
        sd.szSurfaceType = "OffScreen";
        sd.szFileName.assign(1, 'E');  // (assigning the literal trips a false -Wrestrict in GCC 12)
        dt.nDTMemType = dtMemType;
        dt.lpTexture.reset();
        dt.bColorKey = colorKey == 1;
        // DDReleaseSurfaceData finds list entries by this number, so each new texture takes its
        // own. An alias is never listed and uses none up.
        if (!alias) dt.nNumber = lpDTCon->nTextureCounter++;
    }
    // An alias ends here with sizes only. They are the unfitted ones, since no texture is made
    // that would need fitting.
    if (alias) {
        sd.nWidth = sd.nTexWidth = width;
        sd.nHeight = sd.nTexHeight = height;
        sd.nMemType = memType;
        return true;
    }
    int32_t texW = width, texH = height;
    DDFitTextureSize(texW, texH);
    // A size over the limit is only reported; creation goes on with it.
    if (!DDCheckTextureSize(texW, texH))
        ReportLogAndTrace("%s", J("上記の理由でテクスチャの描画が失敗する可能性があります。(空)"));
    const DrawFaults& faults = DrawFaultsForTest();
    if (dt.nDTMemType == DTMEMORYTYPE_VIDEO_NORT) dt.nDTMemType = DTMEMORYTYPE_VIDEO_RT;
    if (dt.nDTMemType == DTMEMORYTYPE_VIDEO_RT) {
        dt.bRenderTarget = 1;
        if (faults.outOfVideoMemory) {
            ReportLogAndTrace("%s", J("VRAM不足のためシステムメモリにテクスチャを作成します。(空)"));
            // Changing the memory type sends control into the system-memory block below. The
            // record keeps the new type, so a later restore goes there directly.
            dt.nDTMemType = DTMEMORYTYPE_SYSTEM;
        } else if (faults.failTextureCreation) {
            return false;
        } else {
            dt.lpTexture = std::make_unique<Image>(texW, texH, lpDTCon->fmtTexture);
        }
    }
    // A restore keeps a system-memory texture; one that has none (it ran out
    // of video memory just now) is made here.
    if (dt.nDTMemType == DTMEMORYTYPE_SYSTEM && (!restore || !dt.lpTexture)) {
        dt.bRenderTarget = 0;
        if (faults.failSystemTextureCreation) {
            ReportLogAndTrace("D3DXCreateTexture Err hr = %x", static_cast<unsigned>(kResultInvalidCall));
            TextureFailureBox();
            return false;
        }
        dt.lpTexture = std::make_unique<Image>(texW, texH, lpDTCon->fmtTexture);
    }
    if (!dt.lpTexture) return false;  // a memory type the layer does not know
    // The requested size and the texture size are kept apart because fitting can enlarge the
    // texture: 100 x 60 with bPow2 set gives a 128 x 64 texture.
    sd.nWidth = width;
    sd.nHeight = height;
    sd.nTexWidth = dt.lpTexture->Width();
    sd.nTexHeight = dt.lpTexture->Height();
    // The clear covers the whole texture, including the margin added by fitting. If the target
    // cannot be set, the texture keeps its initial contents and creation still succeeds.
    if (DDSetRenderTarget(0, sd)) {
        ClearRect(*dt.lpTexture, 0, 0, sd.nTexWidth, sd.nTexHeight, lpDTCon->dwTransmitColor);
        EndTargetDraw();
    }
    // The list stores the record's address, so the record must not move while it is listed. A
    // restored record was listed at its first creation, and pushing it again would list it twice.
    if (!restore) SurfaceList.push_back(&sd);
    return true;
}

bool CreateBlankDirectDrawSurface(SurfaceData& sd, int32_t width, int32_t height, int32_t colorKey,
                                  int32_t memType) {
    if (!lpDD) return false;
    sd.AllocBacking();
    if (!sd.lpDDS) return false;
    const DrawFaults& faults = DrawFaultsForTest();
    // memType 1 asks for system memory and has no fallback. Any other value asks for video memory
    // first, and fails only when system memory is refused as well.
    if (memType == 1 ? faults.failSystemSurface : faults.failVideoSurface) {
        if (memType == 1) {
            ReportLogAndTrace("CreateSurface System Err");
            return false;
        }
        if (faults.failSystemSurface) {
            ReportLogAndTrace("CreateSurface Video -> System Err");
            return false;
        }
        memType = 1;
    }
    sd.lpDDS->lpSurface = NewDirectDrawImage(width, height, lpDD->displayFormat);
    // The key is cleared first because the back-end record may be a reused one, whose old key
    // would otherwise survive. A key that cannot be set is reported but does not fail the
    // creation.
    sd.lpDDS->srcColorKey.reset();
    if (colorKey == 1) {
        if (faults.failSetColorKey)
            ReportLogAndTrace("SetColorKey Err");
        else
            sd.lpDDS->srcColorKey = g_dwDDColorKey;
    }
    DDFillRect(sd, 0, 0, width, height, 0);
    sd.nWidth = sd.nTexWidth = width;
    sd.nHeight = sd.nTexHeight = height;
    sd.nMemType = memType;
    return true;
}

int32_t CreateTextureFromFile(SurfaceData& sd, const std::string& file, int32_t colorKey,
                              int32_t depth, int32_t memType, DTMEMORYTYPE dtMemType,
                              int32_t alias, int32_t indexMap, int32_t mirrorW, int32_t mirrorH,
                              int32_t restore) {
    sd.AllocBacking();
    if (!sd.lpDT) return 4;
    DeviceTexture& dt = *sd.lpDT;
    if (!restore) {
        sd.szSurfaceType = "OffScreenFromFile";
        sd.szFileName = file;
        dt.nDTMemType = dtMemType;
        dt.lpTexture.reset();
        dt.bColorKey = colorKey == 1;
        if (!alias) dt.nNumber = lpDTCon->nTextureCounter++;
    }
    auto bmp = ReadBitmapFile(file);
    // On a first creation the old texture is already gone here, so an unreadable bitmap leaves the
    // record without pixels. On a restore the existing texture stays.
    if (!bmp) {
        if (!file.empty()) ReportLogAndTrace("LoadImage Err %s", file.c_str());
        return 8;
    }
    // An alias still needs a readable bitmap, because its size comes from there.
    if (alias) {
        sd.nWidth = sd.nTexWidth = bmp->width;
        sd.nHeight = sd.nTexHeight = bmp->height;
    } else {
        int32_t texW = bmp->width, texH = bmp->height;
        DDFitTextureSize(texW, texH);
        if (!DDCheckTextureSize(texW, texH))
            ReportLogAndTrace("%s(%s)", J("上記の理由でテクスチャの描画が失敗する可能性があります。"),
                              file.c_str());
        const RGBTRIPLE& key = depth == 16 ? lpDTCon->rgbTransmitFile : lpDTCon->rgbTransmit;
        // Packs the colour as 0xRRGGBB; red 255, green 0, blue 255 gives 0xFF00FF.
        const uint32_t keyRgb = (uint32_t{key.rgbtRed} << 16) | (uint32_t{key.rgbtGreen} << 8) | key.rgbtBlue;
        const DrawFaults& faults = DrawFaultsForTest();
        if (dt.nDTMemType == DTMEMORYTYPE_VIDEO_NORT) {
            TraceLog(J("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。"
                       "DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。"));
            dt.nDTMemType = DTMEMORYTYPE_VIDEO_RT;
        }
        if (dt.nDTMemType == DTMEMORYTYPE_VIDEO_RT) {
            // Unlike a blank texture of the same memory type, one loaded from a file is not marked
            // as a render target.
            dt.bRenderTarget = 0;
            if (faults.outOfVideoMemory) {
                ReportLogAndTrace("%s(%s)", J("VRAM不足のためシステムメモリにテクスチャを作成します。"),
                                  file.c_str());
                dt.nDTMemType = DTMEMORYTYPE_SYSTEM;
            } else if (faults.failTextureCreation) {
                ReportLogAndTrace("%s(%s)", J("テクスチャの作成に失敗。"), file.c_str());
                return kResultInvalidCall;
            } else {
                dt.lpTexture = BitmapToTexture(*bmp, lpDTCon->fmtTexture, keyRgb, texW, texH);
            }
        }
        // Reached when system memory was asked for or when the branch above fell back to it. A
        // restore that still has its texture keeps it, and the bitmap is not converted again.
        if (dt.nDTMemType == DTMEMORYTYPE_SYSTEM && (!restore || !dt.lpTexture)) {
            dt.bRenderTarget = 0;
            if (faults.failSystemTextureCreation) {
                ReportLogAndTrace("D3DXCreateTextureFromFileEx Err %x %s",
                                  static_cast<unsigned>(kResultInvalidCall), file.c_str());
                TextureFailureBox();
                return kResultInvalidCall;
            }
            dt.lpTexture = BitmapToTexture(*bmp, lpDTCon->fmtTexture, keyRgb, texW, texH);
        }
        if (!dt.lpTexture) return kResultInvalidCall;  // a memory type the layer does not know
        sd.nWidth = bmp->width;
        sd.nHeight = bmp->height;
        sd.nTexWidth = dt.lpTexture->Width();
        sd.nTexHeight = dt.lpTexture->Height();
        if (mirrorW || mirrorH) {
            // CreateMirror gets an unmirrored copy of the same bitmap to work from. The inner load
            // passes 0 for both mirror arguments, which ends the recursion after one level. The
            // copy takes its own number and list entry, and its destructor removes both the entry
            // and the texture.
            TemporarySurface plain;
            DDCreateSurfaceFromFile(plain.Get(), file, colorKey, depth, memType, dtMemType, 0,
                                    indexMap, 0, 0, 0);
            if (!CreateMirror(sd, plain.Get(), mirrorW, mirrorH)) {
                ReportLogAndTrace("CreateMirror Err");
                return 1;
            }
        }
        if (!restore) SurfaceList.push_back(&sd);
    }
    sd.nMirrorW = mirrorW;
    sd.nMirrorH = mirrorH;
    sd.nMemType = memType;
    // Comes after the size and mirror fields are set, because the map is made from sd. Otherwise a
    // map left by an earlier load is dropped.
    if (indexMap && depth != 8) {
        DDMakeIndexMap(dt.lpIndexMap, sd);
    } else {
        dt.lpIndexMap.clear();
    }
    return 0;
}

int32_t CreateDirectDrawSurfaceFromFile(SurfaceData& sd, const std::string& file, int32_t colorKey,
                                        int32_t depth, int32_t memType, int32_t indexMap,
                                        int32_t mirrorW, int32_t mirrorH) {
    // The bitmap is read here for its size; CopyBitmap gets the file name, not these pixels.
    // Reading first also means an unreadable file leaves the record untouched.
    auto bmp = ReadBitmapFile(file);
    if (!bmp) {
        TraceLog(file.c_str());
        return 8;
    }
    if (!DDCreateSurface(sd, bmp->width, bmp->height, colorKey, memType)) return 4;
    if (!CopyBitmap(sd, file, depth, indexMap, mirrorW, mirrorH)) return 8;
    sd.nWidth = sd.nTexWidth = bmp->width;
    sd.nHeight = sd.nTexHeight = bmp->height;
    sd.nMirrorW = mirrorW;
    sd.nMirrorH = mirrorH;
    sd.szFileName = file;
    sd.nMemType = memType;
    return 0;
}

}  // namespace

bool DDCreateSurface(SurfaceData& sd, int32_t width, int32_t height, int32_t colorKey,
                     int32_t memType, DTMEMORYTYPE dtMemType, int32_t alias, int32_t restore) {
    if (lpDTCon) return CreateBlankTexture(sd, width, height, colorKey, memType, dtMemType, alias, restore);
    // This back end takes no dtMemType, alias or restore, so those arguments have no effect
    // without lpDTCon.
    return CreateBlankDirectDrawSurface(sd, width, height, colorKey, memType);
}

int32_t DDCreateSurfaceFromFile(SurfaceData& sd, const std::string& file, int32_t colorKey,
                                int32_t depth, int32_t memType, DTMEMORYTYPE dtMemType,
                                int32_t alias, int32_t indexMap, int32_t mirrorW, int32_t mirrorH,
                                int32_t restore) {
    if (lpDTCon)
        return CreateTextureFromFile(sd, file, colorKey, depth, memType, dtMemType, alias, indexMap,
                                     mirrorW, mirrorH, restore);
    return CreateDirectDrawSurfaceFromFile(sd, file, colorKey, depth, memType, indexMap, mirrorW,
                                           mirrorH);
}

bool DDCheckSurfaceError(int32_t result) {
    switch (result) {
        case 0: return true;
        case 4: TraceLog("CREATESURFACE_ERR"); return false;
        case 8: TraceLog("LOADIMAGE_ERR"); return false;
        case 9: TraceLog("SETCOLORKEY_ERR"); return false;
        default: return false;  // a failed texture creation or mirrored copy
    }
}

bool DDLoadSurfaces(CheckedVector<SurfaceData>& table, const std::vector<int32_t>& numbers) {
    for (int32_t n : numbers) {
        // The number indexes both the table and SurfaceDefs, so the two must share one numbering.
        // Without the release, a record that still had its texture would enter SurfaceList a
        // second time.
        SurfaceData& sd = table[n];
        DDReleaseSurface(sd);
        const SurfaceDef& def = SurfaceDefs[n];
        // The name "E" marks a blank surface rather than a file.
        if (def.szFile == "E") {
            if (!DDCreateSurface(sd, def.nWidth, def.nHeight, def.bColorKey, def.nMemType,
                                 def.nDTMemType, def.bAlias, 0)) {
                if (!def.bOptional) {
                    OutOfMemoryExit();
                    return false;
                }
            }
            continue;
        }
        const int32_t result =
            DDCreateSurfaceFromFile(sd, def.szFile, def.bColorKey, g_nBpp, def.nMemType, def.nDTMemType,
                                    def.bAlias, def.bIndexMap, def.nMirrorW, def.nMirrorH, 0);
        if (!DDCheckSurfaceError(result) && !def.bOptional) {
            // Records loaded before the failing one stay loaded.
            ErrorBoxF("%s%s", def.szFile.c_str(), J(" の読み込みに失敗！"));
            return false;
        }
    }
    return true;
}

void DDReleaseSurfaceData(SurfaceData& sd) {
    if (sd.lpDT) {
        // The list entry must go before lpDT does, since the search reads the number through lpDT;
        // reset first, the record would stay listed with no texture. A record already released has
        // nothing left to do here.
        if (!sd.lpAlias) {
            const int32_t number = sd.lpDT->nNumber;
            SurfaceList.erase(std::remove_if(SurfaceList.begin(), SurfaceList.end(),
                                             [number](SurfaceData* e) {
                                                 return e->lpDT && e->lpDT->nNumber == number;
                                             }),
                              SurfaceList.end());
        }
        sd.lpDT.reset();
    }
    if (sd.lpDDS) sd.lpDDS.reset();
}

void DDReleaseSurface(SurfaceData& sd) { DDReleaseSurfaceData(sd); }

void DDFitTextureSize(int32_t& width, int32_t& height) {
    if (!lpDTCon) return;
    if (lpDTCon->bPow2) {
        width = FitSide(width);
        height = FitSide(height);
    }
    // Squaring after rounding keeps both sides powers of two: 100 x 300 becomes 128 x 512, then
    // 512 x 512.
    if (lpDTCon->bSquareOnly) width = height = std::max(width, height);
}

bool DDCheckTextureSize(int32_t width, int32_t height) {
    if (!lpDTCon) return true;
    // Both sides are tested before returning, so an image too wide and too high logs both
    // messages. A side equal to the limit passes.
    bool ok = true;
    if (width > lpDTCon->d3dCaps.nMaxTextureWidth) {
        ReportLogAndTrace(J("このビデオカードでは横幅%dを超える画像はサポートされていません！"),
                          lpDTCon->d3dCaps.nMaxTextureWidth);
        ok = false;
    }
    if (height > lpDTCon->d3dCaps.nMaxTextureHeight) {
        ReportLogAndTrace(J("このビデオカードでは縦幅%dを超える画像はサポートされていません！"),
                          lpDTCon->d3dCaps.nMaxTextureHeight);
        ok = false;
    }
    return ok;
}

SurfaceData& DDResolveSD(SurfaceData& sd) {
    // Follows one link only; the record returned is not resolved further.
    if (lpDTCon && sd.lpAlias) return *sd.lpAlias;
    return sd;
}
