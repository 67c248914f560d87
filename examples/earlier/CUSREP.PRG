* CUSREP.PRG - customer list of the earlier sample
PROCEDURE CUSREP
   do chk_fils
   use customer index custname.ndx
   set filter to &filt_str
   go top
   do rept_hd
   do while .not. eof()
      do detail
      skip
   enddo
   do rept_ft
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
return

procedure rept_hd
   clear
   do page_hd
return

procedure page_hd
   @ 1, 1 say 'Customers by name'
return

procedure detail
   ? custno, custname
return

procedure rept_ft
   ?
   do disp_msg with 'End of list'
return
