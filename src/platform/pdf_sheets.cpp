#include "platform/pdf_sheets.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/cp437.h"

namespace reelkeep::platform {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kPointsPerUnit = kPointsPerInch / kUnitsPerInch;
constexpr double kPageWidth = 8.5 * kPointsPerInch;
constexpr double kPageHeight = 11 * kPointsPerInch;
constexpr double kLeftMargin = (kPageWidth - kCarriageWidth * kPointsPerUnit) / 2;
// The print head's characters are as tall at every pitch and spacing; a
// line at 6 per inch is 12 points high.
constexpr double kCharacterHeight = 10;
constexpr double kBaseline = 9;
constexpr double kUnderlineDrop = 1.5;
constexpr double kUnderlineThickness = 0.6;
constexpr const char* kFace = "DejaVu Sans Mono";

struct FileOutput {
    int fd;
    int error = 0;
};

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto& output = *static_cast<FileOutput*>(closure);
    while (length > 0) {
        const ssize_t written = ::write(output.fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            output.error = written < 0 ? errno : EIO;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += written;
        length -= static_cast<unsigned int>(written);
    }
    return CAIRO_STATUS_SUCCESS;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

class SheetDrawing {
  public:
    explicit SheetDrawing(cairo_t* cairo) : cairo_(cairo) {
        cairo_select_font_face(cairo_, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cairo_, 1);
        cairo_text_extents_t extents;
        cairo_text_extents(cairo_, "0", &extents);
        advancePerSize_ = extents.x_advance > 0 ? extents.x_advance : 0.6;
        cairo_set_source_rgb(cairo_, 0, 0, 0);
    }

    void draw(const PrintedSheet& sheet) {
        for (const PrintedRun& run : sheet.runs) draw(run);
        cairo_show_page(cairo_);
    }

  private:
    void draw(const PrintedRun& run) {
        const double pitch = run.pitch * kPointsPerUnit;
        const double left = kLeftMargin + run.left * kPointsPerUnit;
        const double baseline = run.top * kPointsPerUnit + kBaseline;
        // Narrower or wider characters, as tall as ever: a monospaced
        // glyph's advance is its width.
        cairo_matrix_t shape;
        cairo_matrix_init_scale(&shape, pitch / advancePerSize_, kCharacterHeight);
        cairo_set_font_matrix(cairo_, &shape);
        // One character at a time, each at its own place, so a glyph the
        // face lacks (drawn from a fallback face) cannot shift the rest.
        for (std::size_t i = 0; i < run.text.size(); ++i) {
            if (run.text[i] == ' ') continue;
            const auto glyph = encodeUtf8(cp437ToUnicode(static_cast<std::uint8_t>(run.text[i])));
            cairo_move_to(cairo_, left + static_cast<double>(i) * pitch, baseline);
            cairo_show_text(cairo_, glyph.c_str());
        }
        if (run.underlined) {
            cairo_rectangle(cairo_, left, baseline + kUnderlineDrop,
                            static_cast<double>(run.text.size()) * pitch, kUnderlineThickness);
            cairo_fill(cairo_);
        }
    }

    cairo_t* cairo_;
    double advancePerSize_;
};

}  // namespace

std::string writePdf(const std::vector<PrintedSheet>& sheets, int fd) {
    FileOutput output{fd};
    Surface surface(
        cairo_pdf_surface_create_for_stream(writeToFile, &output, kPageWidth, kPageHeight),
        cairo_surface_destroy);
    {
        Context cairo(cairo_create(surface.get()), cairo_destroy);
        SheetDrawing drawing(cairo.get());
        for (const PrintedSheet& sheet : sheets) drawing.draw(sheet);
        if (const auto status = cairo_status(cairo.get()); status != CAIRO_STATUS_SUCCESS)
            return cairo_status_to_string(status);
    }
    cairo_surface_finish(surface.get());
    if (output.error != 0) return std::strerror(output.error);
    const auto status = cairo_surface_status(surface.get());
    return status == CAIRO_STATUS_SUCCESS ? std::string() : cairo_status_to_string(status);
}

}  // namespace reelkeep::platform

#if defined(__SANITIZE_ADDRESS__)
// fontconfig, which cairo asks for the face, loads the font configuration
// once and keeps it until the process ends; the leak checker of the
// sanitizer build is told so instead of reporting it as lost.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
