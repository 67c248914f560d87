* ORDINQ.PRG - order inquiry of the sample application
PROCEDURE ORDINQ00
   do ORDINQ2
   use orders index orders.ntx
   do ORDINQ10
   key_val = space(6)
   do while .t.
      do ORDINQ13
      if lastkey() = 27
         exit
      endif
      do ORDINQ23
      do ORDINQ9
   enddo
   do ORDINQ26
   close databases
RETURN

procedure ORDINQ2
   if .not. file('orders.dbf')
      do ORDINQ8 with 'ORDERS.DBF is missing'
      quit
   endif
return

procedure ORDINQ8
   parameters msg_text
   @ 23, 10 say msg_text
   wait ''
   @ 23, 10 clear to 23, 79
return

procedure ORDINQ9
   @ 7, 10 say 'Name:  ' + ordname
return

procedure ORDINQ10
   clear
   @ 3, 10 say 'Order inquiry'
   @ 5, 10 say 'Order: '
return

procedure ORDINQ13
   @ 5, 17 get key_val
   read
return

procedure ORDINQ23
   seek key_val
   if eof()
      do ORDINQ8 with 'No order ' + key_val
   endif
return

procedure ORDINQ26
   count to ordcount
   do ORDINQ8 with ltrim(str(ordcount)) + ' orders'
return
