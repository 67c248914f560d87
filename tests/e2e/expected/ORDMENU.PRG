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
               set procedure to ORDERS
               do ORDERS00
         case choice = 2
               set procedure to ORDINQ
               do ORDINQ00
         case choice = 3
               do REPMENU
         case choice = 0
            exit
      endcase
   enddo
RETURN
