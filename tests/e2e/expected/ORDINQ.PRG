* ORDINQ.PRG - order inquiry of the sample application
PROCEDURE ORDINQ00
   use orders index orders.ntx
   do ORDINQ2
   do ORDINQ10
   do while .t.
      do ORDINQ13
      if lastkey() = 27
         exit
      endif
      do ORDINQ23
      do ORDINQ9
   enddo
RETURN

procedure ORDINQ2
   if .not. file('orders.dbf')
      do ORDINQ8 with 'ORDERS.DBF is missing'
   endif
return

procedure ORDINQ26
   count to ordcount
return
