# Tests of the base forms and the numeric edit.
