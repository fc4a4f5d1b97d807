/*
 * Derives the transparent colour and the 256-entry palette from bitmap files, for two back ends
 * told apart by whether lpDTCon is set. The file form of DDSetTransmit loads the picture at the
 * display's depth, reads its top-left pixel and updates g_dwDDColorKey and the fields of lpDTCon
 * or lpDDCon. DDLoadPaletteFromFile takes the colour table where the mode uses one, then above 8
 * bits lets DDSetPalette_UnPal lay the picture's cells over it. The conversions at the end rely on
 * how that step stored the channels, so both sides must change together.
 */
#include "engine/draw/palette.h"

#include "engine/draw/bitmap_file.h"
#include "engine/draw/draw_internal.h"
#include "engine/draw/draw_state.h"
#include "engine/draw/surface_lock.h"
#include "engine/draw/surface_table.h"
#include "engine/util/log.h"

namespace {

// RGBTRIPLE lists blue first, so the low byte goes in first: 0x102030 becomes blue 0x30, green
// 0x20, red 0x10.
RGBTRIPLE TripleOf(uint32_t rgb) {
    return RGBTRIPLE{uint8_t(rgb & 255), uint8_t((rgb >> 8) & 255), uint8_t((rgb >> 16) & 255)};
}

}  // namespace

void DDSetTransmit(uint8_t cbRed, uint8_t cbGreen, uint8_t cbBlue) {
    if (!lpDTCon) return;
    DTContext& c = *lpDTCon;
    c.rgbTransmit = RGBTRIPLE{cbBlue, cbGreen, cbRed};
    TraceLogF("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = "
              "%d,lpDTCon->rgbTransmit.rgbtBlue = %d",
              cbRed, cbGreen, cbBlue);
    // Texture value 0 has alpha 0 as well as black, whereas dwTransmitColor keeps the same key
    // colour opaque.
    c.dwTransmitTex = 0;
    c.dwTransmitColor = platform::MakeArgb(255, cbRed, cbGreen, cbBlue);
    c.wTransmit_16 = 0;
    if (g_nBpp == 16) {
        // Pack masks and does not scale, so in this depth the arguments must be raw channel
        // values. With ARGB1555, red 31 alone gives 0x7C00, and the alpha bit makes it 0xFC00.
        c.wTransmit_16Back = uint16_t(TextureChannels.Pack(cbRed, cbGreen, cbBlue) |
                                      (1u << TextureChannels.nAlphaShift));
    } else if (g_nBpp == 32) {
        c.wTransmit_16Back = 0;
        // The 32-bit key is the transparent texel 0, not the colour passed in.
        g_dwDDColorKey = c.dwTransmitTex;
    }
}

int DDSetTransmit(const std::string& file) {
    TemporarySurface temp;
    if (!DDCheckSurfaceError(
            DDCreateSurfaceFromFile(temp.Get(), file, 0, g_nBpp, 1, DTMEMORYTYPE_SYSTEM))) {
        TraceLogF("%s%s", file.c_str(), J(" 作成失敗！"));
        return 0;
    }
    // Declared after temp, so it is destroyed before the surface it locks.
    SurfaceLock lock;
    if (!lock.Lock(temp.Get())) {
        TraceLog(J("Lock 失敗！"));
        return 0;
    }
    const uint32_t pixel = lock.Pixels().Get(0, 0);
    if (lpDTCon) {
        if (g_nBpp == 16) {
            g_dwDDColorKey = pixel;
            auto bmp = ReadBitmapFile(file);
            if (!bmp) return 0;
            // The key of file textures: colour-table entry 0 of an 8-bit
            // file; for a true-colour file the top-left pixel (black would
            // otherwise become transparent everywhere).
            if (bmp->IsIndexed()) {
                const platform::BmpColor e = bmp->TableEntry(0);
                lpDTCon->rgbTransmitFile = RGBTRIPLE{e.b, e.g, e.r};
            } else {
                lpDTCon->rgbTransmitFile = TripleOf(bmp->RgbAt(0, 0));
            }
            const ChannelTable& t = TextureChannels;
            const uint32_t r = t.Red(pixel), g = t.Green(pixel), b = t.Blue(pixel);
            DDSetTransmit(uint8_t(r), uint8_t(g), uint8_t(b));
            // The 8-bit places keep the 5-bit channel values as they are:
            // wTransmit_16Back is then the exact texel.
            TraceLogF("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", lpDTCon->wTransmit_16);
        } else if (g_nBpp == 32) {
            // The surface pixel holds red in bits 16 to 23, so the channels are taken from the top
            // down. The call also sets g_dwDDColorKey, which is why this branch does not.
            DDSetTransmit(uint8_t((pixel >> 16) & 255), uint8_t((pixel >> 8) & 255), uint8_t(pixel & 255));
        }
        return 1;
    }
    g_dwDDColorKey = pixel;
    if (g_nBpp == 32 && lpDDCon) lpDDCon->rgbKey = TripleOf(pixel);
    // The 16-bit copy of true-colour sheets looks for the transparent colour
    // as the file gives it.
    if (lpDDCon) {
        if (auto bmp = ReadBitmapFile(file)) lpDDCon->rgbKeyCompare = TripleOf(bmp->RgbAt(0, 0));
    }
    return 1;
}

bool DDLoadPaletteFromFile(std::array<PALETTEENTRY, 256>& palette, const std::string& file,
                           int32_t) {
    auto bmp = ReadBitmapFile(file);
    if (!bmp) return false;
    const bool indexed = bmp->IsIndexed();
    // These entries are a base layer: in 16- and 32-bit modes DDSetPalette_UnPal later replaces
    // those whose cell has a non-zero alpha, and the others keep the table's colour.
    if (lpDTCon && indexed) {
        for (int32_t i = 0; i < 256; ++i) {
            const platform::BmpColor e = bmp->TableEntry(i);
            palette[size_t(i)] = PALETTEENTRY{e.r, e.g, e.b, 255};
        }
    }
    if (!lpDTCon && g_nBpp == 8) {
        if (!indexed) {
            // Nothing could fill the palette: the screen would stay black.
            ReportLog("%s%s", file.c_str(), J(" は256色のビットマップではありません！"));
            return false;
        }
        for (int32_t i = 0; i < 256; ++i) {
            const platform::BmpColor e = bmp->TableEntry(i);
            // Entries 0 to 9 and 246 to 255, the twenty places Windows keeps for its static
            // colours, are flagged apart from the 236 between them.
            palette[size_t(i)] = PALETTEENTRY{e.r, e.g, e.b, uint8_t(i < 10 || i > 245 ? PC_EXPLICIT : PC_RESERVED)};
        }
    }
    if (g_nBpp == 8) {
        if (lpDDCon && lpDDPalette) lpDDPalette->entries = palette;
    } else if (g_nBpp == 16 || g_nBpp == 24 || g_nBpp == 32) {
        TemporarySurface temp;
        if (DDCheckSurfaceError(
                DDCreateSurfaceFromFile(temp.Get(), file, 0, g_nBpp, 1, DTMEMORYTYPE_SYSTEM)))
            DDSetPalette_UnPal(palette, temp.Get());
    }
    return true;
}

void DDSetPalette_UnPal(std::array<PALETTEENTRY, 256>& palette, SurfaceData& sd) {
    SurfaceLock lock;
    if (!lock.Lock(sd)) {
        TraceLog("DDSetPalette_UnPal Lock Err");
        return;
    }
    const Image& image = lock.Pixels();
    // The smaller of the described size and the image's own size bounds the reads, so a picture
    // under 16 columns or 24 rows fills only the entries it covers.
    const int32_t width = std::min(lock.m_lpSD->nWidth, image.Width());
    const int32_t height = std::min(lock.m_lpSD->nHeight, image.Height());
    const ChannelTable& t = TextureChannels;
    bool outside = false;
    for (int32_t r = 0; r < 16; ++r) {
        for (int32_t c = 0; c < 16; ++c) {
            const int32_t x = c, y = 8 + r;
            if (x >= width || y >= height) {
                outside = true;  // the entry keeps what it held
                continue;
            }
            const uint32_t p = image.Get(x, y);
            // The cell at column 3, pixel row 10 has r = 2 and so fills entry 35.
            PALETTEENTRY& e = palette[size_t(16 * r + c)];
            if (lpDTCon && g_nBpp == 16) {
                if (t.Alpha(p)) {
                    // Widening truncates: a 5-bit 16 becomes 16 x 255 / 31 = 131. Texels with
                    // alpha 0 leave the entry alone, and peFlags is not touched in either case.
                    e.peRed = uint8_t(WidenTrunc(t.Red(p), uint32_t(t.nRedMask)));
                    e.peGreen = uint8_t(WidenTrunc(t.Green(p), uint32_t(t.nGreenMask)));
                    e.peBlue = uint8_t(WidenTrunc(t.Blue(p), uint32_t(t.nBlueMask)));
                }
            } else if (lpDTCon && g_nBpp == 32) {
                if (p >> 24) e = PALETTEENTRY{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
            } else if (!lpDTCon && g_nBpp == 16) {
                // Raw channel values are stored on purpose: DDPalToRGB16 and PalNumToPixel pack
                // them back unscaled, and PaletteToRGB8 widens them when 8 bits are wanted.
                e.peRed = uint8_t(t.Red(p));
                e.peGreen = uint8_t(t.Green(p));
                e.peBlue = uint8_t(t.Blue(p));
            } else if (!lpDTCon && g_nBpp == 32) {
                e = PALETTEENTRY{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
            }
        }
    }
    if (outside)
        ReportLog("DDSetPalette_UnPal Err the colour block lies outside the picture (%d,%d)",
                  lock.m_lpSD->nWidth, lock.m_lpSD->nHeight);
}

uint16_t DDPalToRGB16(const PALETTEENTRY& entry) {
    if (lpDTCon) {
        TraceLog(J("DDPalToRGB16はDirect3Dでは未対応"));
        return 0;
    }
    // The entry must hold raw channels, since Pack cuts off higher bits. In RGB565, red 31 and
    // green 63 give 0xFFE0.
    return uint16_t(TextureChannels.Pack(entry.peRed, entry.peGreen, entry.peBlue));
}

uint32_t PalNumToRGB(uint32_t palNum) {
    if (palNum > 255) {
        TraceLogF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", int(palNum));
        return 0;
    }
    // Number 0 stands for transparency whatever colour PaletteTable[0] holds.
    if (palNum == 0) return lpDTCon ? lpDTCon->dwTransmitTex : 0;
    const PALETTEENTRY& e = PaletteTable[palNum];
    return platform::MakeArgb(255, e.peRed, e.peGreen, e.peBlue);
}

uint32_t PalNumToPixel(uint32_t palNum) {
    if (palNum > 255) {
        TraceLogF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", int(palNum));
        return 0;
    }
    const PALETTEENTRY& e = PaletteTable[palNum];
    switch (g_nBpp) {
        // An 8-bit pixel is the palette number itself. Number 0 has no special case in this
        // function, unlike in PalNumToRGB.
        case 8: return palNum;
        case 16: return TextureChannels.Pack(e.peRed, e.peGreen, e.peBlue);
        case 24:
        case 32: return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
        default: return 0;
    }
}

PALETTEENTRY PaletteToRGB8(const PALETTEENTRY& entry) {
    // Only the 16-bit mode without lpDTCon stores raw channels; widening entries that are already
    // 8-bit would push them past 255 and wrap them.
    if (lpDTCon || g_nBpp != 16) return entry;
    const ChannelTable& t = TextureChannels;
    return PALETTEENTRY{uint8_t(WidenTrunc(entry.peRed, uint32_t(t.nRedMask))),
                        uint8_t(WidenTrunc(entry.peGreen, uint32_t(t.nGreenMask))),
                        uint8_t(WidenTrunc(entry.peBlue, uint32_t(t.nBlueMask))), entry.peFlags};
}
