* ORDMENU.PRG - main menu of the sample application
PROCEDURE ORDMENU
   do while .t.
      clear
      @ 5, 20 say '1. Order entry'
      @ 6, 20 say '2. Order inquiry'
      @ 7, 20 say '0. Quit'
      choice = 0
      @ 9, 20 say 'Choice: ' get choice picture '9'
      read
      do case
         case choice = 1
               set procedure to ORDERS
               do ORDERS00
         case choice = 2
               do ORDINQ
         case choice = 0
            exit
      endcase
   enddo
RETURN
