| Entry of the C programs: a stack, main(results), then STOP.
	.section .vectors,"a"
	.long	0x80000		| SSP
	.long	_start		| PC

	.section .text.entry,"ax"
	.globl	_start
_start:
	pea	0x3000		| the results block
	jsr	work
	addq.l	#4,%sp
	stop	#0x2700
