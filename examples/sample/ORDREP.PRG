* ORDREP.PRG - order report of the sample application
PROCEDURE ORDREP
   do chk_fils
   use orders index ordname.ndx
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
   if .not. file('orders.dbf')
      do disp_msg with 'ORDERS.DBF is missing'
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
   @ 1, 1 say 'Orders by name'
return

procedure detail
   ? ordno, ordname
return

procedure rept_ft
   ?
   do disp_msg with 'End of report'
return
