* ORDREP.PRG - order report of the sample application
PROCEDURE ORDREP00
   use orders index ordname.ntx
   do ORDREP3
      set filter to
      if '' <> trim(filt_str)
        set filter to &filt_str
      endif
   do ORDREP8
   do while .not. eof()
      do ORDREP4
      skip
   enddo
   do ORDREP9
RETURN

procedure ORDREP6
   @ 1, 1 say 'Orders by name'
return

procedure ORDREP4
   ? ordno, ordname
return
