* MAKEDATA.PRG - makes the data files of the earlier sample: customer.dbf
* with two customers, and its indexes custno.ntx (by number) and
* custname.ntx (by name). Data that is there already is left alone.
PROCEDURE MAKEDATA
   if file('customer.dbf')
      ? 'customer.dbf is there already: nothing made'
      ?
      errorlevel(1)
      quit
   endif
   create cusstru
   append blank
   replace field_name with 'CUSTNO', field_type with 'C', field_len with 6
   append blank
   replace field_name with 'CUSTNAME', field_type with 'C', field_len with 20
   close databases
   create customer from cusstru
   close databases
   erase cusstru.dbf
   use customer
   append blank
   replace custno with 'C00001', custname with 'Dale Garages'
   append blank
   replace custno with 'C00002', custname with 'Baker Mills'
   index on custno to custno
   index on custname to custname
   close databases
   ? 'Made customer.dbf, custno.ntx and custname.ntx'
   ?
RETURN
