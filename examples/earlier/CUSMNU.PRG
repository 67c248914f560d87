* CUSMNU.PRG - main menu of the earlier sample
PROCEDURE CUSMNU
   public filt_str
   filt_str = ''
   do while .t.
      clear
      @ 5, 20 say '1. Customers'
      @ 6, 20 say '2. Customer inquiry'
      @ 7, 20 say '3. Customer list'
      @ 8, 20 say '0. Quit'
      choice = 0
      @ 10, 20 say 'Choice: ' get choice picture '9'
      read
      do case
         case choice = 1
            if file('CUSTOM.PRG')
               set procedure to CUSTOM
               do CUSTOM
            else
               wait 'CUSTOM not found'
               clear
            endif
         case choice = 2
            if file('CUSINQ.PRG')
               set procedure to CUSINQ
               do CUSINQ
            else
               wait 'CUSINQ not found'
               clear
            endif
         case choice = 3
            if file('CUSREP.PRG')
               set procedure to CUSREP
               do CUSREP
            else
               wait 'CUSREP not found'
               clear
            endif
         case choice = 0
            exit
      endcase
   enddo
RETURN
