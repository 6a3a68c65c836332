#!/usr/bin/env python3
"""The browser page's texts as JavaScript for xgettext: the page's scripts as they stand, and each
data-tr element's text and data-tr-label's aria-label as a _() call, every one on its own line
of the page, so that the template's references name the page's lines.
Usage: page_texts.py PAGE OUTPUT"""
import json
import re
import sys

page, output = sys.argv[1], sys.argv[2]
lines = open(page, encoding="utf-8").read().split("\n")
out = []
in_script = False
for line in lines:
    if in_script:
        if "</script>" in line:
            in_script = False
            out.append("")
        else:
            out.append(line)
        continue
    if "<script>" in line:
        in_script = True
        out.append("")
        continue
    texts = re.findall(r"data-tr>([^<]*)<", line)
    texts += re.findall(r'aria-label="([^"]*)" data-tr-label', line)
    out.append(" ".join("_(%s);" % json.dumps(t, ensure_ascii=False) for t in texts))
open(output, "w", encoding="utf-8").write("\n".join(out))
