* ORDERS.PRG - order entry, update program of the sample application
* Written for the korvat examples.
PROCEDURE ORDERS
   set talk off
   do chk_fils
   use orders index orders.ndx, ordname.ndx
   if '' <> filt_str
      set filter to &filt_str
      go top
   endif
   optn = ' '
   do disscr
   do while .t.
      do disp_rec
      do get_optn
      do case
         case optn = 'A'
            do addrec
         case optn = 'M'
            do modify
         case optn = 'L'
            do list
         case optn = 'Z'
            do zoom
         case optn = 'Q'
            exit
      endcase
   enddo
   close databases
RETURN

procedure addrec
   append blank
   do getfld
   do save_rec
return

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
   @ 5, 10 say 'Order: ' + ordno
   @ 6, 10 say 'Name:  ' + ordname
return

procedure disscr
   clear
   @ 3, 10 say 'Order entry'
return

procedure get_optn
   optn = ' '
   @ 22, 10 say 'A)dd M)odify L)ist Z)oom Q)uit ' get optn picture '!'
   read
return

procedure getfld
   @ 5, 17 get ordno
   @ 6, 17 get ordname
   read
return

procedure list
   clear
   set filter to &filt_str
   list ordno, ordname
   wait
   go top
   do disscr
return

procedure modify
   do getfld
   do save_rec
return

procedure save_rec
   commit
   do disp_msg with 'Order saved'
return

procedure zoom
   do disp_rec
   do disp_msg with 'Order ' + ordno
return
