* CUSTOM.PRG - customer file, update program of the earlier sample
PROCEDURE CUSTOM
   do chk_fils
   use customer index custname.ndx, custno.ndx
   optn = ' '
   do while .t.
      do disp_scr
      do get_optn
      do case
         case optn = 'A'
            do add
         case optn = 'C'
            do chk_dupl with 2
         case optn = 'V'
            do val_rec
         case optn = 'L'
            do list
         case optn = 'Q'
            exit
      endcase
   enddo
   close databases
RETURN

procedure add
   append blank
   do get_flds
return

procedure chk_dupl
   parameters order_no
   set order to order_no
   rec_no = recno()
   key_val = custno
   seek key_val
   if found() .and. recno() = rec_no
      skip
   endif
   if .not. eof() .and. custno = key_val
      do disp_msg with 'Customer number taken'
   endif
   goto rec_no
return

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

procedure disp_scr
   clear
   @ 3, 10 say 'Customers'
   @ 5, 10 say 'Number: ' + custno
   @ 6, 10 say 'Name:   ' + custname
return

procedure get_flds
   @ 5, 18 get custno
   @ 6, 18 get custname
   read
return

procedure get_optn
   optn = ' '
   @ 22, 10 say 'A)dd C)heck V)alidate L)ist Q)uit ' get optn picture '!'
   read
return

procedure val_rec
   if empty(custno)
      do disp_msg with 'Customer number missing'
   endif
return

procedure list
   clear
   set filter to &filt_str
   list custno, custname
   wait
   go top
return
