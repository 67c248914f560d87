* CUSTOM.PRG - customer file, update program of the earlier sample
PROCEDURE CUSTOM
   use customer index custno.ndx
   do chk_fils
   do while .t.
      do disp_scr
      do get_optn
      do case
         case optn = 'A'
            do add
         case optn = 'C'
            do chk_dupl with 2
         case optn = 'V'
            do val_rec
         case optn = 'Q'
            exit
      endcase
   enddo
RETURN

procedure add
   append blank
   do get_flds
return

procedure val_rec
   if empty(custno)
      do disp_msg with 'Customer number missing'
   endif
return

procedure list
   set filter to &filt_str
   list custno, custname
return
