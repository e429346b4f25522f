/* The glyph font block as read-only data of the program: the bytes of the file
   songti105.bin that tools/fontgen writes into the build tree. GLYPHORIA_FONT_BLOCK_FILE is its
   path, given by res/CMakeLists.txt. */

        .section .rodata.glyphoria_font_block,"a",@progbits
        .balign 64
        .globl  glyphoria_font_block
        .hidden glyphoria_font_block
        .type   glyphoria_font_block, @object
glyphoria_font_block:
        .incbin GLYPHORIA_FONT_BLOCK_FILE
.Lglyphoria_font_block_end:
        .size   glyphoria_font_block, . - glyphoria_font_block
        /* A block of any other size is a broken build, not a program that reads past it. */
        .if (. - glyphoria_font_block) != 1835008
        .error "songti105.bin is not 1,835,008 bytes long"
        .endif

        /* The size of the block as linked, for checks at run time (BuiltInFontBlockSize). */
        .section .rodata.glyphoria_font_block_size,"a",@progbits
        .balign 8
        .globl  glyphoria_font_block_size
        .hidden glyphoria_font_block_size
        .type   glyphoria_font_block_size, @object
glyphoria_font_block_size:
        .quad   .Lglyphoria_font_block_end - glyphoria_font_block
        .size   glyphoria_font_block_size, 8

        .section .note.GNU-stack,"",@progbits
