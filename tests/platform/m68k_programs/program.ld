/* Flat 68000 programs for the processor tests: vectors at 0, code from
   0x400, loaded as one binary image at address 0. */
SECTIONS {
  . = 0;
  .vectors : { KEEP(*(.vectors)) }
  . = 0x400;
  .text : { *(.text.entry) *(.text .text.*) *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss : { *(.bss .bss.* COMMON) }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.gnu*) }
}
