* CUSINQ.PRG - customer inquiry of the earlier sample
PROCEDURE CUSINQ
   do chk_fils
   use customer index custno.ndx
   do disp_scr
   key_val = space(6)
   do while .t.
      do get_key
      if lastkey() = 27
         exit
      endif
      do retrieve
      do disp_rec
   enddo
   close databases
RETURN

procedure chk_fils
   if .not. file('customer.dbf')
      do disp_msg with 'CUSTOMER.DBF is missing'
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
   @ 7, 10 say 'Name:   ' + custname
return

procedure disp_scr
   clear
   @ 3, 10 say 'Customer inquiry'
   @ 5, 10 say 'Number: '
return

procedure get_key
   @ 5, 18 get key_val
   read
return

procedure retrieve
   seek key_val
   if eof()
      do disp_msg with 'No customer ' + key_val
   endif
return
