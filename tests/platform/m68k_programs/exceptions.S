| Exceptions and interrupts seen through the processor's interface. The
| handlers log (vector, stacked SR, stacked PC) as 8 bytes each from 0x2000,
| the address error adds its access word and address; the log pointer is
| at 0x2FFC. Labels the test checks against are listed at 0x300.
	.section .vectors,"a"
	.long	0x80000, _start
	.long	0, address_error, illegal, zero_divide, chk, 0
	.long	privilege, 0, 0, 0
	.org	25*4
	.long	level1, level2, level3, level4, level5, level6, level7
	.long	trap0
	.org	0x300
	.long	t1, t2, t3, f4, t4, f5, t5, f6, t6, spin, after_stop, done

	.macro	log vec
	move.l	%a0,-(%sp)
	movea.l	(0x2ffc).w,%a0
	move.w	#\vec,(%a0)+
	move.w	4(%sp),(%a0)+
	move.l	6(%sp),(%a0)+
	move.l	%a0,(0x2ffc).w
	move.l	(%sp)+,%a0
	.endm

	.macro	level n
level\n:
	log	24+\n
	move.w	#\n,(0x2ff0).w
	rte
	.endm

	.section .text.entry,"ax"
	.globl	_start
_start:
	nop
	nop
	move.w	%d0,(0x2ff4).w		| the cycle probe
	move.l	#0x2000,(0x2ffc).w
	lea	0x70000,%a0
	move.l	%a0,%usp
	trap	#0
t1:	moveq	#-1,%d0
	chk.w	#10,%d0
t2:	moveq	#0,%d1
	divu.w	%d1,%d0
t3:	lea	t4,%a6
	movea.w	#0x1001,%a0
f4:	move.w	(%a0),%d0
t4:	lea	t5,%a6
	move.w	#0,%sr
f5:	move.w	#0x2700,%sr
t5:	lea	t6,%a6
f6:	illegal
t6:	move.w	#0x2200,%sr
spin:	tst.w	(0x2ff0).w
	beq.s	spin
	stop	#0x2000
after_stop:
	move.w	#0x2700,%sr
spin7:	cmpi.w	#7,(0x2ff0).w
	bne.s	spin7
done:	bra.s	done

trap0:	log	32
	rte
chk:	log	6
	rte
zero_divide:
	log	5
	rte
illegal:
	log	4
	move.l	%a6,2(%sp)
	rte
privilege:
	log	8
	move.w	#0x2700,(%sp)		| come back in supervisor mode
	move.l	%a6,2(%sp)
	rte
address_error:
	move.l	%a0,-(%sp)
	movea.l	(0x2ffc).w,%a0
	move.w	#3,(%a0)+
	move.w	12(%sp),(%a0)+		| SR
	move.l	14(%sp),(%a0)+		| PC
	move.w	4(%sp),(%a0)+		| access word
	move.l	6(%sp),(%a0)+		| access address
	move.l	%a0,(0x2ffc).w
	move.l	(%sp)+,%a0
	addq.l	#8,%sp			| down to the SR and PC
	move.l	%a6,2(%sp)
	rte

	level	1
	level	2
	level	3
	level	4
	level	5
	level	6
	level	7
