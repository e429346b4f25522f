/* The colour-distance tables as read-only data of the program: the files that
   tools/colortablegen writes into the build tree at build time, whose paths engine/CMakeLists.txt
   gives. Each match has its table of 32-bit entries and the same entries as one byte each, which
   the fast scorers read: a quarter of the memory to bring in, and the masks of which palette
   entries are at least as close as which others, with which the fast scorers leave out colours
   that can never be chosen. A table of any other size than its
   own is a broken build, not a program that reads past it. */

#define COLOUR_TABLE(name, file, bytes)                                              \
        .section .rodata.name,"a",@progbits;                                         \
        .balign 64;                                                                  \
        .globl name;                                                                 \
        .hidden name;                                                                \
        .type name, @object;                                                         \
name:                                                                                \
        .incbin file;                                                                \
        .size name, . - name;                                                        \
        .if (. - name) != bytes;                                                     \
        .error "a colour-distance table does not have its size";                     \
        .endif

COLOUR_TABLE(g_colorDistance, GLYPHORIA_CLASSIC_TABLE_FILE, 2097152)
COLOUR_TABLE(g_perceptualDistance, GLYPHORIA_PERCEPTUAL_TABLE_FILE, 2097152)
COLOUR_TABLE(g_colorDistanceBytes, GLYPHORIA_CLASSIC_BYTES_FILE, 524288)
COLOUR_TABLE(g_perceptualDistanceBytes, GLYPHORIA_PERCEPTUAL_BYTES_FILE, 524288)
COLOUR_TABLE(g_colorDominance, GLYPHORIA_CLASSIC_DOMINANCE_FILE, 1048576)
COLOUR_TABLE(g_perceptualDominance, GLYPHORIA_PERCEPTUAL_DOMINANCE_FILE, 1048576)

        .section .note.GNU-stack,"",@progbits
