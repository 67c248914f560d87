* ORDINQ.PRG - order inquiry of the sample application
PROCEDURE ORDINQ
   do chk_fils
   use orders index orders.ndx
   do disscr
   key_val = space(6)
   do while .t.
      do getkey
      if lastkey() = 27
         exit
      endif
      do retrieve
      do disp_rec
   enddo
   do tally
   close databases
RETURN

procedure chk_fils
   if .not. file('orders.dbf')
      do disp_msg with 'ORDERS.DBF is missing'
      quit
   endif
return

procedure disp_msg
   parameters msg_text
   @ 23, 10 say msg_text
   wait ''
   @ 23, 10 clear to 23, 79
return

procedure disp_rec
   @ 7, 10 say 'Name:  ' + ordname
return

procedure disscr
   clear
   @ 3, 10 say 'Order inquiry'
   @ 5, 10 say 'Order: '
return

procedure getkey
   @ 5, 17 get key_val
   read
return

procedure retrieve
   seek key_val
   if eof()
      do disp_msg with 'No order ' + key_val
   endif
return

procedure tally
   count to ordcount
   do disp_msg with ltrim(str(ordcount)) + ' orders'
return
