| A small sound program for the board tests. It takes MIDI bytes under the
| level-2 interrupt into a ring in RAM and runs three-byte commands:
|   A0 pp oo  key on slot 0: a looped 64-sample sine, pan pp, octave oo
|   A1 00 00  key off slot 0
|   A2 00 nn  key on slots 0-31 at once (the busy case), octave nn
|   A3 00 00  arm timer A for 256 frames
|   A4 00 00  run a DMA of length 0
|   A5 00 00  load and start a 128-step effect program
| Timer A at level 3 and the end of a DMA at level 4 are counted; the
| timer handler resets its pending bit only on its fifth entry.
|
| RAM: 0x1000 ring write index, 0x1002 bytes received, 0x1004 commands run,
| 0x1006 timer-A entries, 0x1008 DMA entries, 0x1100.. the ring (256),
| 0x10000.. the sine wave. Chip registers from 0x100000.
	.set	SCSP, 0x100000
	.set	WAVE, 0x10000

	.section .vectors,"ax"
	.long	0x7F000, start, 0, 0

	.text
start:
	lea	0x64.w,%a0		| autovectors 1-7 into RAM
	moveq	#6,%d0
1:	move.l	#irq_midi,(%a0)+
	dbra	%d0,1b
	move.l	#irq_timer,0x6c.w	| level 3
	move.l	#irq_dma,0x70.w		| level 4
	lea	sine(%pc),%a0		| the wave into sound RAM
	lea	WAVE,%a1
	moveq	#63,%d0
2:	move.w	(%a0)+,(%a1)+
	dbra	%d0,2b
	lea	SCSP,%a5
	move.w	#0x000F,0x400(%a5)	| master volume 15
	move.w	#0x0040,0x424(%a5)	| levels: timer A 3 (bit 6 in registers 0, 1),
	move.w	#0x0048,0x426(%a5)	| MIDI 2 (bit 3 in register 1),
	move.w	#0x0010,0x428(%a5)	| DMA 4 (bit 4 in register 2)
	move.w	#0x0058,0x41e(%a5)	| enable MIDI, DMA and timer A
	move.w	#0x2000,%sr
main:	move.w	0x1000.w,%d0		| bytes in the ring
	sub.w	0x1010.w,%d0		| less the bytes taken
	cmpi.w	#3,%d0
	blt.s	main
	move.w	0x1010.w,%d1
	lea	0x1100.w,%a0
	moveq	#0,%d2
	moveq	#0,%d3
	moveq	#0,%d4
	move.b	0(%a0,%d1.w),%d2	| command
	addq.b	#1,%d1
	move.b	0(%a0,%d1.w),%d3	| first parameter
	addq.b	#1,%d1
	move.b	0(%a0,%d1.w),%d4	| second parameter
	addq.w	#3,0x1010.w
	andi.w	#0xFF,0x1010.w
	addq.w	#1,0x1004.w
	cmpi.b	#0xA0,%d2
	beq	tone
	cmpi.b	#0xA1,%d2
	beq	off
	cmpi.b	#0xA2,%d2
	beq	busy
	cmpi.b	#0xA3,%d2
	beq	timer
	cmpi.b	#0xA4,%d2
	beq	dma
	cmpi.b	#0xA5,%d2
	beq	effects
	bra	main

| d3 pan, d4 octave: slot 0 plays the wave.
tone:	lea	SCSP,%a1
	bsr	slot
	move.w	#0x1821,(%a1)		| KYONEX | KYONB | forward loop, 16-bit, SA 0x1xxxx
	bra	main

off:	move.w	#0x1000,SCSP		| KYONEX with KYONB clear: release
	bra	main

busy:	lea	SCSP,%a1
	moveq	#31,%d5
	moveq	#0x10,%d3		| pan 0x10: both sides at full level
3:	bsr	slot
	move.w	#0x0821,(%a1)		| KYONB, forward loop
	lea	0x20(%a1),%a1
	dbra	%d5,3b
	move.w	#0x1821,SCSP		| one KYONEX keys them all
	bra	main

timer:	move.w	#0x0000,SCSP+0x418	| timer A: prescale 1, count 0
	bra	main

dma:	move.w	#0x1000,SCSP+0x416	| execute, length 0
	bra	main

| Every step: X = mixer input 0, Y = coefficient 1, a ring-buffer read,
| the result added to effect output 0.
effects:
	lea	SCSP+0x800,%a1
	move.w	#127,%d0
6:	move.w	#0x0000,(%a1)+
	move.w	#0xA800,(%a1)+
	move.w	#0x3030,(%a1)+
	move.w	#0x0200,(%a1)+
	dbra	%d0,6b
	move.w	#0x1000,SCSP+0x702	| coefficient 1
	move.w	#0x0000,SCSP+0xBF0	| start: all 128 steps
	bra	main

| One slot's registers at a1: the wave, pan d3, octave d4.
slot:	move.w	#0x0000,2(%a1)		| SA 0x10000: its high bits go in word 0
	move.w	#0,4(%a1)		| LSA 0
	move.w	#64,6(%a1)		| LEA 64
	move.w	#0x001F,8(%a1)		| AR 31, no decay
	move.w	#0x3C1F,10(%a1)		| KRS off, DL 0, RR 31
	move.w	#0,12(%a1)		| TL 0
	move.w	#0,14(%a1)		| no modulation
	move.w	%d4,%d0
	andi.w	#0xF,%d0
	lsl.w	#8,%d0
	lsl.w	#3,%d0
	move.w	%d0,16(%a1)		| OCT, FNS 0
	move.w	#0,18(%a1)		| no LFO
	move.w	#0,20(%a1)		| no effect send
	move.w	%d3,%d0
	andi.w	#0x1F,%d0
	lsl.w	#8,%d0
	ori.w	#0xE000,%d0
	move.w	%d0,22(%a1)		| DISDL 7, DIPAN
	move.w	#0x0001,(%a1)		| SA bits 16-19, key off
	rts

irq_midi:
	movem.l	%d0-%d1/%a0,-(%sp)
4:	move.w	SCSP+0x404,%d0		| pops one byte
	move.w	0x1000.w,%d1
	lea	0x1100.w,%a0
	move.b	%d0,0(%a0,%d1.w)
	addq.w	#1,%d1
	andi.w	#0xFF,%d1
	move.w	%d1,0x1000.w
	addq.w	#1,0x1002.w
	btst	#3,SCSP+0x421		| more waiting?
	bne.s	4b
	movem.l	(%sp)+,%d0-%d1/%a0
	rte

irq_timer:
	addq.w	#1,0x1006.w
	cmpi.w	#5,0x1006.w
	blt.s	5f
	move.w	#0x0040,SCSP+0x422	| reset timer A's pending bit
5:	rte

irq_dma:
	addq.w	#1,0x1008.w
	rte

	.balign	2
sine:	| 64 samples of a sine at amplitude 0x4000
	.word	0, 1606, 3196, 4756, 6270, 7723, 9102, 10394
	.word	11585, 12665, 13623, 14449, 15137, 15679, 16069, 16305
	.word	16384, 16305, 16069, 15679, 15137, 14449, 13623, 12665
	.word	11585, 10394, 9102, 7723, 6270, 4756, 3196, 1606
	.word	0, -1606, -3196, -4756, -6270, -7723, -9102, -10394
	.word	-11585, -12665, -13623, -14449, -15137, -15679, -16069, -16305
	.word	-16384, -16305, -16069, -15679, -15137, -14449, -13623, -12665
	.word	-11585, -10394, -9102, -7723, -6270, -4756, -3196, -1606
