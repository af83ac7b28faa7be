/* Every 16-bit opcode, twice, for the disassembler's comparison with
   objdump: each in a slot of five words, first followed by four words of
   0x7000 and then by four of 0x98FE. The longest 68000 instruction is five
   words, so every opcode starts a slot, and the words it leaves are
   one-word instructions on their own: 0x7000 is moveq #0,d0, 0x98FE an
   illegal word. As extension words the two give positive and negative
   displacements, absolute words and immediates, index registers of both
   kinds and sizes, and two different register lists. */
	.section .text.entry,"ax"
	.set op, 0
	.rept 65536
	.short op, 0x7000, 0x7000, 0x7000, 0x7000
	.short op, 0x98FE, 0x98FE, 0x98FE, 0x98FE
	.set op, op + 1
	.endr
