* CUSTOM.PRG - customer file, update program of the earlier sample
PROCEDURE CUSTOM00
   do CUSTOM2
   use customer index custname.ntx, custno.ndx
   optn = ' '
   do while .t.
      do CUSTOM9
      do CUSTOM13
      do case
         case optn = 'A'
            do CUSTOM27
         case optn = 'C'
            do CUSTOM1 with 2
         case optn = 'V'
            do CUSTOM26
         case optn = 'L'
            do CUSTOM17
         case optn = 'Q'
            exit
      endcase
   enddo
   close databases
RETURN

procedure CUSTOM27
   append blank
   do CUSTOM11
return

procedure CUSTOM1
   parameters order_no
   set order to order_no
   rec_no = recno()
   key_val = custno
   seek key_val
   if found() .and. recno() = rec_no
      skip
   endif
   if .not. eof() .and. custno = key_val
      do CUSTOM7 with 'Customer number taken'
   endif
   goto rec_no
return

procedure CUSTOM2
   if .not. file('customer.dbf')
      do CUSTOM7 with 'CUSTOMER.DBF is missing'
      quit
   endif
return

procedure CUSTOM7
   parameters msg_text
   @ 23, 10 say msg_text
   wait ''
return

procedure CUSTOM9
   clear
   @ 3, 10 say 'Customers'
   @ 5, 10 say 'Number: ' + custno
   @ 6, 10 say 'Name:   ' + custname
return

procedure CUSTOM11
   @ 5, 18 get custno
   @ 6, 18 get custname
   read
return

procedure CUSTOM13
   optn = ' '
   @ 22, 10 say 'A)dd C)heck V)alidate L)ist Q)uit ' get optn picture '!'
   read
return

procedure CUSTOM26
   if empty(custno)
      do CUSTOM7 with 'Customer number missing'
   endif
return

procedure CUSTOM17
   clear
      set filter to
      if '' <> trim(filt_str)
        set filter to &filt_str
      endif
   list custno, custname
   wait
   go top
return
