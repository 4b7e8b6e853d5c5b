#!/usr/bin/env python3
"""A workbook read back by a real reader (openpyxl), as JSON on standard output, for the tests.

For every sheet, in order: its name, frozen cell, filter range, column widths, and every row as a list
of cells. A cell is null (empty) or {"t": type, "v": value, "fmt": number format}: type "n" number,
"s" text, "d" date ("v" as yyyy-mm-ddThh:mm:ss), "f" formula ("v" the formula, "cached" the value the
file holds for it, "sum" the value of a SUM over a range computed here from the cells it names).
"""
import json
import re
import sys

import openpyxl
from openpyxl.utils import range_boundaries

SUM = re.compile(r"^=SUM\((?:'((?:[^']|'')+)'|([^!]+))!([A-Z]+[0-9]+:[A-Z]+[0-9]+)\)$")


def sum_of(workbook, formula):
    match = SUM.match(formula)
    if not match:
        return None
    sheet = (match.group(1) or "").replace("''", "'") or match.group(2)
    first_col, first_row, last_col, last_row = range_boundaries(match.group(3))
    total = 0.0
    for row in workbook[sheet].iter_rows(min_row=first_row, max_row=last_row, min_col=first_col,
                                         max_col=last_col, values_only=True):
        for value in row:
            if isinstance(value, (int, float)):
                total += value
    return total


def main(path):
    formulas = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for sheet in formulas.worksheets:
        cached = values[sheet.title]
        rows = []
        for row in sheet.iter_rows():
            cells = []
            for cell in row:
                if cell.value is None:
                    cells.append(None)
                elif cell.data_type == "f":
                    cells.append({"t": "f", "v": cell.value, "fmt": cell.number_format,
                                  "cached": cached[cell.coordinate].value, "sum": sum_of(formulas, cell.value)})
                elif cell.is_date:
                    cells.append({"t": "d", "v": cell.value.isoformat(), "fmt": cell.number_format})
                else:
                    cells.append({"t": cell.data_type, "v": cell.value, "fmt": cell.number_format})
            rows.append(cells)
        widths = {key: dim.width for key, dim in sheet.column_dimensions.items()}
        sheets.append({"name": sheet.title, "freeze": sheet.freeze_panes, "filter": sheet.auto_filter.ref,
                       "widths": widths, "rows": rows})
    json.dump(sheets, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
