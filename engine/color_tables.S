/* The two colour-distance tables as read-only data of the program: the files that
   tools/colortablegen writes into the build tree at build time. GLYPHORIA_CLASSIC_TABLE_FILE and
   GLYPHORIA_PERCEPTUAL_TABLE_FILE are their paths, given by engine/CMakeLists.txt. A table of any
   other size than 2,097,152 bytes is a broken build, not a program that reads past it. */

#define COLOUR_TABLE(name, file)                                                     \
        .section .rodata.name,"a",@progbits;                                         \
        .balign 64;                                                                  \
        .globl name;                                                                 \
        .hidden name;                                                                \
        .type name, @object;                                                         \
name:                                                                                \
        .incbin file;                                                                \
        .size name, . - name;                                                        \
        .if (. - name) != 2097152;                                                   \
        .error "a colour-distance table is not 2,097,152 bytes long";                \
        .endif

COLOUR_TABLE(g_colorDistance, GLYPHORIA_CLASSIC_TABLE_FILE)
COLOUR_TABLE(g_perceptualDistance, GLYPHORIA_PERCEPTUAL_TABLE_FILE)

        .section .note.GNU-stack,"",@progbits
