| A sound program of songs for the jukebox tests. It takes MIDI bytes
| under the level-2 interrupt into a ring and starts, for a command
| A0 10 nn or A0 11 nn, the score of that code; A0 00 02 stops the song;
| other codes are silent. With SOUNDS_OVER_SONGS defined (the program
| songs_and_sounds.S) the sounds, A0 11 nn, play on a channel of their own
| (slot 1) over the song (slot 0), and the stop stops the song alone;
| without it a score replaces the one that plays, and the main loop keeps
| the timing of a program of songs alone, on which the notes' places
| within the output's frames, and so the measured repeats of the length
| tests, depend.
| Timer A at level 3 ticks every 147 frames (1/300 s) and a score is a list
| of (ticks, action) words: actions 0x00-0x1F key the channel's slot on at
| that pan, 0x100 keys it off (a rest), 0x300 marks the loop's start, 0x200
| jumps there, 0x400 ends the sound and 0x500 plays random notes for ever.
|
| RAM: 0x1000 ring write index, 0x1010 ring read index, 0x1020 ticks,
| 0x1030 the songs' channel and 0x1040 the sounds': the score (0: none),
| +4 tick of the next event, +8 the loop's start; 0x103C the random state,
| 0x1100.. the ring, 0x10000.. the sine wave. Chip registers from 0x100000.
#ifdef SOUNDS_OVER_SONGS
#define SOUNDS sounds
#else
#define SOUNDS main
#endif

	.set	SCSP, 0x100000
	.set	WAVE, 0x10000
	.set	TICK, 0x006D		| timer A: prescale 0, count 256 - 147
	.set	TICKS, 0x1020
	.set	MUSIC, 0x1030		| the channels
	.set	EFFECT, 0x1040
	.set	SCORE, 0		| a channel's words
	.set	NEXT, 4
	.set	LOOP, 8
	.set	RANDOM, 0x103C
	.set	STOP, 0x0002		| the song's stop

	.section .vectors,"ax"
	.long	0x7F000, start, 0, 0

	.text
start:
	lea	0x64.w,%a0		| autovectors 1-7 into RAM
	moveq	#6,%d0
1:	move.l	#irq_midi,(%a0)+
	dbra	%d0,1b
	move.l	#irq_timer,0x6c.w	| level 3
	lea	sine(%pc),%a0		| the wave into sound RAM
	lea	WAVE,%a1
	moveq	#63,%d0
2:	move.w	(%a0)+,(%a1)+
	dbra	%d0,2b
	clr.l	MUSIC.w
	clr.l	EFFECT.w
	move.w	#0xACE1,RANDOM.w
	lea	SCSP,%a5
	move.w	#0x000F,0x400(%a5)	| master volume 15
	move.w	#0x0040,0x424(%a5)	| levels: timer A 3 (bit 6 in registers 0, 1),
	move.w	#0x0048,0x426(%a5)	| MIDI 2 (bit 3 in register 1)
	move.w	#0x0048,0x41e(%a5)	| enable MIDI and timer A
	move.w	#TICK,0x418(%a5)
	move.w	#0x2000,%sr

main:	move.w	0x1000.w,%d0		| bytes in the ring
	sub.w	0x1010.w,%d0		| less the bytes taken
	andi.w	#0xFF,%d0
	cmpi.w	#3,%d0
	bge.s	command
	tst.l	MUSIC+SCORE.w		| the song's event when one is due
	beq.s	SOUNDS
	move.w	TICKS.w,%d0
	sub.w	MUSIC+NEXT.w,%d0
	bmi.s	SOUNDS
	lea	MUSIC.w,%a3
	lea	SCSP,%a2
	bra	event
#ifdef SOUNDS_OVER_SONGS
sounds:	tst.l	EFFECT+SCORE.w		| else the sound's
	beq.s	main
	move.w	TICKS.w,%d0
	sub.w	EFFECT+NEXT.w,%d0
	bmi.s	main
	lea	EFFECT.w,%a3
	lea	SCSP+0x20,%a2
	bra	event
#endif

| A command: its score from the table, when it has one.
command:
	move.w	0x1010.w,%d1
	lea	0x1100.w,%a0
	moveq	#0,%d2
	moveq	#0,%d3
	moveq	#0,%d4
	move.b	0(%a0,%d1.w),%d2
	addq.b	#1,%d1
	move.b	0(%a0,%d1.w),%d3
	addq.b	#1,%d1
	move.b	0(%a0,%d1.w),%d4
	addq.w	#3,0x1010.w
	andi.w	#0xFF,0x1010.w
	lsl.w	#8,%d3
	or.w	%d4,%d3			| the low 16 bits of the code
	cmpi.w	#STOP,%d3
	bne.s	13f
	clr.l	MUSIC.w
	move.w	#0x1000,SCSP		| the song's slot released
	bra	main
13:	lea	scores(%pc),%a0
3:	move.w	(%a0)+,%d0
	beq	main			| no score: silent
	move.w	(%a0)+,%d1		| offset of its score from the table
	cmp.w	%d3,%d0
	bne.s	3b
	lea	scores(%pc),%a0
	lea	0(%a0,%d1.w),%a0
	lea	MUSIC.w,%a3
#ifdef SOUNDS_OVER_SONGS
	cmpi.w	#0x1100,%d3		| 0x11nn: a sound
	blo.s	14f
	lea	EFFECT.w,%a3
#endif
14:	move.l	%a0,SCORE(%a3)
	move.w	TICKS.w,NEXT(%a3)
	bra	main

| The events that are due of the channel at a3, its slot's registers at a2.
event:	movea.l	SCORE(%a3),%a4
4:	move.w	(%a4)+,%d5		| ticks
	move.w	(%a4)+,%d6		| action
	cmpi.w	#0x300,%d6
	bne.s	5f
	move.l	%a4,LOOP(%a3)
	bra.s	4b
5:	cmpi.w	#0x200,%d6
	bne.s	6f
	movea.l	LOOP(%a3),%a4
	bra.s	4b
6:	cmpi.w	#0x400,%d6
	bne.s	7f
	move.w	#0x1000,(%a2)		| KYONEX with KYONB clear: release
	clr.l	SCORE(%a3)
	bra	main
7:	cmpi.w	#0x500,%d6
	bne.s	8f
	subq.l	#4,%a4			| stays on this event
	move.w	RANDOM.w,%d0
	moveq	#7,%d1
9:	lsr.w	#1,%d0			| eight steps of a 16-bit Galois LFSR
	bcc.s	10f
	eori.w	#0xB400,%d0
10:	dbra	%d1,9b
	move.w	%d0,RANDOM.w
	move.w	%d0,%d6
	andi.w	#0x1F,%d6		| pan
	move.w	%d0,%d5
	lsr.w	#5,%d5
	andi.w	#0x3F,%d5
	addq.w	#6,%d5			| 6 to 69 ticks
	move.w	#0x1000,(%a2)		| each note keyed anew: a slot held on
					| for minutes falls silent
8:	move.l	%a4,SCORE(%a3)
	add.w	%d5,NEXT(%a3)
	cmpi.w	#0x100,%d6
	bne.s	11f
	move.w	#0x1000,(%a2)		| a rest
	bra	main
11:	move.w	%d6,%d3
	movea.l	%a2,%a1
	bsr	slot
	move.w	#0x1821,(%a1)		| KYONEX | KYONB | forward loop, 16-bit, SA 0x1xxxx
	bra	main

| The registers of the slot at a1: the wave at octave 0, pan d3.
slot:	move.w	#0x0000,2(%a1)		| SA 0x10000: its high bits go in word 0
	move.w	#0,4(%a1)		| LSA 0
	move.w	#64,6(%a1)		| LEA 64
	move.w	#0x001F,8(%a1)		| AR 31, no decay
	move.w	#0x3C1F,10(%a1)		| KRS off, DL 0, RR 31
	move.w	#0,12(%a1)		| TL 0
	move.w	#0,14(%a1)		| no modulation
	move.w	#0,16(%a1)		| OCT 0, FNS 0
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
12:	move.w	SCSP+0x404,%d0		| pops one byte
	move.w	0x1000.w,%d1
	lea	0x1100.w,%a0
	move.b	%d0,0(%a0,%d1.w)
	addq.w	#1,%d1
	andi.w	#0xFF,%d1
	move.w	%d1,0x1000.w
	btst	#3,SCSP+0x421		| more waiting?
	bne.s	12b
	movem.l	(%sp)+,%d0-%d1/%a0
	rte

| Armed again before its pending bit goes, or the bit stays.
irq_timer:
	addq.w	#1,TICKS.w
	move.w	#TICK,SCSP+0x418
	move.w	#0x0040,SCSP+0x422
	rte

	.balign	2
| Codes (low 16 bits) and the offsets of their scores.
scores:
	.word	0x1001, song - scores		| 3 s of intro, then a 5 s loop
	.word	0x1002, halves - scores		| a 10 s loop of two halves alike but for 0.05 s
	.word	0x1005, once - scores		| music played once, 1.24 s
	.word	0x1101, once - scores		| a one-shot of 1.24 s
	.word	0x1102, late - scores		| silent for 3.1 s, then a note
	.word	0x1109, noise - scores		| an effect that never repeats
	.word	0x100E, noise - scores		| music that never repeats
	.word	0x1103, soon - scores		| silent for 2.5 s, then a note of 0.3 s
	.word	0

song:	.word	90, 0x02, 60, 0x100, 150, 0x15, 120, 0x08, 30, 0x100, 210, 0x1C, 90, 0x04, 150, 0x12
	.word	0, 0x300
	.word	120, 0x18, 45, 0x100, 210, 0x03, 90, 0x1E, 150, 0x0B, 60, 0x100
	.word	240, 0x14, 105, 0x06, 180, 0x1A, 75, 0x100, 225, 0x0E
	.word	0, 0x200

halves:	.word	0, 0x300
	.word	150, 0x18, 60, 0x100, 180, 0x03, 120, 0x1E, 15, 0x0B, 15, 0x0C, 150, 0x14
	.word	90, 0x100, 210, 0x06, 120, 0x1A, 60, 0x100, 180, 0x0E, 150, 0x11
	.word	150, 0x18, 60, 0x100, 180, 0x03, 120, 0x1E, 15, 0x1B, 15, 0x0C, 150, 0x14
	.word	90, 0x100, 210, 0x06, 120, 0x1A, 60, 0x100, 180, 0x0E, 150, 0x11
	.word	0, 0x200

once:	.word	369, 0x10, 0, 0x400

late:	.word	930, 0x100, 300, 0x10, 0, 0x400

soon:	.word	750, 0x100, 90, 0x10, 0, 0x400

noise:	.word	0, 0x500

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
