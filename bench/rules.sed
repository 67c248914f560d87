# The rules of korvat for an Update program whose name stem is ORDERS, as a
# user would write them for GNU sed. Lines end with CR LF in the program
# file, so every whole-line replacement puts the CR back. The first rule
# whose pattern is found is the only one applied (b ends the cycle).
# Run it with LC_ALL=C: sed -f bench/rules.sed ORDERS.PRG > converted

# 1. The main procedure.
/PROCEDURE ORDERS/{
s/.*/PROCEDURE ORDERS00\r/
b
}
# 2. The filter statement becomes four lines.
/set filter to &filt_str/{
s/.*/      set filter to\r\n      if '' <> trim(filt_str)\r\n        set filter to \&filt_str\r\n      endif\r/
b
}
# 3. The first index name.
/\.ndx/{
s/\.ndx/.ntx/
b
}
# 4. The generic procedures, declared or called, in the order of the table.
/procedure addrec/{
s/.*/procedure ORDERS1\r/
b
}
/do addrec/{
s/do addrec/do ORDERS1/
b
}
/procedure calcul/{
s/.*/procedure ORDERS2\r/
b
}
/do calcul/{
s/do calcul/do ORDERS2/
b
}
/procedure chk_dupl/{
s/.*/procedure ORDERS3\r/
b
}
/do chk_dupl/{
s/do chk_dupl/do ORDERS3/
b
}
/procedure chk_fils/{
s/.*/procedure ORDERS4\r/
b
}
/do chk_fils/{
s/do chk_fils/do ORDERS4/
b
}
/procedure clrfld/{
s/.*/procedure ORDERS5\r/
b
}
/do clrfld/{
s/do clrfld/do ORDERS5/
b
}
/procedure clrsay/{
s/.*/procedure ORDERS6\r/
b
}
/do clrsay/{
s/do clrsay/do ORDERS6/
b
}
/procedure clr_cal/{
s/.*/procedure ORDERS7\r/
b
}
/do clr_cal/{
s/do clr_cal/do ORDERS7/
b
}
/procedure del_rec/{
s/.*/procedure ORDERS8\r/
b
}
/do del_rec/{
s/do del_rec/do ORDERS8/
b
}
/procedure disfld/{
s/.*/procedure ORDERS9\r/
b
}
/do disfld/{
s/do disfld/do ORDERS9/
b
}
/procedure disp_cal/{
s/.*/procedure ORDERS10\r/
b
}
/do disp_cal/{
s/do disp_cal/do ORDERS10/
b
}
/procedure disp_msg/{
s/.*/procedure ORDERS11\r/
b
}
/do disp_msg/{
s/do disp_msg/do ORDERS11/
b
}
/procedure disp_rec/{
s/.*/procedure ORDERS12\r/
b
}
/do disp_rec/{
s/do disp_rec/do ORDERS12/
b
}
/procedure disscr/{
s/.*/procedure ORDERS13\r/
b
}
/do disscr/{
s/do disscr/do ORDERS13/
b
}
/procedure filter/{
s/.*/procedure ORDERS14\r/
b
}
/do filter/{
s/do filter/do ORDERS14/
b
}
/procedure getfld/{
s/.*/procedure ORDERS15\r/
b
}
/do getfld/{
s/do getfld/do ORDERS15/
b
}
/procedure getkey/{
s/.*/procedure ORDERS16\r/
b
}
/do getkey/{
s/do getkey/do ORDERS16/
b
}
/procedure get_optn/{
s/.*/procedure ORDERS17\r/
b
}
/do get_optn/{
s/do get_optn/do ORDERS17/
b
}
/procedure go_bot/{
s/.*/procedure ORDERS18\r/
b
}
/do go_bot/{
s/do go_bot/do ORDERS18/
b
}
/procedure go_top/{
s/.*/procedure ORDERS19\r/
b
}
/do go_top/{
s/do go_top/do ORDERS19/
b
}
/procedure inifld/{
s/.*/procedure ORDERS20\r/
b
}
/do inifld/{
s/do inifld/do ORDERS20/
b
}
/procedure init_key/{
s/.*/procedure ORDERS21\r/
b
}
/do init_key/{
s/do init_key/do ORDERS21/
b
}
/procedure list/{
s/.*/procedure ORDERS22\r/
b
}
/do list/{
s/do list/do ORDERS22/
b
}
/procedure load/{
s/.*/procedure ORDERS23\r/
b
}
/do load/{
s/do load/do ORDERS23/
b
}
/procedure lookup/{
s/.*/procedure ORDERS24\r/
b
}
/do lookup/{
s/do lookup/do ORDERS24/
b
}
/procedure mnt_help/{
s/.*/procedure ORDERS25\r/
b
}
/do mnt_help/{
s/do mnt_help/do ORDERS25/
b
}
/procedure modify/{
s/.*/procedure ORDERS26\r/
b
}
/do modify/{
s/do modify/do ORDERS26/
b
}
/procedure pack_dbf/{
s/.*/procedure ORDERS27\r/
b
}
/do pack_dbf/{
s/do pack_dbf/do ORDERS27/
b
}
/procedure replce/{
s/.*/procedure ORDERS28\r/
b
}
/do replce/{
s/do replce/do ORDERS28/
b
}
/procedure retrieve/{
s/.*/procedure ORDERS29\r/
b
}
/do retrieve/{
s/do retrieve/do ORDERS29/
b
}
/procedure save_rec/{
s/.*/procedure ORDERS30\r/
b
}
/do save_rec/{
s/do save_rec/do ORDERS30/
b
}
/procedure scr_box/{
s/.*/procedure ORDERS31\r/
b
}
/do scr_box/{
s/do scr_box/do ORDERS31/
b
}
/procedure skip/{
s/.*/procedure ORDERS32\r/
b
}
/do skip/{
s/do skip/do ORDERS32/
b
}
/procedure tally/{
s/.*/procedure ORDERS33\r/
b
}
/do tally/{
s/do tally/do ORDERS33/
b
}
/procedure valdte/{
s/.*/procedure ORDERS34\r/
b
}
/do valdte/{
s/do valdte/do ORDERS34/
b
}
/procedure zoom/{
s/.*/procedure ORDERS35\r/
b
}
/do zoom/{
s/do zoom/do ORDERS35/
b
}
