/*
 * Turns a surface into PNG bytes in memory, then hands them to an atomic file replacement. Encode
 * converts the image to RGBA and lets libpng push its output through Append into a vector. Write
 * touches the file only once encoding has succeeded.
 */
#include "engine/backend/sdl/SdlPngWriter.h"

#include <png.h>

#include <stdexcept>
#include <string>

#include "engine/platform/Files.h"

namespace engine {

namespace {

// libpng calls this repeatedly with pieces of the output; the io pointer is the vector passed to
// png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> SdlPngWriter::Encode(SDL_Surface* surface) {
    if (!surface) throw std::runtime_error("no image to write");
    // Makes a converted copy that this function owns and must free on every way out.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) throw std::runtime_error(std::string("the image could not be read: ") + SDL_GetError());
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        SDL_FreeSurface(rgba);
        throw std::runtime_error("libpng could not start");
    }
    // Built before setjmp, so a jump back to that point finds the vector already constructed.
    std::vector<png_bytep> rows(static_cast<std::size_t>(rgba->h));
    // libpng reports errors by jumping back here with a nonzero result, so this branch does the
    // cleanup for any failure below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        SDL_FreeSurface(rgba);
        throw std::runtime_error("the PNG could not be encoded");
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgba->w), static_cast<png_uint_32>(rgba->h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    SDL_LockSurface(rgba);
    // Rows are addressed through the pitch because it can be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        rows[static_cast<std::size_t>(y)] = static_cast<png_bytep>(rgba->pixels) + y * rgba->pitch;
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    SDL_UnlockSurface(rgba);
    png_destroy_write_struct(&png, &info);
    SDL_FreeSurface(rgba);
    return out;
}

void SdlPngWriter::Write(SDL_Surface* surface, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = Encode(surface);
    Files::ReplaceAtomically(file, std::span<const std::uint8_t>(bytes));
}

}  // namespace engine
