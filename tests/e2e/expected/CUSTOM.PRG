* CUSTOM.PRG - customer file, update program of the earlier sample
PROCEDURE CUSTOM00
   use customer index custno.ntx
   do CUSTOM2
   do while .t.
      do CUSTOM9
      do CUSTOM13
      do case
         case optn = 'A'
            do CUSTOM27
         case optn = 'C'
            do CUSTOM1 with 2
         case optn = 'V'
            do CUSTOM26
         case optn = 'Q'
            exit
      endcase
   enddo
RETURN

procedure CUSTOM27
   append blank
   do CUSTOM11
return

procedure CUSTOM26
   if empty(custno)
      do CUSTOM7 with 'Customer number missing'
   endif
return

procedure CUSTOM17
      set filter to
      if '' <> trim(filt_str)
        set filter to &filt_str
      endif
   list custno, custname
return
