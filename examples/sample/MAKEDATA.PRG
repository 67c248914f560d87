* MAKEDATA.PRG - makes the data files of the sample application: orders.dbf
* with two orders, and its indexes orders.ntx (by number) and ordname.ntx
* (by name). Data that is there already is left alone.
PROCEDURE MAKEDATA
   if file('orders.dbf')
      ? 'orders.dbf is there already: nothing made'
      ?
      errorlevel(1)
      quit
   endif
   create ordstru
   append blank
   replace field_name with 'ORDNO', field_type with 'C', field_len with 6
   append blank
   replace field_name with 'ORDNAME', field_type with 'C', field_len with 20
   close databases
   create orders from ordstru
   close databases
   erase ordstru.dbf
   use orders
   append blank
   replace ordno with 'A00001', ordname with 'Brown and Sons'
   append blank
   replace ordno with 'A00002', ordname with 'Abbott Limited'
   index on ordno to orders
   index on ordname to ordname
   close databases
   ? 'Made orders.dbf, orders.ntx and ordname.ntx'
   ?
RETURN
