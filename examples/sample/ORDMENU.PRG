* ORDMENU.PRG - main menu of the sample application
PROCEDURE ORDMENU
   public filt_str
   filt_str = ''
   do while .t.
      clear
      @ 5, 20 say '1. Order entry'
      @ 6, 20 say '2. Order inquiry'
      @ 7, 20 say '3. Reports'
      @ 8, 20 say '0. Quit'
      choice = 0
      @ 10, 20 say 'Choice: ' get choice picture '9'
      read
      do case
         case choice = 1
            if file('ORDERS.PRG')
               set procedure to ORDERS
               do ORDERS
            else
               wait 'ORDERS not found'
               clear
            endif
         case choice = 2
            if file('ORDINQ.PRG')
               set procedure to ORDINQ
               do ORDINQ
            else
               wait 'ORDINQ not found'
               clear
            endif
         case choice = 3
            if file('REPMENU.PRG')
               set procedure to REPMENU
               do REPMENU
            else
               wait 'REPMENU not found'
               clear
            endif
         case choice = 0
            exit
      endcase
   enddo
RETURN
