/* Sound programs for the board tests: the image is the program ROM, seen
   by the 68000 at 0x600000; its first 16 bytes are the reset vectors. */
SECTIONS {
  . = 0x600000;
  .text : { KEEP(*(.vectors)) *(.text .text.*) *(.rodata .rodata.*) }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) *(.data*) *(.bss*) }
}
