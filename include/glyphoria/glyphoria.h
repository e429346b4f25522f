/* Glyphoria: pictures into colour character art for text terminals and bulletin boards.
 *
 * The C interface, for programs in C and for bindings. A converter holds one conversion: its
 * options, its last picture and art, its last error. Converters share nothing they change, so
 * several may work on several threads at once; one converter is used by one thread at a time.
 *
 *     glyphoria_converter *c = glyphoria_converter_new();
 *     glyphoria_set(c, "width", "80");
 *     if (glyphoria_convert_file(c, "photo.jpg") == 0) {
 *         size_t length;
 *         const char *art = glyphoria_text(c, "utf8", &length);
 *         fwrite(art, 1, length, stdout);
 *     } else {
 *         fprintf(stderr, "%s\n", glyphoria_error(c));
 *     }
 *     glyphoria_converter_free(c);
 *
 * Functions that answer int return 0 on success and -1 on failure; glyphoria_error then says
 * why, in English. Every call on a converter leaves glyphoria_error saying how that call ended:
 * "" after a success, its own reason after a failure, never an earlier call's. A NULL option,
 * value, path, pixels or encoding is a failure with a reason that names what is missing; a NULL
 * converter is refused (-1, or NULL for a pointer) without touching anything. Pointers returned
 * stay valid until the next call on the same converter. */
#ifndef GLYPHORIA_GLYPHORIA_H
#define GLYPHORIA_GLYPHORIA_H

#include <stddef.h>

#if defined(__GNUC__)
#define GLYPHORIA_API __attribute__((visibility("default")))
#else
#define GLYPHORIA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct glyphoria_converter glyphoria_converter;

/* A converter with every option at its default; NULL when memory is short. */
GLYPHORIA_API glyphoria_converter* glyphoria_converter_new(void);
GLYPHORIA_API void glyphoria_converter_free(glyphoria_converter* c);

/* Sets an option by the long name glyphoria-cli gives it, without the dashes, from its text. The
 * options, with their values as glyphoria-cli --help shows them:
 *   board NAME, max-line-bytes N, two-colour, no-two-colour, width COLS, height ROWS,
 *   size COLSxROWS, x-rate R, y-rate R, dx N, dy N, scale-limit WxH, colors LIST, palette PALETTE,
 *   preset N, charset TEXT, charset-file FILE, match MODE, dither MODE, area-colour STRENGTH,
 *   bg COLOR, bright FORM, cjk-width, max-pixels N, frame N, charset-encoding E
 * for example "width" "80", "colors" "0-7,15", "preset" "blocks", "dither" "diffuse:0.5"; a
 * switch such as "cjk-width" takes "true" or "false". A refused value keeps the option as it was.
 * The defaults are glyphoria-cli's (all colours, preset 3, perceptual, no dither). Settings that
 * cannot be converted together (fewer than two colours, no background colour) are refused by the
 * conversion, with glyphoria-cli's reason. */
GLYPHORIA_API int glyphoria_set(glyphoria_converter* c, const char* option, const char* value);

/* Converts the picture file at `path` (BMP, JPEG, PNG, and the kinds Qt reads). A refused picture
 * keeps the previous art. */
GLYPHORIA_API int glyphoria_convert_file(glyphoria_converter* c, const char* path);

/* Converts `height` rows of `width` red, green, blue pixels, the first row at the top, rows
 * `stride` bytes apart (at least 3 x width). */
GLYPHORIA_API int glyphoria_convert_rgb(glyphoria_converter* c, const unsigned char* rgb, int width,
                                        int height, int stride);

/* The art as text: "gbk" gives exactly what glyphoria-cli writes to ascii.ans (GBK, doubled
 * ESC, CR LF); "utf8" what it shows on a terminal; "board" what it writes with the option
 * "board" (that board's encoding and codes). Empty before a conversion; NULL for another
 * encoding or a NULL one. `length` (may be NULL) receives the byte count; the text also ends in
 * a zero. */
GLYPHORIA_API const char* glyphoria_text(glyphoria_converter* c, const char* encoding,
                                         size_t* length);

/* The art as a picture, the pixels of ascii.bmp: red, green, blue, rows top-down without gaps.
 * NULL before a conversion, with glyphoria_error saying so. */
GLYPHORIA_API const unsigned char* glyphoria_picture(glyphoria_converter* c, int* width,
                                                     int* height);

/* The art as cells, as a board client shows it: a character (a Unicode code point) one column
 * wide, or two when `wide`, in its colours: foreground and background 0..7, bright (drawn as
 * palette entry foreground + 8), blink. A wide character's right half has colours of its own,
 * `right`: the same as `colors` unless the character has two colours. */
typedef struct glyphoria_colors {
    int foreground;
    int background;
    int bright;
    int blink;
} glyphoria_colors;

typedef struct glyphoria_cell {
    unsigned int character;
    int wide;
    glyphoria_colors colors;
    glyphoria_colors right;
} glyphoria_cell;

/* The rows of the art, taken as they are now (a conversion's, read or given cells), and the
 * `count` cells of row `row` of what it took; NULL beyond the last row. */
GLYPHORIA_API size_t glyphoria_cell_rows(glyphoria_converter* c);
GLYPHORIA_API const glyphoria_cell* glyphoria_cell_row(glyphoria_converter* c, size_t row,
                                                       size_t* count);

/* Makes `rows` rows of cells the art, in place of a conversion: row r has counts[r] cells, all
 * rows one after another in `cells`. glyphoria_text, glyphoria_picture and glyphoria_html then
 * write them with the options set, as they write a converted art; glyphoria_text answers NULL
 * with the reason when a character or a line does not fit the target (naming the line). */
GLYPHORIA_API int glyphoria_set_cells(glyphoria_converter* c, const glyphoria_cell* cells,
                                      const size_t* counts, size_t rows);

/* Reads `length` bytes of board art as the art: `encoding` "gbk", "big5" (with UAO), "utf8", or
 * NULL to tell them apart by the bytes. Doubled or single ESC, every SGR form the boards write,
 * colours between the two bytes of a character, PTT's SGR 66; refused beyond 8 MiB, 4000
 * columns or 65530 lines. */
GLYPHORIA_API int glyphoria_read_art(glyphoria_converter* c, const char* bytes, size_t length,
                                     const char* encoding);

/* The art as a self-contained HTML page in the palette of the options, titled `title`. */
GLYPHORIA_API const char* glyphoria_html(glyphoria_converter* c, const char* title, size_t* length);

/* Why the last call on `c` failed ("" after a success); "no converter" for a NULL `c`. */
GLYPHORIA_API const char* glyphoria_error(glyphoria_converter* c);

#ifdef __cplusplus
}
#endif

#endif
