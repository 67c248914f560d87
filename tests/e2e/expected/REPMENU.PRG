* REPMENU.PRG - report menu of the sample application
PROCEDURE REPMENU
   do while .t.
      clear
      @ 5, 20 say '1. Orders by name'
      @ 6, 20 say '0. Back'
      choice = 0
      @ 8, 20 say 'Choice: ' get choice picture '9'
      read
      do case
         case choice = 1
               set procedure to ORDREP
               do ORDREP00
         case choice = 0
            exit
      endcase
   enddo
RETURN
