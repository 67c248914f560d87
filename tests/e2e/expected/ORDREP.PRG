* ORDREP.PRG - order report of the sample application
PROCEDURE ORDREP00
   do ORDREP3
   use orders index ordname.ntx
      set filter to
      if '' <> trim(filt_str)
        set filter to &filt_str
      endif
   go top
   do ORDREP8
   do while .not. eof()
      do ORDREP4
      skip
   enddo
   do ORDREP9
   close databases
RETURN

procedure ORDREP3
   if .not. file('orders.dbf')
      do ORDREP5 with 'ORDERS.DBF is missing'
      quit
   endif
return

procedure ORDREP5
   parameters msg_text
   @ 23, 10 say msg_text
   wait ''
return

procedure ORDREP8
   clear
   do ORDREP6
return

procedure ORDREP6
   @ 1, 1 say 'Orders by name'
return

procedure ORDREP4
   ? ordno, ordname
return

procedure ORDREP9
   ?
   do ORDREP5 with 'End of report'
return
