* ORDREP.PRG - order report of the sample application
PROCEDURE ORDREP
   use orders index ordname.ndx
   do chk_fils
   set filter to &filt_str
   do rept_hd
   do while .not. eof()
      do detail
      skip
   enddo
   do rept_ft
RETURN

procedure page_hd
   @ 1, 1 say 'Orders by name'
return

procedure detail
   ? ordno, ordname
return
