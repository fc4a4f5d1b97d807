/*
 * Converts JPEG bytes in memory to 0xAARRGGBB pixels, and 0x00RRGGBB pixels back to JPEG bytes,
 * through libjpeg. Each direction has a heap job holding the library's struct, the escape point
 * and a one-row RGB buffer; the public function makes the job, and Run or RunWrite takes libjpeg
 * through its required call order. A fatal library error jumps back into that driver, which
 * destroys the libjpeg object and returns false.
 */
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

#include "platform/image/bmp.h"
#include "platform/image/image_file.h"

namespace platform {
namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return:
// it jumps back to the decoder. Everything the decoder touches after setjmp
// lives in this heap object, so nothing on the stack is left indeterminate.
struct JpegJob {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jmp_buf escape{};
    char message[JMSG_LENGTH_MAX] = {};
    std::span<const uint8_t> file;
    RgbaImage image;
    std::vector<uint8_t> row;
    bool tooLarge = false;
};

// client_data is the job that Run stored, which is how the callback finds the escape point. The
// text is formatted before the jump, because Run destroys info after landing.
void ErrorExit(j_common_ptr info) {
    JpegJob* job = static_cast<JpegJob*>(info->client_data);
    (*info->err->format_message)(info, job->message);
    std::longjmp(job->escape, 1);
}

// Replaces libjpeg's default, which prints to stderr. Warnings do not stop a decode, so a damaged
// file can still yield a picture.
void OutputMessage(j_common_ptr) {}

bool Run(JpegJob* job) {
    job->info.err = jpeg_std_error(&job->errors);
    job->errors.error_exit = ErrorExit;
    job->errors.output_message = OutputMessage;
    job->info.client_data = job;
    // Set before jpeg_create_decompress, which can already fail. It returns 0 at first and 1 after
    // ErrorExit's longjmp. info starts zeroed, and libjpeg's destroy call skips an object that has
    // no memory manager yet.
    if (setjmp(job->escape)) {
        jpeg_destroy_decompress(&job->info);
        return false;
    }
    jpeg_create_decompress(&job->info);
    jpeg_mem_src(&job->info, job->file.data(), static_cast<unsigned long>(job->file.size()));
    jpeg_read_header(&job->info, TRUE);
    // Checked on the header alone, before pixel memory is reserved. 16384 x 4096 is exactly
    // 67108864 pixels and passes; 16384 x 4097 does not, although both sides are within the limit.
    if (job->info.image_width == 0 || job->info.image_height == 0 ||
        job->info.image_width > static_cast<JDIMENSION>(kMaxBmpSide) ||
        job->info.image_height > static_cast<JDIMENSION>(kMaxBmpSide) ||
        int64_t{job->info.image_width} * job->info.image_height > kMaxBmpPixels) {
        job->tooLarge = true;
        jpeg_destroy_decompress(&job->info);
        return false;
    }
    // jpeg_read_header picks a default output space, so the override must follow it and precede
    // the start call. Grey files are expanded too, as the three bytes per pixel below require.
    job->info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&job->info);
    const size_t w = job->info.output_width;
    job->image.width = static_cast<int32_t>(w);
    job->image.height = static_cast<int32_t>(job->info.output_height);
    job->image.argb.resize(w * job->info.output_height);
    job->row.resize(w * 3);
    while (job->info.output_scanline < job->info.output_height) {
        // Read first, since jpeg_read_scanlines advances output_scanline. Row bytes 12 34 56 (hex)
        // become 0xFF123456.
        const size_t y = job->info.output_scanline;
        JSAMPROW rows[1] = {job->row.data()};
        jpeg_read_scanlines(&job->info, rows, 1);
        for (size_t x = 0; x < w; ++x)
            job->image.argb[y * w + x] = 0xFF000000u | (uint32_t{job->row[3 * x]} << 16) |
                                         (uint32_t{job->row[3 * x + 1]} << 8) | job->row[3 * x + 2];
    }
    jpeg_finish_decompress(&job->info);
    jpeg_destroy_decompress(&job->info);
    return true;
}

struct JpegWriteJob {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    jmp_buf escape{};
    char message[JMSG_LENGTH_MAX] = {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> row;
};

void WriteErrorExit(j_common_ptr info) {
    JpegWriteJob* job = static_cast<JpegWriteJob*>(info->client_data);
    (*info->err->format_message)(info, job->message);
    std::longjmp(job->escape, 1);
}

bool RunWrite(JpegWriteJob* job, int32_t width, int32_t height, const uint32_t* rgb, int quality) {
    job->info.err = jpeg_std_error(&job->errors);
    job->errors.error_exit = WriteErrorExit;
    job->errors.output_message = OutputMessage;
    job->info.client_data = job;
    if (setjmp(job->escape)) {
        jpeg_destroy_compress(&job->info);
        return false;
    }
    jpeg_create_compress(&job->info);
    jpeg_mem_dest(&job->info, &job->buffer, &job->size);
    job->info.image_width = static_cast<JDIMENSION>(width);
    job->info.image_height = static_cast<JDIMENSION>(height);
    job->info.input_components = 3;
    job->info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&job->info);
    // Must follow jpeg_set_defaults, which sets a quality of its own. TRUE limits the quantisation
    // values to 255 for baseline JPEG.
    jpeg_set_quality(&job->info, quality, TRUE);
    jpeg_start_compress(&job->info, TRUE);
    job->row.resize(size_t(width) * 3);
    while (job->info.next_scanline < job->info.image_height) {
        const size_t y = job->info.next_scanline;
        for (size_t x = 0; x < size_t(width); ++x) {
            const uint32_t p = rgb[y * size_t(width) + x];
            job->row[3 * x] = uint8_t(p >> 16), job->row[3 * x + 1] = uint8_t(p >> 8), job->row[3 * x + 2] = uint8_t(p);
        }
        JSAMPROW rows[1] = {job->row.data()};
        jpeg_write_scanlines(&job->info, rows, 1);
    }
    jpeg_finish_compress(&job->info);
    jpeg_destroy_compress(&job->info);
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeJpeg(int32_t width, int32_t height,
                                               std::span<const uint32_t> rgb, int quality) {
    if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * size_t(height)) return std::nullopt;
    auto job = std::make_unique<JpegWriteJob>();
    const bool ok = RunWrite(job.get(), width, height, rgb.data(), quality);
    std::optional<std::vector<uint8_t>> out;
    // jpeg_mem_dest hands over malloc'd memory, so the bytes are copied into a vector and the
    // buffer is released with free, not delete.
    if (ok && job->buffer) out.emplace(job->buffer, job->buffer + job->size);
    std::free(job->buffer);
    return out;
}

std::optional<RgbaImage> DecodeJpeg(std::span<const uint8_t> file, std::string* error) {
    auto job = std::make_unique<JpegJob>();
    job->file = file;
    if (file.empty()) {
        if (error) *error = "empty file";
        return std::nullopt;
    }
    if (!Run(job.get())) {
        // A size refusal raises no libjpeg error, so the flag picks the text.
        if (error) *error = job->tooLarge ? "picture too large" : job->message;
        return std::nullopt;
    }
    return std::move(job->image);
}

}  // namespace platform
