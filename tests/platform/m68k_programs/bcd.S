| Packed decimal and 16-bit division helpers of work.c.
	.text

| bcd_add(a, b): ABCD over the four bytes in memory, low byte first.
	.globl	bcd_add
bcd_add:
	move.l	4(%sp),%d0
	move.l	8(%sp),%d1
	subq.l	#8,%sp
	move.l	%d0,(%sp)
	move.l	%d1,4(%sp)
	lea	4(%sp),%a0
	lea	8(%sp),%a1
	move.w	#0,%ccr
	moveq	#3,%d1
1:	abcd	-(%a1),-(%a0)
	dbra	%d1,1b
	move.l	(%sp),%d0
	addq.l	#8,%sp
	rts

| bcd_sub(a, b): SBCD between registers, rotating a byte at a time.
	.globl	bcd_sub
bcd_sub:
	move.l	%d2,-(%sp)
	move.l	8(%sp),%d0
	move.l	12(%sp),%d1
	move.w	#0,%ccr
	moveq	#3,%d2
1:	sbcd	%d1,%d0
	ror.l	#8,%d0
	ror.l	#8,%d1
	dbra	%d2,1b
	move.l	(%sp)+,%d2
	rts

| bcd_neg(a): NBCD on each byte, the borrow carried in X.
	.globl	bcd_neg
bcd_neg:
	move.l	4(%sp),%d0
	move.w	#0,%ccr
	moveq	#3,%d1
1:	nbcd	%d0
	ror.l	#8,%d0
	dbra	%d1,1b
	rts

	.globl	divu_w
divu_w:
	move.l	4(%sp),%d0
	divu.w	10(%sp),%d0
	rts

	.globl	divs_w
divs_w:
	move.l	4(%sp),%d0
	divs.w	10(%sp),%d0
	rts
