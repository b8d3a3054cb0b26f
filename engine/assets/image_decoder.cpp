#include "engine/assets/image_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
// clang-format off
#include <jpeglib.h>  // needs <cstdio> first
// clang-format on
#include <png.h>

#include "engine/assets/pvr_decoder.h"

namespace engine {

bool imageWithinLimits(std::uint32_t width, std::uint32_t height, std::string& error) {
    if (width <= kMaxImageSide && height <= kMaxImageSide &&
        static_cast<std::uint64_t>(width) * height <= kMaxImagePixels)
        return true;
    error = "refused: " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels is over the limit of " + std::to_string(kMaxImageSide) + " on a side and " +
            std::to_string(kMaxImagePixels / 1'000'000) + " megapixels";
    return false;
}

namespace {

bool startsWith(const std::vector<std::uint8_t>& bytes, const std::uint8_t* signature, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

// Both libraries report an error by calling a handler that must not return; these handlers jump
// back to the setjmp in one of the read functions below. Those functions own nothing that needs a
// destructor and hold only plain pointers, so the jump leaves no C++ object behind; each session
// is destroyed by the function that created it, after a failure as after success.

// PNG through libpng, transformed to 8-bit RGBA as the file stores it (no gamma correction).
struct PngSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    char message[128] = "";
};

[[noreturn]] void failPng(png_structp png, png_const_charp message) {
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    std::snprintf(session->message, sizeof session->message, "%s", message);
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

void readPngBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    if (length > session->size - session->offset) png_error(png, "file ends early");
    std::memcpy(out, session->data + session->offset, length);
    session->offset += length;
}

// The chunks libpng reads whole into a buffer of the size the chunk claims (and some inflate):
// text, colour profiles, palettes of suggestions and metadata, none of which a texture needs. They
// are skipped unread, so a short file claiming a chunk of gigabytes allocates nothing.
constexpr png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";

bool readPngHeader(PngSession& session) {
    if (setjmp(png_jmpbuf(session.png))) return false;
    png_set_keep_unknown_chunks(session.png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                sizeof kSkippedChunks / 5);
    png_set_read_fn(session.png, &session, readPngBytes);
    png_read_info(session.png, session.info);
    png_set_expand(session.png);  // palette to RGB, grey under 8 bits to 8, transparency to alpha
    png_set_strip_16(session.png);
    png_set_gray_to_rgb(session.png);
    png_set_add_alpha(session.png, 0xff, PNG_FILLER_AFTER);  // only where the file has no alpha
    png_set_interlace_handling(session.png);
    png_read_update_info(session.png, session.info);
    return true;
}

bool readPngPixels(PngSession& session, png_bytepp rows) {
    if (setjmp(png_jmpbuf(session.png))) return false;
    png_read_image(session.png, rows);
    return true;
}

// Reads the picture of a created session into `rgba`, or only its size when `rgba` is null.
ImageResult readPng(PngSession& session, std::vector<std::uint8_t>* rgba, std::uint32_t& width,
                    std::uint32_t& height, std::string& error) {
    if (!readPngHeader(session)) {
        error = session.message;
        return ImageResult::unreadable;
    }
    width = png_get_image_width(session.png, session.info);
    height = png_get_image_height(session.png, session.info);
    if (!imageWithinLimits(width, height, error)) return ImageResult::tooLarge;
    if (!rgba) return ImageResult::decoded;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (png_get_rowbytes(session.png, session.info) != stride) {
        error = "rows not RGBA after conversion";
        return ImageResult::unreadable;
    }
    rgba->resize(stride * height);
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y) rows[y] = rgba->data() + stride * y;
    if (!readPngPixels(session, rows.data())) {
        error = session.message;
        return ImageResult::unreadable;
    }
    return ImageResult::decoded;
}

// Decodes into `out`, or reads only its size when `headerOnly`.
ImageResult decodePng(const std::vector<std::uint8_t>& bytes, DecodedImage& out, bool headerOnly,
                      std::string& error) {
    PngSession session;
    session.data = bytes.data();
    session.size = bytes.size();
    session.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, failPng, ignorePngWarning);
    if (session.png) session.info = png_create_info_struct(session.png);
    ImageResult result = ImageResult::unreadable;
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0, height = 0;
    if (session.info)
        result = readPng(session, headerOnly ? nullptr : &rgba, width, height, error);
    else
        error = "out of memory";
    png_destroy_read_struct(&session.png, &session.info, nullptr);
    if (result == ImageResult::decoded) {
        out.width = static_cast<int>(width);
        out.height = static_cast<int>(height);
        out.rgba = std::move(rgba);
    }
    return result;
}

// JPEG through the libjpeg interface. A warning (corrupt or truncated data) is taken as an error,
// and a progressive file may hold only so many scans, since each one walks the whole picture again.
constexpr int kMaxJpegScans = 100;

struct JpegSession {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

JpegSession& sessionOf(j_common_ptr info) {
    return *static_cast<JpegSession*>(info->client_data);
}

[[noreturn]] void failJpeg(j_common_ptr info) {
    JpegSession& session = sessionOf(info);
    info->err->format_message(info, session.message);
    std::longjmp(session.escape, 1);
}

void jpegMessage(j_common_ptr info, int level) {
    if (level < 0) failJpeg(info);  // a warning; trace messages (level >= 0) are ignored
}

void limitJpegScans(j_common_ptr info) {
    j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number <= kMaxJpegScans) return;
    JpegSession& session = sessionOf(info);
    std::snprintf(session.message, sizeof session.message, "more than %d scans", kMaxJpegScans);
    std::longjmp(session.escape, 1);
}

bool readJpegHeader(JpegSession& session, const std::uint8_t* data, std::size_t size) {
    if (setjmp(session.escape)) return false;
    jpeg_create_decompress(&session.info);  // clears all but the error handler and client data
    session.info.progress = &session.progress;
    jpeg_mem_src(&session.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&session.info, TRUE);
    // Adobe CMYK and YCCK come out as CMYK, converted below; everything else straight as RGBA.
    bool cmyk = session.info.jpeg_color_space == JCS_CMYK || session.info.jpeg_color_space == JCS_YCCK;
    session.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    return true;
}

// Writes width * height * 4 bytes to `pixels`.
bool readJpegPixels(JpegSession& session, std::uint8_t* pixels) {
    if (setjmp(session.escape)) return false;
    jpeg_start_decompress(&session.info);
    const std::size_t stride = static_cast<std::size_t>(session.info.output_width) * 4;
    while (session.info.output_scanline < session.info.output_height) {
        JSAMPROW row = pixels + stride * session.info.output_scanline;
        jpeg_read_scanlines(&session.info, &row, 1);
    }
    jpeg_finish_decompress(&session.info);
    return true;
}

// CMYK to RGBA in place; Adobe's files store the inks inverted.
void cmykToRgba(std::vector<std::uint8_t>& pixels, bool inverted) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned k = inverted ? pixels[i + 3] : 255u - pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            unsigned ink = inverted ? pixels[i + c] : 255u - pixels[i + c];
            pixels[i + c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
        }
        pixels[i + 3] = 255;
    }
}

// Reads the picture of a session set up with its handlers into `rgba`, or only its size when
// `rgba` is null.
ImageResult readJpeg(JpegSession& session, const std::vector<std::uint8_t>& bytes,
                     std::vector<std::uint8_t>* rgba, std::string& error) {
    if (!readJpegHeader(session, bytes.data(), bytes.size())) {
        error = session.message;
        return ImageResult::unreadable;
    }
    if (!imageWithinLimits(session.info.image_width, session.info.image_height, error))
        return ImageResult::tooLarge;
    if (!rgba) return ImageResult::decoded;
    rgba->resize(static_cast<std::size_t>(session.info.image_width) * session.info.image_height * 4);
    if (!readJpegPixels(session, rgba->data())) {
        error = session.message;
        return ImageResult::unreadable;
    }
    if (session.info.out_color_space == JCS_CMYK) cmykToRgba(*rgba, session.info.saw_Adobe_marker);
    return ImageResult::decoded;
}

ImageResult decodeJpeg(const std::vector<std::uint8_t>& bytes, DecodedImage& out, bool headerOnly,
                       std::string& error) {
    JpegSession session;
    std::memset(&session, 0, sizeof session);
    session.info.err = jpeg_std_error(&session.errors);
    session.errors.error_exit = failJpeg;
    session.errors.emit_message = jpegMessage;
    session.progress.progress_monitor = limitJpegScans;
    session.info.client_data = &session;
    std::vector<std::uint8_t> rgba;
    ImageResult result = readJpeg(session, bytes, headerOnly ? nullptr : &rgba, error);
    if (result == ImageResult::decoded) {
        out.width = static_cast<int>(session.info.image_width);
        out.height = static_cast<int>(session.info.image_height);
        out.rgba = std::move(rgba);
    }
    jpeg_destroy_decompress(&session.info);  // also after a failure half way through creating it
    return result;
}

ImageResult decodeOrMeasure(const std::vector<std::uint8_t>& bytes, DecodedImage& out, bool headerOnly,
                            std::string& error) {
    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t kJpegStart[] = {0xff, 0xd8};
    if (startsWith(bytes, kPngSignature, sizeof kPngSignature))
        return decodePng(bytes, out, headerOnly, error);
    if (startsWith(bytes, kJpegStart, sizeof kJpegStart)) return decodeJpeg(bytes, out, headerOnly, error);
    if (looksLikePvr(bytes)) return decodePvr(bytes, out, headerOnly, error);
    error = bytes.empty() ? "empty file" : "not a PNG, JPEG or PVR image";
    return ImageResult::unreadable;
}

}  // namespace

ImageResult decodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& out, std::string& error) {
    return decodeOrMeasure(bytes, out, false, error);
}

ImageResult readImageHeader(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                            std::string& error) {
    DecodedImage size;
    ImageResult result = decodeOrMeasure(bytes, size, true, error);
    if (result == ImageResult::decoded) {
        width = size.width;
        height = size.height;
    }
    return result;
}

}  // namespace engine
