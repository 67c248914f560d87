* CUSREP.PRG - customer list of the earlier sample
PROCEDURE CUSREP00
   do CUSREP3
   use customer index custname.ntx
      set filter to
      if '' <> trim(filt_str)
        set filter to &filt_str
      endif
   go top
   do CUSREP8
   do while .not. eof()
      do CUSREP4
      skip
   enddo
   do CUSREP9
   close databases
RETURN

procedure CUSREP3
   if .not. file('customer.dbf')
      do CUSREP5 with 'CUSTOMER.DBF is missing'
      quit
   endif
return

procedure CUSREP5
   parameters msg_text
   @ 23, 10 say msg_text
   wait ''
return

procedure CUSREP8
   clear
   do CUSREP6
return

procedure CUSREP6
   @ 1, 1 say 'Customers by name'
return

procedure CUSREP4
   ? custno, custname
return

procedure CUSREP9
   ?
   do CUSREP5 with 'End of list'
return
