* ORDERS.PRG - order entry, update program of the sample application
* Written for the korvat examples.
PROCEDURE ORDERS00
   set talk off
   do ORDERS4
   use orders index orders.ntx, ordname.ndx
   if '' <> filt_str
      set filter to
      if '' <> trim(filt_str)
        set filter to &filt_str
      endif
      go top
   endif
   optn = ' '
   do ORDERS13
   do while .t.
      do ORDERS12
      do ORDERS17
      do case
         case optn = 'A'
            do ORDERS1
         case optn = 'M'
            do ORDERS26
         case optn = 'L'
            do ORDERS22
         case optn = 'Z'
            do ORDERS35
         case optn = 'Q'
            exit
      endcase
   enddo
   close databases
RETURN

procedure ORDERS1
   append blank
   do ORDERS15
   do ORDERS30
return

procedure ORDERS4
   if .not. file('orders.dbf')
      do ORDERS11 with 'ORDERS.DBF is missing'
      quit
   endif
return

procedure ORDERS11
   parameters msg_text
   @ 23, 10 say msg_text
   wait ''
   @ 23, 10 clear to 23, 79
return

procedure ORDERS12
   @ 5, 10 say 'Order: ' + ordno
   @ 6, 10 say 'Name:  ' + ordname
return

procedure ORDERS13
   clear
   @ 3, 10 say 'Order entry'
return

procedure ORDERS17
   optn = ' '
   @ 22, 10 say 'A)dd M)odify L)ist Z)oom Q)uit ' get optn picture '!'
   read
return

procedure ORDERS15
   @ 5, 17 get ordno
   @ 6, 17 get ordname
   read
return

procedure ORDERS22
   clear
      set filter to
      if '' <> trim(filt_str)
        set filter to &filt_str
      endif
   list ordno, ordname
   wait
   go top
   do ORDERS13
return

procedure ORDERS26
   do ORDERS15
   do ORDERS30
return

procedure ORDERS30
   commit
   do ORDERS11 with 'Order saved'
return

procedure ORDERS35
   do ORDERS12
   do ORDERS11 with 'Order ' + ordno
return
