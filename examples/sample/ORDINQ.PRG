* ORDINQ.PRG - order inquiry of the sample application
PROCEDURE ORDINQ
   use orders index orders.ndx
   do chk_fils
   do disscr
   do while .t.
      do getkey
      if lastkey() = 27
         exit
      endif
      do retrieve
      do disp_rec
   enddo
RETURN

procedure chk_fils
   if .not. file('orders.dbf')
      do disp_msg with 'ORDERS.DBF is missing'
   endif
return

procedure tally
   count to ordcount
return
