"""Reads report files back as a spreadsheet user's tools read them and prints
them as JSON, one entry per file: a CSV file as rows of fields (Python's csv
module, ";" separated, UTF-8 with or without a byte-order mark); an .xlsx file
as rows of cells (openpyxl), each null or {"t": kind, "v": value, "f": number
format} with kind "s" text, "n" number, "d" date (openpyxl's own reading of the
number format), "b" Boolean."""
import csv
import datetime
import json
import sys

import openpyxl


def cell(c):
    value = c.value
    if value is None:
        return None
    if isinstance(value, datetime.datetime):
        kind, value = "d", value.isoformat()
    elif isinstance(value, datetime.date):
        kind, value = "d", value.isoformat()
    elif isinstance(value, bool):
        kind = "b"
    elif isinstance(value, (int, float)):
        kind = "n"
    else:
        kind = "s"
    return {"t": kind, "v": value, "f": c.number_format}


def read(path):
    if path.endswith(".csv"):
        with open(path, newline="", encoding="utf-8-sig") as f:
            return list(csv.reader(f, delimiter=";"))
    sheet = openpyxl.load_workbook(path).worksheets[0]
    return [[cell(c) for c in row] for row in sheet.iter_rows()]


print(json.dumps({path: read(path) for path in sys.argv[1:]}, ensure_ascii=False))
