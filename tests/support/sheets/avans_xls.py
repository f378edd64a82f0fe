#!/usr/bin/python3
# Writes avans.xls beside this script: the money-entry sheet of the import tests in the Excel
# 97-2003 format (Debian's python3-xlwt). Run it again only to change the fixture:
#   /usr/bin/python3 tests/support/sheets/avans_xls.py
import datetime
import os

import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Avans")
date = xlwt.easyxf(num_format_str="DD.MM.YYYY")
money = xlwt.easyxf(num_format_str="#,##0.00")

rows = [
    # card, registry, name, surname, date, amount
    ("Kart No", "Sicil No", "Adı", "Soyadı", "Tarih", "Tutar"),
    ("00457", "S-1", "Ali", "Yılmaz", datetime.date(2024, 3, 5), "1250,50"),
    ("1002", "S-2", "Ayşe", "Kaya", datetime.date(2024, 3, 6), 300.25),
    ("", "S-3", "Boş", "Kart", datetime.date(2024, 3, 6), 100),
    ("1' OR '1'='1", "S-4", "Kötü", "Metin", datetime.date(2024, 3, 6), 50),
    ("1002", "S-2", "Ayşe", "Kaya", None, 75),
]
rows += [None] * 9  # nine empty rows do not end the entries
rows += [
    ("1002", "S-2", "Ayşe", "Kaya", datetime.date(2024, 3, 7), "1.250,50"),
    ("1003", "S-9", "Yok", "Kişi", datetime.date(2024, 3, 7), 10),
]
rows += [None] * 10  # ten empty rows end them
rows += [("1002", "S-2", "Ayşe", "Kaya", datetime.date(2024, 3, 8), 999)]

for r, row in enumerate(rows):
    if row is None:
        continue
    for c, value in enumerate(row):
        if value is None or value == "":
            continue
        if isinstance(value, datetime.date):
            sheet.write(r, c, value, date)
        elif isinstance(value, (int, float)):
            sheet.write(r, c, value, money)
        else:
            sheet.write(r, c, value)

book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "avans.xls"))
